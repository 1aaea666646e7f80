// Runs the gwt1 program on GW-BASIC text in a scratch directory, as gwtrans
// does, and collects what it wrote.
#pragma once

#include <string>

namespace pass1_test {

// A scratch directory, removed with everything in it.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  std::string File(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const;
  // The file's bytes; `exists` tells whether it was there at all.
  std::string Read(const std::string& name, bool* exists = nullptr) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
};

struct Pass1Run {
  int exitCode = -1;
  bool started = false;
  bool tmpWritten = false;
  bool lblWritten = false;
  std::string tmp;  // the bytes of NAME.TMP
  std::string lbl;  // the bytes of NAME.LBL
};

// gwt1 NAME.BAS NAME.TMP NAME.LBL gwt1 on `basText` (written byte for byte).
// `extend`: with the argument EXTEND before the marker, as gwtrans ... EXTEND.
Pass1Run RunGwt1(const ScratchDirectory& directory, const std::string& basText, bool extend = false);

// LF line ends as CR LF, the way gwt1 writes its files.
std::string WithDosLineEnds(const std::string& text);

std::string ReadFileBytes(const std::string& path);

}  // namespace pass1_test
