/*
 * Makes a uniquely named folder with mkdtemp, and the destructor removes it; Write, Read and
 * Exists take names relative to it.
 */
#include "TTempFolder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

// An empty TMPDIR counts as unset. mkdtemp replaces the six Xs in place and makes the folder with
// mode 0700, so path_ is set only after it succeeds.
TTempFolder::TTempFolder(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

// Errors go to ec, since a destructor must not throw. Owner bits are given back as the iterator
// reaches each folder, before it lists what is inside; symlinked folders are skipped, so nothing
// outside is touched.
TTempFolder::~TTempFolder() {
  std::error_code ec;
  // A folder without its write or search bits keeps its entries; they come back first.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

// A file that cannot be opened is left unwritten without any report; chmod comes after the write,
// so a mode without write bits does not block the write.
void TTempFolder::Write(const std::string& name, const std::string& bytes, std::optional<int> mode) const {
  const std::string path = Path(name);
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  if (mode) chmod(path.c_str(), mode_t(*mode));
}

std::string TTempFolder::Read(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// lstat, so a dangling symlink still counts as existing.
bool TTempFolder::Exists(const std::string& name) const {
  struct stat st;
  return lstat(Path(name).c_str(), &st) == 0;
}
