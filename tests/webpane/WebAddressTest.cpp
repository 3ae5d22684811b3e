#include <gtest/gtest.h>

#include <glib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/backend/gtk/webkit/WebAddress.h"

TEST(WebAddress, IsWhatTheEngineLoads) {
  const struct {
    const char* text;
    const char* address;
  } cases[] = {
      {"", "about:blank"},
      {"   \t", "about:blank"},
      {"about:blank", "about:blank"},
      {"http://127.0.0.1:8080/a b", "http://127.0.0.1:8080/a b"},
      {"  https://example.com/  ", "https://example.com/"},
      {"mailto:someone@example.com", "mailto:someone@example.com"},
      {"data:text/html,<p>x</p>", "data:text/html,<p>x</p>"},
      {"www.example.com", "http://www.example.com"},
      {"localhost:8080/start", "http://localhost:8080/start"},
      {"/opt/tovira/welcome page.html", "file:///opt/tovira/welcome%20page.html"},
      {"/opt/tovira/../tovira/index.html", "file:///opt/tovira/index.html"},
  };
  for (const auto& c : cases) EXPECT_EQ(EngineAddress(c.text), c.address) << "[" << c.text << "]";
}

// A relative path is a file only when there is one; otherwise it reads as a host.
TEST(WebAddress, RelativePathOfAnExistingFileIsThatFile) {
  // EngineAddress resolves relative paths against the working directory, so the test moves into a
  // fresh temporary directory and moves back before deleting it.
  gchar* dir = g_dir_make_tmp("webaddress-XXXXXX", nullptr);
  ASSERT_NE(dir, nullptr);
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  std::ofstream("home.html") << "<p>home</p>";
  // g_filename_to_uri builds the expected file URI from the absolute path of the file just
  // written.
  gchar* expected = g_filename_to_uri((std::string(dir) + "/home.html").c_str(), nullptr, nullptr);

  EXPECT_EQ(EngineAddress("home.html"), expected);
  EXPECT_EQ(EngineAddress("other.html"), "http://other.html");

  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
  g_free(expected);
  g_free(dir);
}

// Letter case and a leading blank change nothing here: HTTPS is admitted, while FILE, JavaScript
// and a space-prefixed javascript are refused like their plain forms.
TEST(WebAddress, APageMayOpenOnlyWhatItCouldGoToItself) {
  const char* const web = "http://127.0.0.1:8080/page.html";
  const char* const local = "file:///opt/tovira/welcome/index.html";
  const struct {
    const char* page;
    const char* address;
    bool may;
  } cases[] = {
      {web, "http://127.0.0.1:8080/other.html", true},
      {web, "HTTPS://example.com/", true},
      {web, "about:blank", true},
      {local, "http://example.com/", true},
      {local, "file:///opt/tovira/welcome/next.html", true},
      {web, "file:///etc/passwd", false},
      {web, "FILE:///etc/passwd", false},
      {"", "file:///etc/passwd", false},
      {web, "javascript:alert(1)", false},
      {local, "JavaScript:alert(1)", false},
      {web, " javascript:alert(1)", false},
      {web, "mailto:someone@example.com", false},
      {web, "ftp://example.com/", false},
      {web, "data:text/html,<p>x</p>", false},
      {web, "blob:http://127.0.0.1:8080/1234", false},
      {web, "about:config", false},
      {web, "/etc/passwd", false},
      {web, "www.example.com", false},
      {web, "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(PageMayOpen(c.page, c.address), c.may) << c.page << " -> [" << c.address << "]";
}
