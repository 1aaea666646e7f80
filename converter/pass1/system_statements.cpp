#include "converter/pass1/system_statements.h"

#include <cstring>
#include <string>

#include "converter/extend/extend.h"
#include "converter/pass1/expressions.h"
#include "converter/pass1/output.h"
#include "converter/pass1/temporaries.h"

namespace pass1 {

namespace {

void Release(const Pass1Value& value) { ReleaseResult(value.text, value.type); }

bool IsNumber(const Pass1Value& value) { return value.type == ValueType::Numeric; }
bool IsText(const Pass1Value& value) { return value.type == ValueType::String; }

}  // namespace

void WriteBeep() {
  if (ExtendedTranslation())
    WriteExtendedBeep();
  else
    WriteText("BEEP\n");
}

bool WriteSound(const Pass1Value& frequency, const Pass1Value& duration) {
  if (!IsNumber(frequency) || !IsNumber(duration)) return false;
  if (ExtendedTranslation()) return WriteExtendedSound(frequency, duration);
  WriteFormat("SOUND %s,%s\n", frequency.text, duration.text);
  WriteText("* See TAVO.DOC for info on SOUND\n");
  Release(frequency);
  Release(duration);
  return true;
}

bool DropSoundParameter(const Pass1Value& parameter) {
  if (!IsNumber(parameter)) return false;
  Release(parameter);
  WriteText("* Only the 'freq' and 'duration' parameters of SOUND are supported\n");
  return true;
}

bool WritePair(const char* keyword, const Pass1Value& first, const Pass1Value& second) {
  if (!IsNumber(first) || !IsNumber(second)) return false;
  WriteFormat("%s %s,%s\n", keyword, first.text, second.text);
  Release(first);
  Release(second);
  return true;
}

bool WriteFileCommand(const char* keyword, const Pass1Value& path) {
  if (!IsText(path)) return false;
  WriteFormat("%s %s\n", keyword, path.text);
  CheckFileError();
  Release(path);
  return true;
}

bool WriteName(const Pass1Value& from, const Pass1Value& to) {
  if (!IsText(from) || !IsText(to)) return false;
  WriteFormat("NAME %s AS %s\n", from.text, to.text);
  CheckRenamedFile();
  Release(from);
  Release(to);
  return true;
}

void WriteRun(const Pass1Value& program) {
  WriteFormat("RUN %s\n", program.text);
  WriteText("* 'RUN' will only execute compiled programs\n");
  Release(program);
}

bool WriteShell(const Pass1Value& command) {
  if (!IsText(command)) return false;
  WriteFormat("CALL %s\n", command.text);
  WriteText("* See TAVO.DOC for information on CALL statement\n");
  Release(command);
  return true;
}

// The program name is the mapped name without its type character.
void WriteCall(const Pass1Value& name, bool hasArguments) {
  std::string program(name.text, std::strcspn(name.text, "%@$"));
  const char* s = AllocateStringTemporary();
  WriteFormat("%s = \"%s\"\n", s, program.c_str());
  if (hasArguments)
    WriteFormat("* CALL %s \"args\"\n", s);
  else
    WriteFormat("RUN %s \"\"\n", s);
  ReleaseStringTemporary(s);
}

bool WriteBload(const Pass1Value& file, const Pass1Value* offset) {
  if (!IsText(file) || (offset != nullptr && !IsNumber(*offset))) return false;
  if (offset == nullptr) {
    WriteFormat("* BLOAD %s,0?,0?\n", file.text);
  } else {
    WriteFormat("* BLOAD %s,%s,0?\n", file.text, offset->text);
    Release(*offset);
  }
  Release(file);
  return true;
}

bool WriteBsave(const Pass1Value& file, const Pass1Value& offset, const Pass1Value& length) {
  if (!IsText(file) || !IsNumber(offset) || !IsNumber(length)) return false;
  WriteFormat("BSAVE %s,%s,%s\n", file.text, offset.text, length.text);
  Release(file);
  Release(offset);
  Release(length);
  return true;
}

}  // namespace pass1
