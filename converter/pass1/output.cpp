#include "converter/pass1/output.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/text_file.h"

namespace pass1 {

namespace {

host::TextWriter* g_file = nullptr;
std::string g_captured;
bool g_atLineStart = true;  // the last character written was a newline
bool g_holding = false;
std::string g_held;
std::string* g_diversion = nullptr;

void Emit(std::string_view text) {
  if (g_diversion != nullptr)
    g_diversion->append(text);
  else if (g_file != nullptr)
    g_file->Write(text);
  else
    g_captured.append(text);
}

}  // namespace

void SetOutputFile(host::TextWriter* writer) { g_file = writer; }

void DivertOutput(std::string* target) { g_diversion = target; }

void CaptureOutput() {
  g_file = nullptr;
  g_captured.clear();
  g_atLineStart = true;
  g_holding = false;
  g_held.clear();
}

std::string TakeCapturedOutput() {
  std::string text;
  text.swap(g_captured);
  return text;
}

void WriteText(std::string_view text) {
  if (text.empty()) return;
  g_atLineStart = text.back() == '\n';
  if (g_holding)
    g_held.append(text);
  else
    Emit(text);
}

void BeginHeldOutput() {
  ReleaseHeldOutput();
  g_holding = true;
}

std::string TakeHeldOutput() {
  std::string text;
  text.swap(g_held);
  g_holding = false;
  return text;
}

void ReleaseHeldOutput() {
  g_holding = false;
  if (!g_held.empty()) Emit(TakeHeldOutput());
}

void StartNewLine() {
  if (!g_atLineStart) WriteText("\n");
}

namespace {

// Appends the decimal digits of `value` at `out`; returns the end.
char* AppendDecimal(char* out, long long value) {
  char digits[24];
  size_t count = 0;
  unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : value;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *out++ = '-';
  while (count > 0) *out++ = digits[--count];
  return out;
}

char* AppendUnsigned(char* out, unsigned long long value) {
  char digits[24];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

// The conversions the translation rules use (%s, %.*s, %c, %d, %ld, %lld,
// %zu, %%), formatted straight into `text`; -1 for any other conversion or
// a text that does not fit, which vsnprintf then formats.
int FormatPlainly(char* text, size_t room, const char* format, std::va_list arguments) {
  // The longest a number or character conversion adds.
  constexpr size_t kNumberRoom = 24;
  char* out = text;
  char* const end = text + room;
  for (const char* f = format; *f != '\0'; ++f) {
    if (*f != '%') {
      if (out == end) return -1;
      *out++ = *f;
      continue;
    }
    ++f;
    if (static_cast<size_t>(end - out) < kNumberRoom) return -1;
    switch (*f) {
      case 's': {
        const char* string = va_arg(arguments, const char*);
        size_t length = std::strlen(string);
        if (length > static_cast<size_t>(end - out)) return -1;
        std::memcpy(out, string, length);
        out += length;
        break;
      }
      case '.':
        if (f[1] == '*' && f[2] == 's') {
          f += 2;
          int precision = va_arg(arguments, int);
          const char* string = va_arg(arguments, const char*);
          // As printf: at most `precision` characters, fewer at a NUL.
          size_t length = precision < 0 ? std::strlen(string) : strnlen(string, static_cast<size_t>(precision));
          if (length > static_cast<size_t>(end - out)) return -1;
          std::memcpy(out, string, length);
          out += length;
          break;
        }
        return -1;
      case 'c':
        *out++ = static_cast<char>(static_cast<unsigned char>(va_arg(arguments, int)));
        break;
      case 'd':
        out = AppendDecimal(out, va_arg(arguments, int));
        break;
      case 'l':
        if (f[1] == 'd') {
          ++f;
          out = AppendDecimal(out, va_arg(arguments, long));
        } else if (f[1] == 'l' && f[2] == 'd') {
          f += 2;
          out = AppendDecimal(out, va_arg(arguments, long long));
        } else {
          return -1;
        }
        break;
      case 'z':
        if (f[1] != 'u') return -1;
        ++f;
        out = AppendUnsigned(out, va_arg(arguments, size_t));
        break;
      case '%':
        *out++ = '%';
        break;
      default:
        return -1;
    }
  }
  return static_cast<int>(out - text);
}

}  // namespace

void WriteFormat(const char* format, ...) {
  // Formatted once into a buffer on the stack; only a longer text (or a
  // conversion the plain formatter does not take) goes through vsnprintf,
  // into a buffer of its size.
  char shortText[512];
  std::va_list arguments;
  va_start(arguments, format);
  std::va_list again;
  va_copy(again, arguments);
  int length = FormatPlainly(shortText, sizeof shortText, format, arguments);
  va_end(arguments);
  if (length >= 0) {
    WriteText(std::string_view(shortText, static_cast<size_t>(length)));
    va_end(again);
    return;
  }
  std::va_list third;
  va_copy(third, again);
  length = std::vsnprintf(shortText, sizeof shortText, format, again);
  va_end(again);
  if (length > 0 && static_cast<size_t>(length) < sizeof shortText) {
    WriteText(std::string_view(shortText, static_cast<size_t>(length)));
  } else if (length > 0) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, third);
    WriteText(std::string_view(buffer.data(), static_cast<size_t>(length)));
  }
  va_end(third);
}

void ExitPass1(int exitCode) {
  ReleaseHeldOutput();
  if (g_file != nullptr) g_file->Close();
  std::fflush(stdout);
  std::exit(exitCode);
}

}  // namespace pass1
