#include "platform/backend/gtk/webkit/PageMemoryGroup.h"

#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace {

uint64_t& Limit() {
  static uint64_t limit = 0;
  return limit;
}

// The user's service manager, when it runs: it makes a scope for each page process.
GDBusConnection*& ServiceManager() {
  static GDBusConnection* bus = nullptr;
  return bus;
}

bool FindServiceManager() {
  // Without a session bus of its own, GIO would start one: there is then no service manager either.
  const std::string bus_socket = std::string(g_get_user_runtime_dir()) + "/bus";
  if (!g_getenv("DBUS_SESSION_BUS_ADDRESS") && !g_file_test(bus_socket.c_str(), G_FILE_TEST_EXISTS)) return false;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return false;
  GVariant* owner = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
      g_variant_new("(s)", "org.freedesktop.systemd1"), nullptr, G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
  if (!owner) {
    g_object_unref(bus);
    return false;
  }
  g_variant_unref(owner);
  ServiceManager() = bus;
  return true;
}

// A scope of the page process's own, with the limit and no swap: swapped out, a runaway page would
// stay below the limit while it drags the machine down.
void StartScope(pid_t pid) {
  GVariantBuilder properties;
  g_variant_builder_init(&properties, G_VARIANT_TYPE("a(sv)"));
  const guint32 pids[] = {guint32(pid)};
  g_variant_builder_add(&properties, "(sv)", "PIDs",
                        g_variant_new_fixed_array(G_VARIANT_TYPE_UINT32, pids, 1, sizeof(guint32)));
  g_variant_builder_add(&properties, "(sv)", "MemoryMax", g_variant_new_uint64(Limit()));
  g_variant_builder_add(&properties, "(sv)", "MemorySwapMax", g_variant_new_uint64(0));
  g_variant_builder_add(&properties, "(sv)", "CollectMode", g_variant_new_string("inactive-or-failed"));
  const std::string name = "tovira-page-" + std::to_string(pid) + ".scope";
  g_dbus_connection_call(
      ServiceManager(), "org.freedesktop.systemd1", "/org/freedesktop/systemd1", "org.freedesktop.systemd1.Manager",
      "StartTransientUnit", g_variant_new("(ssa(sv)a(sa(sv)))", name.c_str(), "fail", &properties, nullptr),
      G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
      +[](GObject* bus, GAsyncResult* result, gpointer) {
        GError* error = nullptr;
        GVariant* job = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
        if (job) g_variant_unref(job);
        if (error) std::fprintf(stderr, "Tovira: no memory limit for a page process: %s\n", error->message);
        g_clear_error(&error);
      },
      nullptr);
}

