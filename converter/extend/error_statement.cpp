// ERROR n with a constant n, and ON ERROR GOTO 0: in a program without an
// error trap an error stops the program with GW-BASIC's message and line,
// which is what both come to; in one with a trap ERROR n raises n
// (error_traps.cpp).
#include <cstdlib>
#include <string>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/pass1/output.h"

namespace pass1 {

namespace {

struct ErrorMessage {
  int code;
  const char* text;
};

// GW-BASIC's error messages by their numbers; the numbers it has no
// message for print "Unprintable error".
constexpr ErrorMessage kErrorMessages[] = {
    {1, "NEXT without FOR"},        {2, "Syntax error"},
    {3, "RETURN without GOSUB"},    {4, "Out of DATA"},
    {5, "Illegal function call"},   {6, "Overflow"},
    {7, "Out of memory"},           {8, "Undefined line number"},
    {9, "Subscript out of range"},  {10, "Duplicate Definition"},
    {11, "Division by zero"},       {12, "Illegal direct"},
    {13, "Type mismatch"},          {14, "Out of string space"},
    {15, "String too long"},        {16, "String formula too complex"},
    {17, "Can't continue"},         {18, "Undefined user function"},
    {19, "No RESUME"},              {20, "RESUME without error"},
    {22, "Missing operand"},        {23, "Line buffer overflow"},
    {24, "Device Timeout"},         {25, "Device Fault"},
    {26, "FOR without NEXT"},       {27, "Out of Paper"},
    {29, "WHILE without WEND"},     {30, "WEND without WHILE"},
    {50, "FIELD overflow"},         {51, "Internal error"},
    {52, "Bad file number"},        {53, "File not found"},
    {54, "Bad file mode"},          {55, "File already open"},
    {57, "Device I/O Error"},       {58, "File already exists"},
    {61, "Disk full"},              {62, "Input past end"},
    {63, "Bad record number"},      {64, "Bad file name"},
    {66, "Direct statement in file"}, {67, "Too many files"},
    {68, "Device Unavailable"},     {69, "Communication buffer overflow"},
    {70, "Permission Denied"},      {71, "Disk not Ready"},
    {72, "Disk media error"},       {73, "Advanced Feature"},
    {74, "Rename across disks"},    {75, "Path/File Access Error"},
    {76, "Path not found"},
};


// A constant written as digits only (the text of a skipped token).
bool IsDigits(const char* text) {
  if (*text == '\0') return false;
  for (const char* c = text; *c != '\0'; ++c)
    if (*c < '0' || *c > '9') return false;
  return true;
}

}  // namespace

const char* ErrorMessageOf(long code) {
  for (const ErrorMessage& message : kErrorMessages)
    if (message.code == code) return message.text;
  return "Unprintable error";
}

long ErrorCodeOf(const char* message) {
  for (const ErrorMessage& known : kErrorMessages)
    if (std::string(known.text) == message) return known.code;
  return 0;
}

bool WriteErrorStatement(const char* number, int tokens) {
  if (!Extend().on || tokens != 1 || !IsDigits(number)) return false;
  long code = std::strtol(number, nullptr, 10);
  // ERROR takes 1 to 255; any other number is an error of its own.
  if (RaisesTrappedErrors()) {
    RaiseError(std::to_string(code >= 1 && code <= 255 ? code : 5));
    return true;
  }
  WriteRunError(code >= 1 && code <= 255 ? ErrorMessageOf(code) : "Illegal function call");
  return true;
}

bool WriteErrorTrapOff(const char* line) {
  if (!Extend().on || std::string(line).find_first_not_of('0') != std::string::npos) return false;
  if (WriteTrappedErrorTrapOff()) return true;
  WriteText("* ON ERROR GOTO 0: an error stops the program, as it does here anyway\n");
  return true;
}

}  // namespace pass1
