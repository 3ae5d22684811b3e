/*
 * Runs a test's program with fork and execvpe and keeps it under control: the constructor builds
 * the argument and environment arrays, makes the pipes and starts the child, Wait and Stop reap it
 * and keep its decoded status in status_, and the destructor kills and reaps a child not yet
 * reaped. Output flows from the pipe through ReadMore, which splits it into lines_, and ReadLine
 * hands those out from the cursor next_. WaitForLine and WaitForPrefix share that one cursor, so
 * no line is passed twice. Every wait turns its timeout into a deadline and asks Remaining for the
 * milliseconds left.
 */
#include "TChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 so poll never gets a negative timeout, which it would take as waiting forever.
int Remaining(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? int(left) : 0;
}

// A map from name to value, so a change replaces an inherited entry instead of adding a second
// one, and the result comes out sorted by name. For example, with PATH=/bin inherited and changes
// {"PATH=/usr/bin", "HOME"}, the child gets PATH=/usr/bin and no HOME. Inherited entries without
// '=' are dropped.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes) {
  std::map<std::string, std::string> vars;
  for (char** e = environ; e && *e; ++e) {
    std::string s = *e;
    size_t eq = s.find('=');
    if (eq != std::string::npos) vars[s.substr(0, eq)] = s.substr(eq + 1);
  }
  for (const std::string& c : changes) {
    size_t eq = c.find('=');
    if (eq == std::string::npos)
      vars.erase(c);
    else
      vars[c.substr(0, eq)] = c.substr(eq + 1);
  }
  std::vector<std::string> out;
  for (auto& [k, v] : vars) out.push_back(k + "=" + v);
  return out;
}

// Folds a wait status into one number as shells do: an exit code as it is, a killing signal as 128
// plus its number (SIGKILL gives 137), anything else -1.
int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

} // namespace

TChildProcess::TChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env)
    : TChildProcess(argv, env, TOptions{}) {}

TChildProcess::TChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                             const TOptions& options) {
  if (argv.empty()) throw std::invalid_argument("no program to run");
  // Everything the child needs is built before fork: between fork and exec only plain system
  // calls are safe.
  std::vector<std::string> envStrings = MergedEnvironment(env);
  // args points into argv's strings and envp into envStrings, so those strings must stay alive
  // until the exec; the child execs inside this constructor, where they still are.
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  // A pipe not asked for keeps -1, which closeAll skips. Both pipes are O_CLOEXEC, so the program
  // keeps only the copies dup2 puts on its standard descriptors, since dup2 clears close-on-exec
  // on the copy.
  int out[2] = {-1, -1}, in[2] = {-1, -1};
  auto closeAll = [&] {
    for (int fd : {out[0], out[1], in[0], in[1]})
      if (fd >= 0) close(fd);
  };
  if ((options.captureOutput && pipe2(out, O_CLOEXEC) != 0) || (options.pipeInput && pipe2(in, O_CLOEXEC) != 0)) {
    closeAll();
    throw std::runtime_error("pipe failed");
  }
  // Taken before fork so the child can tell whether the parent died before PR_SET_PDEATHSIG took
  // hold: getppid then differs and the child leaves with 127 rather than run on.
  pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) {
    closeAll();
    throw std::runtime_error("fork failed");
  }
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    if (options.captureOutput) dup2(out[1], STDOUT_FILENO);
    // Clearing FD_CLOEXEC keeps this descriptor open across exec under its own number.
    if (options.inheritFd >= 0) fcntl(options.inheritFd, F_SETFD, 0);
    int input = options.pipeInput ? in[0] : open("/dev/null", O_RDONLY);
    if (input >= 0) dup2(input, STDIN_FILENO);
    if (options.quiet) {
      int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0) dup2(devnull, STDERR_FILENO);
    }
    execvpe(args[0], args.data(), envp.data());
    // Reached only when exec failed, so Wait reports 127; _exit skips the atexit handlers and
    // stream buffers copied from the test process.
    _exit(127);
  }
  // The parent drops the child's ends; with the write end still open here, the output pipe would
  // never reach end of file.
  if (out[1] >= 0) close(out[1]);
  if (in[0] >= 0) close(in[0]);
  out_fd_ = out[0];
  in_fd_ = in[1];
}

TChildProcess::~TChildProcess() {
  // A set status_ means the child was reaped, and its pid may belong to another process by now, so
  // it gets no signal.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    Wait(5000);
  }
  if (out_fd_ >= 0) close(out_fd_);
  if (in_fd_ >= 0) close(in_fd_);
}

bool TChildProcess::Running() { return !Wait(0).has_value(); }