std::string& GroupProcs() {
  static std::string procs; // the group's cgroup.procs; empty without a group
  return procs;
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  out.flush();
  return bool(out);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Where a control group file system is mounted: cgroup2, or the cgroup v1 hierarchy that has the
// controller among its options.
std::string MountPoint(const std::string& type, const std::string& controller) {
  std::ifstream mounts("/proc/self/mountinfo");
  for (std::string line; std::getline(mounts, line);) {
    const size_t dash = line.find(" - ");
    if (dash == std::string::npos) continue;
    std::istringstream left(line.substr(0, dash)), right(line.substr(dash + 3));
    std::string id, parent, device, root, point, fstype, source, options;
    left >> id >> parent >> device >> root >> point;
    right >> fstype >> source >> options;
    if (fstype != type) continue;
    if (controller.empty() || ("," + options + ",").find("," + controller + ",") != std::string::npos) return point;
  }
  return {};
}

// The program's own group in the hierarchy: "0" for cgroup v2, else the controller's.
std::string OwnGroup(const std::string& hierarchy) {
  std::ifstream groups("/proc/self/cgroup");
  for (std::string line; std::getline(groups, line);) {
    const size_t first = line.find(':'), second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string id = line.substr(0, first), controllers = line.substr(first + 1, second - first - 1);
    if (hierarchy == "0" ? id == "0" && controllers.empty()
                         : ("," + controllers + ",").find("," + hierarchy + ",") != std::string::npos)
      return line.substr(second + 1);
  }
  return {};
}

bool Fail(std::string& why, std::string reason) {
  why = std::move(reason);
  return false;
}

bool MakeGroup(const std::string& path) { return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

// cgroup v2: a group may hand the memory controller to groups below it only while it holds no
// process itself, so the program first moves into a group of its own beside the pages' group.
bool CreateV2(uint64_t limit, std::string& why) {
  const std::string mount = MountPoint("cgroup2", ""), own = OwnGroup("0");
  if (mount.empty() || own.empty()) return Fail(why, "no cgroup v2 tree");
  const std::string base = mount + (own == "/" ? "" : own);
  if (ReadFile(base + "/cgroup.controllers").find("memory") == std::string::npos)
    return Fail(why, "the memory controller is not given to " + base);
  if (access((base + "/cgroup.subtree_control").c_str(), W_OK) != 0 || access(base.c_str(), W_OK) != 0)
    return Fail(why, base + " is not delegated to this user");
  const std::string program = base + "/tovira", pages = base + "/tovira-pages";
  if (own != "/" && !(MakeGroup(program) && WriteFile(program + "/cgroup.procs", std::to_string(getpid()))))
    return Fail(why, "cannot move into " + program);
  if (ReadFile(base + "/cgroup.subtree_control").find("memory") == std::string::npos &&
      !WriteFile(base + "/cgroup.subtree_control", "+memory"))
    return Fail(why, "other processes share " + base);
  if (!MakeGroup(pages) || !WriteFile(pages + "/memory.max", std::to_string(limit)))
    return Fail(why, "cannot make " + pages);
  // Swapped out, a runaway page would stay below the limit while it drags the machine down.
  WriteFile(pages + "/memory.swap.max", "0");
  GroupProcs() = pages + "/cgroup.procs";
  return true;
}

bool CreateV1(uint64_t limit, std::string& why) {
  const std::string mount = MountPoint("cgroup", "memory"), own = OwnGroup("memory");
  if (mount.empty() || own.empty()) return Fail(why, "no cgroup v1 memory hierarchy");
  const std::string pages = mount + (own == "/" ? "" : own) + "/tovira-pages";
  if (!MakeGroup(pages) || !WriteFile(pages + "/memory.limit_in_bytes", std::to_string(limit)))
    return Fail(why, "cannot make " + pages);
  WriteFile(pages + "/memory.memsw.limit_in_bytes", std::to_string(limit));
  GroupProcs() = pages + "/cgroup.procs";
  return true;
}

// The engine's page processes under the program: its children, or, in the engine's sandbox, the
// children of the sandbox's own processes.
std::vector<pid_t> PageProcesses() {
  std::vector<pid_t> found, queue{getpid()};
  for (size_t next = 0; next < queue.size(); ++next) {
    const std::string self = std::to_string(queue[next]);
    std::ifstream children("/proc/" + self + "/task/" + self + "/children");
    for (pid_t child; children >> child;) {
      queue.push_back(child);
      if (ReadFile("/proc/" + std::to_string(child) + "/comm").starts_with("WebKitWebProces")) found.push_back(child);
    }
  }
  return found;
}

} // namespace

bool TPageMemoryGroup::Create(uint64_t limitBytes, std::string& why) {
  Limit() = limitBytes;
  std::string v2, v1;
  if (FindServiceManager() || CreateV2(limitBytes, v2) || CreateV1(limitBytes, v1)) return true;
  why = "no user service manager; " + v2 + "; " + v1;
  return false;
}

void TPageMemoryGroup::Adopt() {
  // Only the processes alive now are remembered: a new process may get the number of one gone.
  static std::set<pid_t> adopted;
  if (GroupProcs().empty() && !ServiceManager()) return;
  std::set<pid_t> now;
  for (pid_t pid : PageProcesses()) {
    now.insert(pid);
    if (adopted.contains(pid)) continue;
    if (ServiceManager())
      StartScope(pid);
    else
      WriteFile(GroupProcs(), std::to_string(pid));
  }
  adopted = std::move(now);
}
