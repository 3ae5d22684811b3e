#pragma once
#include <string>

// The address the engine loads for the text a program navigates to. Settings hold addresses as an
// operator typed them, so the text is trimmed; an empty one is the blank page, a file path
// (absolute, or relative to the working folder and existing) its file address, and a text with no
// scheme of its own ("www.example.com", "localhost:8080/x") a web address.
std::string EngineAddress(const std::string& text);

// Whether the pane may go to the address on behalf of the page at "page" (a page's new-window
// request, the link it has the focus on). Only what the page could have gone to itself: web
// addresses, the blank page, and local files from a page that is itself a local file; never a
// script address, and no scheme that the system would hand to another program.
bool PageMayOpen(const std::string& page, const std::string& address);
