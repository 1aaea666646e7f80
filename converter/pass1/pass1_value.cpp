#include "converter/pass1/pass1_value.h"

#include <cstring>

namespace pass1 {

namespace {

void CopyCut(char* buffer, size_t size, std::string_view text) {
  size_t length = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

}  // namespace

void SetText(Pass1Value& value, std::string_view text) { CopyCut(value.text, sizeof value.text, text); }

void SetText(ArgumentSlot& slot, std::string_view text) { CopyCut(slot.name, sizeof slot.name, text); }

}  // namespace pass1
