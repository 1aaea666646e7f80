#include "linker/command_text.h"

#include "linker/link_error.h"

namespace tavolink {

namespace {

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The items of a field joined by '+'; empty items are dropped.
std::vector<std::string> Items(const std::string& field) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= field.size()) {
    size_t plus = field.find('+', start);
    if (plus == std::string::npos) plus = field.size();
    std::string item = Trim(field.substr(start, plus - start));
    if (!item.empty()) items.push_back(item);
    start = plus + 1;
  }
  return items;
}

}  // namespace

LinkRequest ParseCommandText(const std::string& text) {
  std::string body = text.substr(0, text.find(';'));
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t comma = body.find(',', start);
    fields.push_back(body.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (fields.size() > 4) Fail("too many fields in the command text (objects,executable,map,libraries;)");
  LinkRequest request;
  request.objects = Items(fields[0]);
  if (request.objects.empty()) Fail("no object file named");
  if (fields.size() > 1) request.executable = Trim(fields[1]);
  if (fields.size() > 2) request.map = Trim(fields[2]);
  if (fields.size() > 3) request.libraries = Items(fields[3]);
  return request;
}

std::string ResponseFileText(const std::string& contents) {
  std::string text;
  bool first = true;
  size_t start = 0;
  while (start < contents.size()) {
    size_t end = contents.find('\n', start);
    if (end == std::string::npos) end = contents.size();
    std::string line = Trim(contents.substr(start, end - start));
    start = end + 1;
    if (!first && (text.empty() || text.back() != '+')) text += ',';
    text += line;
    first = false;
    if (line.find(';') != std::string::npos) break;
  }
  return text;
}

}  // namespace tavolink
