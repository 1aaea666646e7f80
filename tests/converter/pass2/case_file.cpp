#include "case_file.h"

#include <fstream>
#include <vector>

const std::string& CaseFile::Section(const std::string& name) const {
  static const std::string kNone;
  auto found = sections.find(name);
  return found == sections.end() ? kNone : found->second;
}

bool ReadCaseFile(const std::string& path, CaseFile& file) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  file = CaseFile();
  file.path = path;
  std::string line, current;
  bool inSection = false;
  while (std::getline(in, line)) {
    if (line.rfind("--- ", 0) == 0) {
      current = line.substr(4);
      file.sections[current];
      inSection = true;
    } else if (inSection) {
      file.sections[current] += line + "\n";
    } else if (line.rfind("# ", 0) == 0) {
      file.description += line.substr(2) + " ";
    }
  }
  return true;
}

std::string EncodeExpected(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\t') out += "^I";
    else if (c == '\n') out += "$\n";
    else out += c;
  }
  if (!text.empty() && text.back() != '\n') out += "$\n";
  return out;
}

bool RewriteExpected(const CaseFile& file, const std::string& actual) {
  std::ifstream in(file.path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  in.close();
  std::ofstream out(file.path, std::ios::binary | std::ios::trunc);
  bool skipping = false;
  for (const std::string& l : lines) {
    if (l.rfind("--- ", 0) == 0) {
      skipping = l == "--- tav";
      out << l << "\n";
      if (skipping) out << EncodeExpected(actual);
      continue;
    }
    if (!skipping) out << l << "\n";
  }
  return static_cast<bool>(out);
}
