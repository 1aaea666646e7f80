/*
 * Turns machine code into text lines that tests can compare. Disassemble writes the bytes to a
 * temporary file, has objdump list it through Run, picks the instruction lines out of the listing
 * and passes each to Normalize. Normalize also needs the instruction's offset and length, taken
 * from the listing's own columns, to restate jump targets as distances. JoinListing and HexBytes
 * only format results.
 */
#include "tests/codegen/disassembly.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace tavoc::testing {

namespace {

std::string Run(const std::string& command) {
  std::string output;
  // A command that fails gives empty or partial output, not an error; Disassemble judges success
  // by the listing's heading.
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  pclose(pipe);
  return output;
}

// objdump's Intel text to the notation of the code generator.
std::string Normalize(std::string text, uint32_t offset, uint32_t length) {
  static const std::regex spaces("\\s+");
  static const std::regex sizes("(BYTE|WORD|DWORD) PTR ");
  static const std::regex direct("ds:(0x[0-9a-f]+)");
  static const std::regex zeroDisplacement("\\+0x0\\]");
  static const std::regex jump("^(j[a-z]+|loop|call) (0x[0-9a-f]+)$");
  // Runs of blanks must shrink first, since the patterns below expect single spaces.
  text = std::regex_replace(text, spaces, " ");
  while (!text.empty() && text.back() == ' ') text.pop_back();
  text = std::regex_replace(text, sizes, "");
  text = std::regex_replace(text, direct, "[$1]");
  text = std::regex_replace(text, zeroDisplacement, "]");
  // Relative jumps as their displacement from the end of the instruction.
  std::smatch match;
  if (std::regex_match(text, match, jump)) {
    long target = std::stol(match[2].str(), nullptr, 16);
    // For je 0x10e at offset 0x100 with length 2, 0x10e - 0x102 gives je +12.
    long distance = target - static_cast<long>(offset + length);
    // objdump wraps targets within 64K for 16-bit code.
    if (distance > 32767) distance -= 65536;
    // At offset 0xfff0 with length 3, target 0x5 gives 5 - 65523 = -65518, which becomes +18.
    if (distance < -32768) distance += 65536;
    text = match[1].str() + " " + (distance >= 0 ? "+" : "") + std::to_string(distance);
  }
  return text;
}

}  // namespace

std::optional<std::vector<std::string>> Disassemble(const std::vector<uint8_t>& bytes) {
  char path[] = "/tmp/tavo_disassembly_XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return std::nullopt;
  // A short write counts as failure, as a cut-off file would list the wrong code.
  if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    close(fd);
    unlink(path);
    return std::nullopt;
  }
  close(fd);
  std::string output =
      Run(std::string("objdump -D -b binary -mi8086 -M intel -w ") + path + " 2>/dev/null");
  unlink(path);
  if (output.find("<.data>:") == std::string::npos) return std::nullopt;

  // Lines "  off:\tBYTES\tTEXT"; a prefix shown on a line of its own joins
  // the next instruction.
  static const std::regex line("^\\s*([0-9a-f]+):\\t([0-9a-f ]+)\\t(.*)$");
  std::vector<std::string> result;
  std::istringstream stream(output);
  std::string text;
  while (std::getline(stream, text)) {
    std::smatch match;
    if (!std::regex_match(text, match, line)) continue;
    uint32_t offset = static_cast<uint32_t>(std::stoul(match[1].str(), nullptr, 16));
    std::string hex = match[2].str();
    uint32_t length = 0;
    for (size_t i = 0; i + 1 < hex.size(); ++i) {
      // Counts pairs of hex digits, so "74 0c" gives 2; the extra ++i steps over the second digit.
      if (hex[i] != ' ' && hex[i + 1] != ' ') ++length, ++i;
    }
    result.push_back(Normalize(match[3].str(), offset, length));
  }
  return result;
}

std::string JoinListing(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) {
    if (!joined.empty()) joined += "; ";
    joined += line;
  }
  return joined;
}

std::string HexBytes(const std::vector<uint8_t>& bytes) {
  std::string text;
  char buffer[4];
  for (uint8_t byte : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02X", byte);
    if (!text.empty()) text += ' ';
    text += buffer;
  }
  return text;
}

}  // namespace tavoc::testing
