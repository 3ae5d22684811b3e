#pragma once
#include <sys/types.h>

#include <fstream>
#include <string>
#include <vector>

// The descendants of a process whose name (comm) starts with the prefix, children first. The
// engine's page processes are children of the program, or, in the engine's sandbox, of the
// sandbox's own processes under it.
inline std::vector<pid_t> DescendantsNamed(pid_t root, const std::string& prefix) {
  std::vector<pid_t> found, queue{root};
  for (size_t next = 0; next < queue.size(); ++next) {
    const std::string task = "/proc/" + std::to_string(queue[next]) + "/task/" + std::to_string(queue[next]);
    std::ifstream children(task + "/children");
    for (pid_t child; children >> child;) {
      queue.push_back(child);
      std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
      std::string name;
      if (std::getline(comm, name) && name.starts_with(prefix)) found.push_back(child);
    }
  }
  return found;
}
