// A private folder for the targets whose entry points read and write files,
// in memory (/dev/shm) where the host has it, else under the host's
// temporary directory. It is emptied before every input
// (nothing one input leaves behind reaches the next) and removed at exit.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(std::string_view name) const;
  // Removes everything inside the folder.
  void Clear() const;
  void Write(std::string_view name, std::string_view bytes) const;
  // The file's bytes (empty when it is not there).
  std::string Read(std::string_view name) const;
  // How many entries are directly inside the folder.
  size_t EntryCount() const;

 private:
  std::string path_;
};

}  // namespace fuzz
