/*
 * Builds the HTML page shown in place of an address that cannot load: a fixed style and heading, a
 * reason looked up from the error, the escaped address, and a note that the kiosk retries.
 * RecoveryPage joins these pieces, taking the reason from ReasonText and the address from Escaped.
 */
#include "browser/RecoveryPage.h"

#include <glib.h>

namespace {

struct TReason {
  TLoadError error;
  const char* text;
};

constexpr TReason kReasons[] = {
    {TLoadError::Offline, "网络未连接。"},
    {TLoadError::HostNotFound, "找不到该网站的服务器。"},
    {TLoadError::Refused, "网站的服务器拒绝了连接。"},
    {TLoadError::TimedOut, "网站的服务器没有及时响应。"},
    {TLoadError::Insecure, "网站的安全证书不可信。"},
    {TLoadError::Other, "无法连接到网站。"},
    {TLoadError::Crashed, "此页多次意外中止。"},
};

// Searches kReasons in order. Any error with no row gets the Other text. The recursive call ends
// only because Other has a row; removing that row would make it recurse without end.
const char* ReasonText(TLoadError error) {
  for (const TReason& r : kReasons)
    if (r.error == error) return r.text;
  return ReasonText(TLoadError::Other);
}

// The welcome page's colours: a pale green page under a green band with white text.
constexpr const char* kStyle =
    "html{background:#eef6ee}"
    "body{margin:0;font-family:\"Noto Sans CJK SC\",\"WenQuanYi Micro Hei\",sans-serif;color:#1d3b1d;"
    "-webkit-user-select:none;user-select:none}"
    "header{padding:40px 56px 24px;background:linear-gradient(#3f9b3f,#2c7a2c);color:#fff}"
    "h1{margin:0;font-size:40px;letter-spacing:4px}"
    "main{padding:28px 56px;font-size:24px;line-height:1.8}"
    ".address{font-size:20px;color:#5a7a5a;word-break:break-all}";

// Uses GLib markup escaping, so an address like "a<b&c" enters the page as "a&lt;b&amp;c". The
// GLib string is copied and then freed, and a null result becomes an empty string.
std::string Escaped(const std::string& text) {
  gchar* escaped = g_markup_escape_text(text.c_str(), gssize(text.size()));
  std::string result = escaped ? escaped : "";
  g_free(escaped);
  return result;
}

} // namespace

std::string RecoveryPage(const std::string& url, TLoadError error) {
  // The policy keeps the page to itself: nothing may load, run or be framed.
  return std::string("<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                     "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                     "style-src 'unsafe-inline'\">"
                     "<title>暂时无法打开此页</title><style>") +
         kStyle + "</style></head><body><header><h1>暂时无法打开此页</h1></header><main><p>" + ReasonText(error) +
         "</p><p class=\"address\">" + Escaped(url) +
         "</p><p>稍后将自动重试，网络恢复后立即重新打开。也可轻触下方的“刷新”按钮马上重试。</p></main></body></html>";
}
