#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP server on 127.0.0.1 and a free port, for a test that loads pages: it serves pages
// given from memory and, where one is set, the files of a folder. Nothing may be cached, so every
// navigation reaches it. Each connection gets one answer and is closed; connections that send
// nothing are dropped after a few seconds. It stops when it goes.
class TLoopbackHttpServer {
public:
  struct TPage {
    std::string contentType;
    std::string body;
    std::string extraHeaders; // "Name: value\r\n" lines
  };

  // onRequest, when given, hears the target of every request ("/page.html?a=1") before the answer
  // goes out; it is called from the server's threads. Port 0 is a free port.
  explicit TLoopbackHttpServer(std::function<void(const std::string& target)> onRequest = {}, int port = 0);
  ~TLoopbackHttpServer();
  TLoopbackHttpServer(const TLoopbackHttpServer&) = delete;
  TLoopbackHttpServer& operator=(const TLoopbackHttpServer&) = delete;

  // Pages are added, and the folder set, before anything asks for them. A page added for a path
  // comes before a file of the folder.
  void Add(const std::string& path, TPage page);
  void ServeFolder(const std::string& folder) { folder_ = folder; }
  int Port() const { return port_; }
  std::string Url(const std::string& path) const;
  // The paths asked for so far (without their queries), in order.
  std::vector<std::string> Requests() const;

private:
  void Accept();
  void Serve(int fd);
  // The answer for a path: a page, a file of the folder, or "not found".
  std::string Answer(const std::string& path) const;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::function<void(const std::string&)> on_request_;
  std::map<std::string, TPage> pages_;
  std::string folder_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};
