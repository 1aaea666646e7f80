// Random-access files as GW-BASIC keeps them: OPEN "R" (or FOR RANDOM) with
// a record length, FIELD, LSET and RSET, GET and PUT of records, and the
// record conversions MKI$/CVI and MKS$/CVS.
//
// A TAVO string ends at its zero byte, and records hold zero bytes (MKI$ 0
// is two of them), so the record of each TAVO file lives in an INT array,
// one element per byte: TAVO_RB, TAVO_RM bytes for each of the files 1 to
// 3 (TAVO_RM is the largest record length of the program). PUT and GET
// move it byte by byte through PRINT# and INPUT# ... BYTE. A FIELD variable
// stays a TAVO string: after FIELD, LSET, RSET and GET it is set to the text
// of its bytes (up to a zero byte). Its place in the record is known while
// translating (from the FIELD statement before it in the file), so LSET,
// RSET, CVI and CVS of it work on the buffer itself.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/pass1/output.h"
#include "converter/pass1/temporaries.h"

namespace pass1 {

namespace {

constexpr int kRecordFiles = 3;            // TAVO's file numbers
constexpr int kDefaultRecordLength = 128;  // GW-BASIC's without LEN
constexpr int kLargestRecordLength = 10922;  // three buffers within INT subscripts

RandomFileState& Records() { return Extend().records; }

// A file number 1 to 3 from its text, or 0.
int RecordFileNumber(const char* text) {
  char* end = nullptr;
  long number = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || number < 1 || number > kRecordFiles) return 0;
  return static_cast<int>(number);
}

const RecordField* FindField(const char* name) {
  const std::vector<RecordField>& fields = Records().fields;
  for (auto field = fields.rbegin(); field != fields.rend(); ++field)
    if (field->name == name) return &*field;
  return nullptr;
}

void SelectField(const RecordField& field, int offset) {
  WriteFormat("TAVO_RF = %d\n", field.file);
  WriteFormat("TAVO_RO = %d\n", offset);
  WriteFormat("TAVO_RW = %d\n", field.width);
}

// The FIELD variable set to the text of its bytes.
void RefreshField(const RecordField& field) {
  SelectField(field, field.offset);
  CallHelper(Helper::RecordText);
  WriteFormat("%s = TAVO_S$\n", field.name.c_str());
}

// The bytes a conversion takes: 2 for MKI$/CVI, 4 for MKS$/CVS, 0 for
// another keyword.
int ConversionBytes(const char* keyword) {
  std::string word(keyword);
  if (word == "MKI$" || word == "CVI") return 2;
  if (word == "MKS$" || word == "CVS") return 4;
  return 0;
}

}  // namespace

void NoteRecordLength(const Pass1Value& length) {
  Records().lengthGiven = true;
  Records().lengthText = length.constant;
  ReleaseResult(length.text, length.type);
}

std::string RecordFileName(const char* file) {
  WriteFormat("TAVO_RD$ = %s\n", file);
  return "TAVO_RD$";
}

void WriteRecordOpen(bool random, char fileCharacter) {
  RandomFileState& records = Records();
  const bool lengthGiven = records.lengthGiven;
  const std::string lengthText = records.lengthText;
  records.lengthGiven = false;
  records.lengthText.clear();
  const int number = fileCharacter >= '1' && fileCharacter <= '3' ? fileCharacter - '0' : 0;
  if (!random || number == 0) {
    if (lengthGiven) WriteText("* OPEN statement 'LEN' parameter not supported\n");
    return;
  }
  int length = kDefaultRecordLength;
  if (lengthGiven) {
    char* end = nullptr;
    long value = std::strtol(lengthText.c_str(), &end, 10);
    if (lengthText.empty() || *end != '\0' || value < 1 || value > kLargestRecordLength) {
      WriteText("*** OPEN statement 'LEN' parameter not supported\n");
      return;
    }
    length = static_cast<int>(value);
  }
  records.used = true;
  records.recordLength[number] = length;
  records.largest = std::max(records.largest, length);
  // GW-BASIC makes the file when there is none; TAVO's "R" needs one.
  WriteText("IF ERROR <> 0 THEN\n");
  WriteFormat("OPEN \"O\",%c,TAVO_RD$\n", fileCharacter);
  WriteFormat("CLOSE %c\n", fileCharacter);
  WriteFormat("OPEN \"R\",%c,TAVO_RD$\n", fileCharacter);
  WriteText("ENDIF\n");
  WriteFormat("TAVO_RZ(%d) = %d\n", number, length);
  WriteFormat("TAVO_RN@(%d) = 0\n", number);
}

