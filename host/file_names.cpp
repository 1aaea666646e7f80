#include "host/file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace host {

namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

std::string_view ExtensionOf(std::string_view path) {
  size_t slash = path.rfind('/');
  size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot < start || dot == start) return {};
  return path.substr(dot);
}

std::string WithDefaultExtension(const std::string& name, std::string_view extension) {
  if (!ExtensionOf(name).empty()) return name;
  return name + std::string(extension);
}

std::string FindExistingFile(const std::string& name) {
  if (name.empty()) return {};
  if (Exists(name)) return name;
  size_t slash = name.rfind('/');
  std::string dir = slash == std::string::npos ? "." : name.substr(0, slash == 0 ? 1 : slash);
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return {};
  std::vector<std::string> matches;
  while (dirent* entry = ::readdir(d)) {
    if (EqualsIgnoringCase(entry->d_name, base)) matches.emplace_back(entry->d_name);
  }
  ::closedir(d);
  if (matches.empty()) return {};
  std::sort(matches.begin(), matches.end());
  return slash == std::string::npos ? matches.front() : name.substr(0, slash + 1) + matches.front();
}

std::string DerivedName(const std::string& found, std::string_view extension) {
  std::string_view old = ExtensionOf(found);
  std::string stem = found.substr(0, found.size() - old.size());
  // The new extension is lower case when the old one has lower-case letters only.
  bool lower = false;
  for (char c : old.size() > 1 ? old.substr(1) : std::string_view{}) {
    if (c >= 'A' && c <= 'Z') { lower = false; break; }
    if (c >= 'a' && c <= 'z') lower = true;
  }
  std::string ext;
  for (char c : extension) ext += lower ? LowerAscii(c) : UpperAscii(c);
  return stem + "." + ext;
}

}  // namespace host
