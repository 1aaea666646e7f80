#include "host/output_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>

#include "host/signals.h"

namespace host {

namespace {

FileIdentity IdentityOf(const struct stat& info) { return {info.st_dev, info.st_ino}; }

// The null device (/dev/null): output to it is thrown away, which loses
// nothing and never waits, so it is the one device an output may name.
bool IsNullDeviceNode(const struct stat& info) { return S_ISCHR(info.st_mode) && info.st_rdev == makedev(1, 3); }

bool MayBeWritten(const struct stat& info) {
  if (IsNullDeviceNode(info)) return true;
  return S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// The place as the opened file (or the name without following a link) shows it.
OutputPlace PlaceOf(const struct stat& info, const InputFiles& inputs, std::string* input) {
  if (!MayBeWritten(info)) return OutputPlace::kNotWritable;
  if (const std::string* name = inputs.Find(IdentityOf(info))) {
    if (input != nullptr) *input = *name;
    return OutputPlace::kIsInput;
  }
  return OutputPlace::kFree;
}

}  // namespace

void InputFiles::Add(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) Add(path, IdentityOf(info));
}

void InputFiles::Add(const std::string& path, FileIdentity identity) {
  if (Find(identity) == nullptr) entries_.push_back({path, identity});
}

const std::string* InputFiles::Find(FileIdentity identity) const {
  for (const Entry& entry : entries_)
    if (entry.identity == identity) return &entry.path;
  return nullptr;
}

OutputPlace CheckOutputPlace(const std::string& path, const InputFiles& inputs, std::string* input) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) return OutputPlace::kFree;
  return PlaceOf(info, inputs, input);
}

// A name spelt the same way twice is said once.
std::string SameFileText(const std::string& output, const std::string& input) {
  if (output == input) return output + " is a file this run reads";
  return output + " is the same file as " + input + ", which this run reads";
}

std::string SameOutputText(const std::string& output, const std::string& other) {
  if (output == other) return output + " is named for two outputs of this run";
  return output + " is the same file as " + other + ", which this run writes";
}

const std::string* OutputNames::Add(const std::string& path) {
  Entry entry;
  entry.path = path;
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  entry.name = slash == std::string::npos ? path : path.substr(slash + 1);
  struct stat info;
  if (!entry.name.empty() && entry.name != "." && entry.name != ".." && ::stat(folder.c_str(), &info) == 0) {
    entry.folder = IdentityOf(info);
  } else {
    entry.name = path;
  }
  if (::lstat(path.c_str(), &info) == 0 && !S_ISLNK(info.st_mode)) {
    if (IsNullDeviceNode(info)) return nullptr;
    entry.file = IdentityOf(info);
  }
  for (const Entry& other : entries_) {
    bool sameName = other.folder == entry.folder && other.name == entry.name;
    bool sameFile = entry.file != FileIdentity{} && other.file == entry.file;
    if (sameName || sameFile) return &other.path;
  }
  entries_.push_back(entry);
  return nullptr;
}

void RemoveStaleOutput(const std::string& path, const InputFiles& inputs) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return;
  bool removable =
      S_ISLNK(info.st_mode) || (S_ISREG(info.st_mode) && PlaceOf(info, inputs, nullptr) == OutputPlace::kFree);
  if (removable) ::unlink(path.c_str());
}

bool OwnTemporaryFile::Create(const std::string& path) {
  Remove();
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat info;
  bool known = ::fstat(fd, &info) == 0;
  ::close(fd);
  if (!known) {
    ::unlink(path.c_str());
    return false;
  }
  path_ = path;
  identity_ = IdentityOf(info);
  made_ = true;
  RemoveOnBreak(path_.c_str(), identity_);
  return true;
}

void OwnTemporaryFile::Remove() {
  if (!made_) return;
  made_ = false;
  KeepOnBreak(path_.c_str());
  struct stat info;
  if (::lstat(path_.c_str(), &info) == 0 && IdentityOf(info) == identity_) ::unlink(path_.c_str());
}

