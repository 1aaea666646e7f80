// Every file the kit writes goes through OutputFile. It never writes
// through a symbolic link (the link itself is replaced), never onto a file
// the same run reads (same device and inode as one of its inputs), and
// never into a directory, a FIFO, a device or a read-only file: those are
// refused before anything is written. The null device is the one device
// an output may be (what goes there is thrown away, nothing is lost).
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Where a file lives: its device and inode.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The files one run reads, each under the name the user knows it by.
class InputFiles {
 public:
  // Records the file at `path` (through symbolic links, as it is read);
  // a name where no file is adds nothing.
  void Add(const std::string& path);
  void Add(const std::string& path, FileIdentity identity);
  // The recorded name of the input with this identity; nullptr when none.
  const std::string* Find(FileIdentity identity) const;

 private:
  struct Entry {
    std::string path;
    FileIdentity identity;
  };
  std::vector<Entry> entries_;
};

enum class OutputPlace {
  kFree,         // nothing there, a symbolic link (replaced), a writable regular file, the null device
  kNotWritable,  // a directory, a FIFO, a device other than the null device, a socket, a read-only file
  kIsInput,      // the same file as one of the run's inputs
};

// What is at `path` for an output, without creating or changing anything.
// With kIsInput, `input` (when given) receives the input's name.
OutputPlace CheckOutputPlace(const std::string& path, const InputFiles& inputs, std::string* input = nullptr);

// "OUT is the same file as IN, which this run reads" ("OUT is a file this
// run reads" when both are spelt alike): the message part that names both
// files, for the program's own way of reporting it.
std::string SameFileText(const std::string& output, const std::string& input);
// "OUT is the same file as OTHER, which this run writes" ("OUT is named for
// two outputs of this run" when both are spelt alike): two outputs of one
// run that would land on one file.
std::string SameOutputText(const std::string& output, const std::string& other);

// The outputs of one run, so that two of them never land on one file: the
// same name in the same folder (however the path spells the folder), or two
// names of one existing file (a hard link). A symbolic link in an output's
// place is replaced, so it is its own place. The null device may be named
// by any number of outputs.
class OutputNames {
 public:
  // Records `path`; the name of an output recorded earlier that lands on
  // the same file, or nullptr (and then `path` is recorded).
  const std::string* Add(const std::string& path);

 private:
  struct Entry {
    std::string path;
    FileIdentity folder;    // the folder the name is in (zero when it could not be found)
    std::string name;       // the last part of the path, or the whole path when the folder is unknown
    FileIdentity file;      // the file there when it is one (zero otherwise)
  };
  std::vector<Entry> entries_;
};

// Removes an old output before it is made anew, or after a run that failed:
// a symbolic link (the link, not what it points to), or a regular file
// that may be written and is none of the inputs. Anything else stays.
void RemoveStaleOutput(const std::string& path, const InputFiles& inputs = {});

// A file a program makes for its own use and deletes itself (gwtrans's
// NAME.TMP and NAME.LBL). It is only ever made where nothing is, so no file
// the user owns is ever emptied or deleted: a file, a link or anything else
// already at its name stays, and Create is false. Once made, it is deleted
// by Remove, by the destructor and by SIGINT/SIGTERM, each time only while
// it is still the file this object made.
class OwnTemporaryFile {
 public:
  OwnTemporaryFile() = default;
  OwnTemporaryFile(const OwnTemporaryFile&) = delete;
  OwnTemporaryFile& operator=(const OwnTemporaryFile&) = delete;
  ~OwnTemporaryFile() { Remove(); }

  // Creates `path` empty; false when anything is already there or it cannot be created.
  bool Create(const std::string& path);
  void Remove();

 private:
  std::string path_;
  FileIdentity identity_;
  bool made_ = false;
};

// An output that is written whole or not at all: the bytes go to a new
// temporary file beside `path`, and only Commit puts it in `path`'s place
// (a rename, which also replaces a symbolic link there). Until then the file
// at `path` stays exactly as it was, whatever happens: a refused output, a
// failed write, Discard, the destructor and a break remove only the
// temporary. The null device is written directly, and so is a file at
// `path` in a folder where no temporary can be made: its bytes wait in
// memory and go in place at Commit.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile() { Discard(); }

  // Refused as OutputFile::Create refuses (nothing made); kNotWritable too
  // when the temporary cannot be made in the folder.
  OutputPlace Create(const std::string& path, const InputFiles& inputs = {});
  const std::string& ClashingInput() const { return clashingInput_; }
  // Writes bytes to the temporary; false (and remembered) when a write fails.
  bool Write(std::string_view bytes);
  // Puts the whole file in place; false (the temporary removed, `path` as it
  // was) when a write failed or the rename did.
  bool Commit();
  // Removes the temporary; `path` stays as it was.
  void Discard();

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string temporary_;  // empty for the null device
  std::string clashingInput_;
  FileIdentity identity_;
  bool failed_ = false;
  bool inPlace_ = false;  // no temporary could be made: written at Commit
  std::string pending_;   // the bytes for an in-place Commit
};

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { Close(); }

  // Creates or replaces `path` (binary, empty). Refused (nothing written,
  // nothing changed) when CheckOutputPlace refuses it or the file cannot
  // be created; a symbolic link at `path` is removed first. The place is
  // checked again on the opened file, and only then is it emptied.
  OutputPlace Create(const std::string& path, const InputFiles& inputs = {});
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Path() const { return path_; }
  // The input a kIsInput refusal named.
  const std::string& ClashingInput() const { return clashingInput_; }
  FileIdentity Identity() const { return identity_; }
  // True when the output is the null device (several outputs may share it).
  bool IsNullDevice() const { return nullDevice_; }

  // Writes bytes; false (and remembered) when a write fails.
  bool Write(std::string_view bytes);
  bool Write(const void* bytes, size_t size) { return Write({static_cast<const char*>(bytes), size}); }
  // The stream, for writers that format text themselves; check Failed/Close after.
  std::FILE* Stream() const { return file_; }
  bool Failed() const { return failed_; }

  // Closes the file; false when any write failed (or Create was refused).
  bool Close();
  // Closes the file and removes it when this object created or emptied it:
  // an output cut short must not pass for a whole one.
  void Discard();

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string clashingInput_;
  FileIdentity identity_;
  bool failed_ = false;
  bool owned_ = false;  // created or emptied by this object, not yet discarded
  bool nullDevice_ = false;
};

}  // namespace host