// Polls waitpid with WNOHANG every 5 ms until the child ends or the deadline passes; Wait(0)
// checks once. The first status is kept, so later calls return it without touching the pid. A
// waitpid error other than EINTR is stored as -1.
std::optional<int> TChildProcess::Wait(int timeoutMs) {
  if (status_) return status_;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      status_ = DecodeStatus(status);
      return status_;
    }
    if (r < 0 && errno != EINTR) {
      status_ = -1;
      return status_;
    }
    if (Remaining(deadline) == 0) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// A reaped child's stored status comes back without any signal. Otherwise the child gets graceMs
// to end on SIGTERM, then SIGKILL and up to 5 s more; -1 when it still has not been reaped.
int TChildProcess::Stop(int graceMs) {
  if (status_ || pid_ <= 0) return status_.value_or(-1);
  kill(pid_, SIGTERM);
  if (auto s = Wait(graceMs)) return *s;
  kill(pid_, SIGKILL);
  auto s = Wait(5000);
  return s ? *s : -1;
}

// A pid that is not a child's (the start failed) would reach the whole process group, or every
// process there is.
void TChildProcess::Kill(int sig) {
  if (!status_ && pid_ > 0) kill(pid_, sig);
}

// write may take only part of the text, so the loop goes on from what was written; EINTR retries,
// and a closed input or any other failure throws.
void TChildProcess::Write(const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    ssize_t n = in_fd_ < 0 ? -1 : write(in_fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("cannot write to the program's input");
    done += size_t(n);
  }
}

void TChildProcess::CloseInput() {
  if (in_fd_ >= 0) close(in_fd_);
  in_fd_ = -1;
}

// One read of up to 4096 bytes once poll reports the pipe readable; whole lines move to lines_ and
// the rest waits in partial_. For example, "ab\ncd" gives the line "ab" and keeps "cd" until a
// newline or the end. False on timeout, on a poll error, and at end of output, where the pipe is
// closed and a last line without newline is kept too.
bool TChildProcess::ReadMore(int timeoutMs) {
  if (out_fd_ < 0) return false;
  pollfd p{out_fd_, POLLIN, 0};
  int r = poll(&p, 1, timeoutMs);
  if (r <= 0) return false;
  char buf[4096];
  ssize_t n = read(out_fd_, buf, sizeof buf);
  if (n <= 0) {
    close(out_fd_);
    out_fd_ = -1;
    if (!partial_.empty()) {
      lines_.push_back(partial_);
      partial_.clear();
    }
    return false;
  }
  partial_.append(buf, size_t(n));
  size_t nl;
  while ((nl = partial_.find('\n')) != std::string::npos) {
    lines_.push_back(partial_.substr(0, nl));
    partial_.erase(0, nl + 1);
  }
  return true;
}

// Stops at the first poll that finds nothing ready, so only what is there already is taken.
void TChildProcess::Drain() {
  while (ReadMore(0)) {}
}

// Lines split earlier are handed out before anything more is read. The deadline is fixed once, so
// several reads share timeoutMs; nothing comes back once the output has ended and every line was
// handed out, or when a read with no time left brings nothing.
std::optional<std::string> TChildProcess::ReadLine(int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (next_ >= lines_.size()) {
    if (out_fd_ < 0) return std::nullopt;
    int left = Remaining(deadline);
    if (!ReadMore(left) && left == 0) return std::nullopt;
  }
  return lines_[next_++];
}

bool TChildProcess::WaitForLine(const std::string& line, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    auto l = ReadLine(Remaining(deadline));
    if (!l) return false;
    if (*l == line) return true;
  }
}

// rfind from position 0 matches only at the start; a timeout or the end of output returns nothing.
std::optional<std::string> TChildProcess::WaitForPrefix(const std::string& prefix, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    auto l = ReadLine(Remaining(deadline));
    if (!l || l->rfind(prefix, 0) == 0) return l;
  }
}

// One deadline covers reading and waiting; reading to the end of output first keeps the child from
// blocking on a full pipe. A child still running then gets Stop(0): SIGTERM, SIGKILL at once, and
// its status returned.
int RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env, int timeoutMs,
               std::string* output) {
  TChildProcess p(argv, env);
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (p.ReadLine(Remaining(deadline))) {}
  auto status = p.Wait(Remaining(deadline));
  if (output) {
    output->clear();
    for (const std::string& l : p.Lines()) *output += l + "\n";
  }
  return status ? *status : p.Stop(0);
}

// The kernel's list for the main thread, whose task id equals the pid; a file that cannot be read,
// as for a pid gone, gives an empty list.
std::vector<pid_t> ChildrenOf(pid_t pid) {
  std::vector<pid_t> pids;
  const std::string id = std::to_string(pid);
  std::ifstream in("/proc/" + id + "/task/" + id + "/children");
  for (pid_t child; in >> child;) pids.push_back(child);
  return pids;
}