bool BeginField(const Pass1Value& fileNumber) {
  int number = RecordFileNumber(fileNumber.text);
  if (number == 0) return false;
  Records().used = true;
  Records().fieldFile = number;
  Records().fieldOffset = 0;
  return true;
}

bool AddField(const Pass1Value& width, const Pass1Value& variable) {
  RandomFileState& records = Records();
  char* end = nullptr;
  long bytes = std::strtol(width.text, &end, 10);
  if (end == width.text || *end != '\0' || bytes < 0 || records.fieldFile == 0) return false;
  const int limit = records.recordLength[records.fieldFile];
  if (records.fieldOffset + bytes > (limit > 0 ? limit : kLargestRecordLength)) return false;
  RecordField field{records.fieldFile, variable.text, records.fieldOffset, static_cast<int>(bytes)};
  records.fieldOffset += field.width;
  records.largest = std::max(records.largest, records.fieldOffset);
  records.fields.push_back(field);
  RefreshField(field);
  return true;
}

bool WriteFieldSet(const Pass1Value& variable, const Pass1Value& value, bool right) {
  const RecordField* field = FindField(variable.text);
  if (field == nullptr || value.type != ValueType::String) return false;
  WriteFormat("TAVO_S$ = %s\n", value.text);
  ReleaseResult(value.text, value.type);
  SelectField(*field, field->offset);
  WriteFormat("TAVO_RJ = %d\n", right ? 1 : 0);
  CallHelper(Helper::RecordSet);
  RefreshField(*field);
  return true;
}

bool WriteFieldNumber(const Pass1Value& variable, const Pass1Value& conversion, const Pass1Value& value,
                      bool right) {
  const RecordField* field = FindField(variable.text);
  const int bytes = ConversionBytes(conversion.text);
  if (field == nullptr || bytes == 0 || field->width < bytes || value.type != ValueType::Numeric) return false;
  // The field in blanks, then the number's bytes at its front or its end.
  WriteText("TAVO_S$ = \"\"\n");
  SelectField(*field, field->offset);
  WriteText("TAVO_RJ = 0\n");
  CallHelper(Helper::RecordSet);
  if (right) WriteFormat("TAVO_RO = %d\n", field->offset + field->width - bytes);
  WriteFormat("TAVO_X@ = %s\n", value.text);
  ReleaseResult(value.text, value.type);
  CallHelper(bytes == 2 ? Helper::RecordMki : Helper::RecordMks);
  RefreshField(*field);
  return true;
}

bool ReadFieldNumber(Pass1Value& result, const Pass1Value& conversion, const Pass1Value& variable) {
  const RecordField* field = FindField(variable.text);
  const int bytes = ConversionBytes(conversion.text);
  if (field == nullptr || bytes == 0 || field->width < bytes) return false;
  SelectField(*field, field->offset);
  CallHelper(bytes == 2 ? Helper::RecordCvi : Helper::RecordCvs);
  const char* number = AllocateNumericTemporary();
  // "+ 0": the helper's result is no copy that pass 2 would fold away.
  WriteFormat("%s = TAVO_Y@ + 0\n", number);
  MakeResult(result, number, ValueType::Numeric);
  return true;
}

bool WriteRecordTransfer(bool get, const Pass1Value& fileNumber, const Pass1Value* record, const char* line) {
  const int number = RecordFileNumber(fileNumber.text);
  if (number == 0 || (record != nullptr && record->type != ValueType::Numeric)) return false;
  Records().used = true;
  WriteFormat("TAVO_RF = %d\n", number);
  WriteFormat("TAVO_RL$ = \"Bad record number in %s\"\n", line);
  if (record != nullptr) {
    WriteFormat("TAVO_RR@ = %s\n", record->text);
    CheckRecordNumber();
    ReleaseResult(record->text, record->type);
    WriteText("TAVO_RA = 1\n");
  } else {
    WriteText("TAVO_RA = 0\n");
  }
  CallHelper(get ? Helper::RecordGet : Helper::RecordPut);
  if (get)
    for (const RecordField& field : Records().fields)
      if (field.file == number) RefreshField(field);
  return true;
}

std::string RecordBufferDimLines() {
  const RandomFileState& records = Records();
  if (!records.used) return "";
  const int bytes = std::max(records.largest, 1);
  return "DIM TAVO_RB(" + std::to_string(bytes * kRecordFiles - 1) + ")\nDIM TAVO_RZ(" +
         std::to_string(kRecordFiles) + ")\nDIM TAVO_RN@(" + std::to_string(kRecordFiles) + ")\n";
}

std::string RecordBufferStartLines() {
  const RandomFileState& records = Records();
  if (!records.used) return "";
  return "TAVO_RM = " + std::to_string(std::max(records.largest, 1)) + "\n";
}

}  // namespace pass1
