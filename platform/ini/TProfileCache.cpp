#include "platform/ini/TProfileCache.h"

#include "platform/ini/TAtomicFile.h"

#include <chrono>
#include <linux/magic.h>

namespace {

constexpr size_t kEntries = 8;
// Longer than the coarsest clock among the trusted file systems (whole seconds, on ext4 with small
// inodes) plus the lag of the kernel's coarse clock.
constexpr long long kMarginNs = 2'000'000'000;

long long Ns(const timespec& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; }

// Local file systems that keep times of at least a second's precision and whose status is never
// stale: not a network file system, where a status may come from a cache of its own.
bool LocalFileSystem(long type) {
  switch (type) {
  case EXT4_SUPER_MAGIC:
  case XFS_SUPER_MAGIC:
  case BTRFS_SUPER_MAGIC:
  case TMPFS_MAGIC:
  case F2FS_SUPER_MAGIC: return true;
  default: return false;
  }
}

} // namespace

TProfileCache& TProfileCache::Instance() {
  static TProfileCache cache;
  return cache;
}

long long TProfileCache::NowNs() const {
  const auto now = clock_ ? clock_->SystemNow() : std::chrono::system_clock::now();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
}

bool TProfileCache::SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && Ns(a.st_mtim) == Ns(b.st_mtim) &&
         Ns(a.st_ctim) == Ns(b.st_ctim);
}

// A change made after before gets a change time later than before - kMarginNs, so it cannot keep
// the times of a file that was last changed earlier than that.
bool TProfileCache::Trusted(const struct stat& status, long fsType, long long before) {
  const long long limit = before - kMarginNs;
  return LocalFileSystem(fsType) && Ns(status.st_mtim) < limit && Ns(status.st_ctim) < limit;
}

std::shared_ptr<const TProfileFile> TProfileCache::Load(const char* name) {
  if (!name) return std::make_shared<const TProfileFile>();
  // A name that exists only in another case is looked up afresh each time, since another file
  // that matches better may have appeared.
  struct stat now;
  const bool exact = stat(name, &now) == 0;
  if (exact) {
    std::lock_guard lock(lock_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->name != name) continue;
      if (SameFile(it->status, now) && NowNs() >= it->readAt) {
        entries_.splice(entries_.begin(), entries_, it);
        return it->profile;
      }
      entries_.erase(it);
      break;
    }
  }
  const long long readAt = NowNs();
  std::string text;
  struct stat status;
  struct statfs fs;
  const bool read = TAtomicFile(name, TAtomicFile::TUse::Read).Read(text, &status, &fs);
  auto profile = std::make_shared<const TProfileFile>(std::move(text));
  if (exact && read && Trusted(status, long(fs.f_type), readAt)) {
    std::lock_guard lock(lock_);
    std::erase_if(entries_, [&](const TEntry& e) { return e.name == name; });
    entries_.push_front({name, status, readAt, profile});
    if (entries_.size() > kEntries) entries_.pop_back();
  }
  return profile;
}

void TProfileCache::Forget(const char* name) {
  std::lock_guard lock(lock_);
  std::erase_if(entries_, [&](const TEntry& e) { return e.name == name; });
}