OutputPlace ReplacementFile::Create(const std::string& path, const InputFiles& inputs) {
  Discard();
  path_ = path;
  clashingInput_.clear();
  failed_ = true;
  OutputPlace place = CheckOutputPlace(path, inputs, &clashingInput_);
  if (place != OutputPlace::kFree) return place;
  struct stat info;
  if (::lstat(path.c_str(), &info) == 0 && IsNullDeviceNode(info)) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) return OutputPlace::kNotWritable;
    failed_ = false;
    return OutputPlace::kFree;
  }
  // The temporary is a new name beside the output (so the rename stays in
  // one file system), made only where nothing is.
  static std::atomic<unsigned> counter{0};
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary_ = folder + "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
    fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    // A folder where no new file can be made, with a file at the name that
    // may be written: the bytes are kept and written there in place at
    // Commit, so the file is still as it was until then.
    temporary_.clear();
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return OutputPlace::kNotWritable;
    identity_ = IdentityOf(info);
    inPlace_ = true;
    failed_ = false;
    return OutputPlace::kFree;
  }
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    if (fd >= 0) {
      ::close(fd);
      ::unlink(temporary_.c_str());
    }
    temporary_.clear();
    return OutputPlace::kNotWritable;
  }
  identity_ = IdentityOf(info);
  RemoveOnBreak(temporary_.c_str(), identity_);
  file_ = ::fdopen(fd, "wb");
  if (file_ == nullptr) {
    ::close(fd);
    Discard();
    return OutputPlace::kNotWritable;
  }
  failed_ = false;
  return OutputPlace::kFree;
}

bool ReplacementFile::Write(std::string_view bytes) {
  if (inPlace_) {
    if (!failed_) pending_.append(bytes);
    return !failed_;
  }
  if (file_ == nullptr) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  return !failed_;
}

bool ReplacementFile::Commit() {
  if (inPlace_) {
    // The same file as at Create, opened without following a link and
    // emptied only now.
    bool written = false;
    int fd = failed_ ? -1 : ::open(path_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && IdentityOf(info) == identity_ &&
        ::ftruncate(fd, 0) == 0) {
      written = true;
      for (size_t done = 0; written && done < pending_.size();) {
        ssize_t count = ::write(fd, pending_.data() + done, pending_.size() - done);
        if (count <= 0) written = false;
        else done += static_cast<size_t>(count);
      }
    }
    if (fd >= 0 && ::close(fd) != 0) written = false;
    Discard();
    return written;
  }
  if (file_ == nullptr) return false;
  if (std::ferror(file_) != 0) failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (temporary_.empty()) return !failed_;
  if (!failed_ && ::rename(temporary_.c_str(), path_.c_str()) == 0) {
    KeepOnBreak(temporary_.c_str());
    temporary_.clear();
    return true;
  }
  Discard();
  return false;
}

void ReplacementFile::Discard() {
  inPlace_ = false;
  pending_.clear();
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (temporary_.empty()) return;
  KeepOnBreak(temporary_.c_str());
  struct stat info;
  if (::lstat(temporary_.c_str(), &info) == 0 && IdentityOf(info) == identity_) ::unlink(temporary_.c_str());
  temporary_.clear();
}

OutputPlace OutputFile::Create(const std::string& path, const InputFiles& inputs) {
  Close();
  owned_ = false;
  nullDevice_ = false;
  path_ = path;
  clashingInput_.clear();
  failed_ = true;
  struct stat info;
  bool existed = ::lstat(path.c_str(), &info) == 0;
  if (existed && S_ISLNK(info.st_mode)) {
    // The link is replaced, never written through.
    if (::unlink(path.c_str()) != 0) return OutputPlace::kNotWritable;
    existed = false;
  }
  if (existed) {
    OutputPlace place = PlaceOf(info, inputs, &clashingInput_);
    if (place != OutputPlace::kFree) return place;
  }
  // O_NOFOLLOW: a link that appears meanwhile is not followed. O_NONBLOCK: a
  // FIFO that appears meanwhile does not hang the open. Nothing is emptied
  // before the opened file has been checked.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return OutputPlace::kNotWritable;
  OutputPlace place = ::fstat(fd, &info) == 0 ? PlaceOf(info, inputs, &clashingInput_) : OutputPlace::kNotWritable;
  bool nullDevice = place == OutputPlace::kFree && IsNullDeviceNode(info);
  if (place == OutputPlace::kFree && !nullDevice && ::ftruncate(fd, 0) != 0) place = OutputPlace::kNotWritable;
  if (place == OutputPlace::kFree) file_ = ::fdopen(fd, "wb");
  if (file_ == nullptr) {
    ::close(fd);
    return place == OutputPlace::kFree ? OutputPlace::kNotWritable : place;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  identity_ = IdentityOf(info);
  failed_ = false;
  owned_ = !nullDevice;
  nullDevice_ = nullDevice;
  return OutputPlace::kFree;
}

bool OutputFile::Write(std::string_view bytes) {
  if (file_ == nullptr) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  return !failed_;
}

bool OutputFile::Close() {
  if (file_ == nullptr) return !failed_;
  if (std::ferror(file_) != 0) failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

void OutputFile::Discard() {
  Close();
  if (!owned_) return;
  owned_ = false;
  // Only the file this object wrote: not one that has taken its name since.
  struct stat info;
  if (::lstat(path_.c_str(), &info) == 0 && IdentityOf(info) == identity_) ::unlink(path_.c_str());
}

}  // namespace host
