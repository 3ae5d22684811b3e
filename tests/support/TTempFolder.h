#pragma once
#include <optional>
#include <string>

// A folder of its own under $TMPDIR (else /tmp), removed with everything in it when the object
// goes, even where a test took away the write bits of what it holds.
class TTempFolder {
public:
  explicit TTempFolder(const std::string& prefix = "tovira-test");
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::string& Path() const { return path_; }
  // The path of an entry inside the folder; name may hold sub-folders ("data/applications/x").
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

  // Writes the bytes to the entry, making the folders on the way; mode, when given, becomes its
  // permission bits.
  void Write(const std::string& name, const std::string& bytes, std::optional<int> mode = std::nullopt) const;
  // The entry's bytes; empty when it cannot be read.
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

private:
  std::string path_;
};
