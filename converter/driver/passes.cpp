#include "converter/driver/passes.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "host/process.h"

namespace gwtrans {

namespace {

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

// The system error number for a program that cannot be started.
int StartError(const std::string& path) {
  if (::access(path.c_str(), X_OK) != 0) return errno;
  if (!host::IsExecutableFile(path)) return EACCES;  // a directory, for instance
  return ENOEXEC;
}

}  // namespace

std::string PassPath(const std::string& program, const std::string& programDirectory,
                     const std::string& startDirectory) {
  if (!programDirectory.empty()) {
    std::string beside = JoinPath(programDirectory, program);
    if (host::IsExecutableFile(beside)) return beside;
  }
  return JoinPath(startDirectory, program);
}

PassResult RunPass(const std::string& path, const std::vector<std::string>& arguments) {
  PassResult result;
  // The pass writes to the same console: what the driver said comes first.
  std::fflush(stdout);
  if (!host::IsExecutableFile(path)) {
    result.systemError = StartError(path);
    return result;
  }
  host::ChildResult child = host::RunChild(path, arguments);
  if (!child.started) {
    result.systemError = StartError(path);
    return result;
  }
  result.started = true;
  result.exitCode = child.exitCode;
  return result;
}

}  // namespace gwtrans
