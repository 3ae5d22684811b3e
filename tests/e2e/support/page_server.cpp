// Serves the files of a folder from loopback and passes on what the pages report.
//
// Usage: page_server FOLDER [PORT]
//
// Listens on PORT, or a free port without one. Prints "port N" once it listens on 127.0.0.1, then
// one line per request:
//   "report QUERY"  for GET /report?QUERY, which the pages call to tell what they saw
//   "get TARGET"    for everything else ("get /scroll.html")
// Nothing may be cached, so every navigation reaches the server. It runs until SIGTERM or SIGINT.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "TLoopbackHttpServer.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: page_server FOLDER [PORT]\n");
    return 2;
  }
  // Blocked before the server's threads start, so that they inherit the mask and the signal
  // comes to sigwait below.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  std::mutex out;
  auto say = [&out](const std::string& line) {
    std::lock_guard<std::mutex> lock(out);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  TLoopbackHttpServer server(
      [&say](const std::string& target) {
        if (target.starts_with("/report?"))
          say("report " + target.substr(8));
        else
          say("get " + target);
      },
      argc == 3 ? std::atoi(argv[2]) : 0);
  server.ServeFolder(argv[1]);
  server.Add("/report", {"text/plain", "", "Access-Control-Allow-Origin: *\r\n"});
  say("port " + std::to_string(server.Port()));

  int signal = 0;
  sigwait(&stop, &signal);
  return 0;
}
