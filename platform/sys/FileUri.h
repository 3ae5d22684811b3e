#pragma once
#include <string>

// A file path as a file: address, with blanks and non-ASCII folder names escaped; empty for a
// path that is not absolute.
std::string FileUri(const std::string& path);
