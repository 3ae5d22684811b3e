/*
 * Serves HTTP on the loopback address for tests: the constructor binds and listens, then starts an
 * acceptor thread that polls the listening socket and gives each connection its own worker thread.
 * A worker reads the request head, records its path, tells on_request_, and sends one answer built
 * by Answer from pages_ or the folder. mutex_ guards pages_ and requests_; stop_ ends the acceptor
 * and workers within their 100 ms poll. workers_ is touched only by the acceptor, which the
 * destructor joins before the workers and before it closes the socket.
 */
#include "TLoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// The first extension the path ends with picks the type, so "/a/b.png" gets image/png and
// "/a/b.svg" application/octet-stream.
const char* ContentTypeOf(const std::string& path) {
  static const struct {
    const char* extension;
    const char* type;
  } kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
  };
  for (const auto& t : kTypes)
    if (path.ends_with(t.extension)) return t.type;
  return "application/octet-stream";
}

// Content-Length is the body's byte count, and Connection: close tells the client the socket ends
// after this one answer; each line of extraHeaders must end in CRLF, since the next header follows
// directly.
std::string Response(const std::string& status, const std::string& contentType, const std::string& body,
                     const std::string& extraHeaders = "") {
  return "HTTP/1.1 " + status + "\r\nContent-Type: " + contentType +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nCache-Control: no-store\r\n" + extraHeaders +
         "Connection: close\r\n\r\n" + body;
}

} // namespace

TLoopbackHttpServer::TLoopbackHttpServer(std::function<void(const std::string& target)> onRequest, int port)
    : on_request_(std::move(onRequest)) {
  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) throw std::runtime_error("socket failed");
  // A port given is one a test held until now; its connections may still be winding down.
  const int reuse = 1;
  setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(uint16_t(port));
  // getsockname reads back the port the kernel chose when port is 0. On any failure the socket is
  // closed here, because no destructor runs for a constructor that throws.
  socklen_t len = sizeof addr;
  if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listen_fd_, 16) != 0 ||
      getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(listen_fd_);
    throw std::runtime_error("cannot listen on the loopback address");
  }
  port_ = ntohs(addr.sin_port);
  // Started last, so no thread runs for a socket that failed to listen.
  acceptor_ = std::thread([this] { Accept(); });
}

TLoopbackHttpServer::~TLoopbackHttpServer() {
  stop_ = true;
  acceptor_.join();
  for (std::thread& t : workers_) t.join();
  close(listen_fd_);
}

void TLoopbackHttpServer::Add(const std::string& path, TPage page) {
  std::lock_guard<std::mutex> lock(mutex_);
  pages_[path] = std::move(page);
}

std::string TLoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> TLoopbackHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

// The 100 ms poll bounds how long a set stop_ goes unseen; worker threads are kept for the
// destructor to join.
void TLoopbackHttpServer::Accept() {
  while (!stop_) {
    pollfd p{listen_fd_, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    workers_.emplace_back([this, fd] { Serve(fd); });
  }
}

// Reads until the blank line that ends the request head, the peer closes, stop_ is set or 5
// seconds pass; a body is never read. The target lies between the first two spaces: "GET
// /a.html?x=1 HTTP/1.1" gives target "/a.html?x=1" and path "/a.html". A request line with fewer
// than two spaces gets no answer, only a closed connection.
void TLoopbackHttpServer::Serve(int fd) {
  std::string request;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!stop_ && request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    request.append(buf, size_t(n));
  }
  size_t sp1 = request.find(' ');
  size_t sp2 = sp1 == std::string::npos ? sp1 : request.find(' ', sp1 + 1);
  if (sp2 != std::string::npos) {
    const std::string target = request.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string path = target.substr(0, target.find('?'));
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(path);
    }
    if (on_request_) on_request_(target);
    const std::string response = Answer(path);
    for (size_t sent = 0; sent < response.size();) {
      // MSG_NOSIGNAL keeps a client that has gone from raising SIGPIPE in the test process; send
      // may take part of the answer, so the loop goes on from what was sent.
      ssize_t n = send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += size_t(n);
    }
  }
  close(fd);
}

// The lock is dropped before the folder is read, so reading a file does not hold up Add or
// Requests. A path ending in "/" gets that folder's index.html: "/docs/" reads folder_ +
// "/docs/index.html".
std::string TLoopbackHttpServer::Answer(const std::string& path) const {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = pages_.find(path);
    if (it != pages_.end()) return Response("200 OK", it->second.contentType, it->second.body, it->second.extraHeaders);
  }
  // Files of the folder only, never a way out of it.
  if (!folder_.empty() && path.starts_with("/") && path.find("..") == std::string::npos) {
    const std::string file = folder_ + (path.ends_with("/") ? path + "index.html" : path);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
      std::ifstream in(file, std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      return Response("200 OK", ContentTypeOf(file), bytes.str());
    }
  }
  return Response("404 Not Found", "text/plain", "not found");
}
