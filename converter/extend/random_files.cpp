// Random-access files as GW-BASIC keeps them: OPEN "R" (or FOR RANDOM) with
// a record length, FIELD, LSET and RSET, GET and PUT of records, and the
// record conversions MKI$/CVI, MKS$/CVS and MKD$/CVD.
//
// A TAVO string ends at its zero byte, and records hold zero bytes (MKI$ 0
// is two of them), so the record of each TAVO file lives in an INT array,
// one element per byte: TAVO_RB, TAVO_RM bytes for each of the files 1 to
// 3 (TAVO_RM is the largest record length of the program). PUT and GET
// move it byte by byte through PRINT# and INPUT# ... BYTE. A FIELD variable
// stays a TAVO string: after FIELD, LSET, RSET and GET it is set to the text
// of its bytes (up to a zero byte). Its place in the record is known while
// translating (from the FIELD statement before it in the file), so LSET,
// RSET, CVI, CVS and CVD of it work on the buffer itself.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// True when a FIELD statement anywhere in the program names the variable.
bool NamedByField(const char* name) {
  const std::vector<std::string>& names = Records().fieldNames;
  return std::find(names.begin(), names.end(), UpperCase(name)) != names.end();
}

const RecordField* FindField(const char* name) {
  const std::vector<RecordField>& fields = Records().fields;
  for (auto field = fields.rbegin(); field != fields.rend(); ++field)
    if (field->name == name) return &*field;
  return nullptr;
}

// The file of a field: its number, or the cell its FIELD kept it in.
std::string FileOperand(const RecordField& field) {
  return field.fileCell.empty() ? std::to_string(field.file) : field.fileCell;
}

void SelectField(const RecordField& field, int offset) {
  WriteFormat("TAVO_RF = %s\n", FileOperand(field).c_str());
  WriteFormat("TAVO_RO = %d\n", offset);
  WriteFormat("TAVO_RW = %d\n", field.width);
}

// The FIELD variable set to the text of its bytes.
void RefreshField(const RecordField& field) {
  SelectField(field, field.offset);
  CallHelper(Helper::RecordText);
  WriteFormat("%s = TAVO_S$\n", field.name.c_str());
}

// The bytes a conversion takes: 2 for MKI$/CVI, 4 for MKS$/CVS, 8 for
// MKD$/CVD, 0 for another keyword.
int ConversionBytes(const char* keyword) {
  std::string word(keyword);
  for (char& c : word)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (word == "MKI$" || word == "CVI") return 2;
  if (word == "MKS$" || word == "CVS") return 4;
  if (word == "MKD$" || word == "CVD") return 8;
  return 0;
}

// The work elements after the three record buffers (CVD's, and a number's
// bytes before they go to a field shorter than them); the helpers reach
// them as the buffer of a fourth file.
constexpr int kWorkBytes = 10;
constexpr int kWorkFile = kRecordFiles + 1;

// After a GET of the file `file` (a number, or the cell that holds it when
// `number` is 0): the FIELD variables of that file set to their bytes.
void RefreshFieldsOf(const std::string& file, int number) {
  for (const RecordField& field : Records().fields) {
    if (field.fileCell.empty() && number != 0) {
      if (field.file == number) RefreshField(field);
      continue;
    }
    // TAVO's IF takes a variable on its left.
    if (number == 0)
      WriteFormat("IF %s = %s THEN\n", file.c_str(), FileOperand(field).c_str());
    else
      WriteFormat("IF %s = %s THEN\n", FileOperand(field).c_str(), file.c_str());
    RefreshField(field);
    WriteText("ENDIF\n");
  }
}

// True for the text of a whole number (a LEN written as a constant).
bool IsWholeNumber(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos && text.size() <= 9;
}

}  // namespace

void NoteRecordLength(const Pass1Value& length) {
  Records().lengthGiven = true;
  Records().lengthText = IsWholeNumber(length.constant) ? length.constant : "";
  // A length that is no constant is kept for the OPEN's setup.
  if (Records().lengthText.empty() && length.type == ValueType::Numeric)
    WriteFormat("TAVO_RQ@ = %s\n", length.text);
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
  // A file number in a variable: the lines are written once per TAVO file,
  // so every file gets this record length.
  const bool anyNumber = fileCharacter == kVariableFileMarker;
  if (!random || (number == 0 && !anyNumber)) {
    if (lengthGiven) WriteText("* OPEN statement 'LEN' parameter not supported\n");
    return;
  }
  int length = kDefaultRecordLength;
  // A LEN that is no constant is known at run time only: GW-BASIC takes 1
  // to 128 (its record buffers' size without /S), and every FIELD of the
  // file checks its end against it.
  const bool variableLength = lengthGiven && lengthText.empty();
  if (lengthGiven && !variableLength) {
    char* end = nullptr;
    long value = std::strtol(lengthText.c_str(), &end, 10);
    if (*end != '\0' || value < 1 || value > kLargestRecordLength) {
      WriteText("*** OPEN statement 'LEN' parameter not supported\n");
      return;
    }
    length = static_cast<int>(value);
  }
  records.used = true;
  for (int file = 1; file <= kRecordFiles; ++file) {
    if (file != number && !anyNumber) continue;
    records.variableLength[file] = variableLength;
    records.recordLength[file] = length;
  }
  records.largest = std::max(records.largest, length);
  // GW-BASIC makes the file when there is none (DOS error 2); TAVO's "R"
  // needs one. Any other failure (a number already open, a folder that is
  // not there) stays for the OPEN's check.
  WriteText("IF ERROR = 2 THEN\n");
  WriteFormat("OPEN \"O\",%c,TAVO_RD$\n", fileCharacter);
  WriteFormat("CLOSE %c\n", fileCharacter);
  WriteFormat("OPEN \"R\",%c,TAVO_RD$\n", fileCharacter);
  WriteText("ENDIF\n");
  if (variableLength) {
    WriteFormat("TAVO_X@ = TAVO_RQ@ + 0.5\n");
    CallHelper(Helper::Fix);
    WriteText("IF TAVO_Y@ < 1 THEN\n");
    WriteRunError("Illegal function call");
    WriteText("ENDIF\n");
    WriteFormat("IF TAVO_Y@ > %d THEN\n", kDefaultRecordLength);
    WriteRunError("Illegal function call");
    WriteText("ENDIF\n");
    WriteFormat("TAVO_RZ(%c) = TAVO_Y@\n", fileCharacter);
  } else {
    WriteFormat("TAVO_RZ(%c) = %d\n", fileCharacter, length);
  }
  WriteFormat("TAVO_RN@(%c) = 0\n", fileCharacter);
}

bool BeginField(const Pass1Value& fileNumber) {
  int number = RecordFileNumber(fileNumber.text);
  if (number == 0) return false;
  Records().used = true;
  Records().fieldFile = number;
  Records().fieldCell.clear();
  Records().fieldOffset = 0;
  return true;
}

bool BeginFieldVariable(const Pass1Value& fileNumber, const char* line) {
  if (!Extend().on || fileNumber.type != ValueType::Numeric) return false;
  RandomFileState& records = Records();
  WriteBadFileNumberCheck(fileNumber.text, kRecordFiles, line);
  records.used = true;
  records.fieldFile = 0;
  records.fieldCell = "TAVO_RY" + std::to_string(++records.fieldCells);
  records.fieldOffset = 0;
  WriteFormat("%s = %s\n", records.fieldCell.c_str(), fileNumber.text);
  return true;
}

bool AddField(const Pass1Value& width, const Pass1Value& variable) {
  RandomFileState& records = Records();
  char* end = nullptr;
  long bytes = std::strtol(width.text, &end, 10);
  const bool cell = !records.fieldCell.empty();
  if (end == width.text || *end != '\0' || bytes < 0 || (records.fieldFile == 0 && !cell)) return false;
  // A FIELD # with a variable may name any file: the largest record length.
  int limit = records.recordLength[records.fieldFile];
  if (cell)
    for (int file = 1; file <= kRecordFiles; ++file) limit = std::max(limit, records.recordLength[file]);
  if (records.fieldOffset + bytes > (limit > 0 ? limit : kLargestRecordLength)) return false;
  RecordField field{records.fieldFile, variable.text, records.fieldOffset, static_cast<int>(bytes),
                    records.fieldCell};
  records.fieldOffset += field.width;
  if (cell) {
    // GW-BASIC's "Field overflow" for fields beyond the file's record.
    WriteFormat("TAVO_RI = TAVO_RZ(%s)\n", records.fieldCell.c_str());
    WriteFormat("IF TAVO_RI < %d THEN\n", records.fieldOffset);
    WriteRunError("Field overflow");
    WriteText("ENDIF\n");
  } else if (records.variableLength[field.file]) {
    // GW-BASIC's "Field overflow" for fields beyond the record.
    WriteFormat("TAVO_RI = TAVO_RZ(%d)\n", field.file);
    WriteFormat("IF TAVO_RI < %d THEN\n", records.fieldOffset);
    WriteRunError("Field overflow");
    WriteText("ENDIF\n");
  }
  records.largest = std::max(records.largest, records.fieldOffset);
  records.fields.push_back(field);
  RefreshField(field);
  return true;
}

bool WriteFieldSet(const Pass1Value& variable, const Pass1Value& value, bool right) {
  const RecordField* field = FindField(variable.text);
  if (value.type != ValueType::String) return false;
  if (field == nullptr) {
    // A string no FIELD of the program names: LSET and RSET keep its
    // length, as GW-BASIC's do.
    if (NamedByField(variable.text)) return false;
    WriteFormat("TAVO_S$ = %s\n", value.text);
    ReleaseResult(value.text, value.type);
    WriteFormat("TAVO_T$ = %s\n", variable.text);
    WriteFormat("TAVO_RJ = %d\n", right ? 1 : 0);
    CallHelper(Helper::TextSet);
    WriteFormat("%s = TAVO_S$ + \"\"\n", variable.text);
    return true;
  }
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
  if (field == nullptr || bytes == 0 || value.type != ValueType::Numeric) return false;
  if (field->width < bytes) {
    // The number's first bytes, as many as the field holds (GW-BASIC cuts
    // a longer text): its bytes in the work elements, then copied.
    Records().work = true;
    WriteFormat("TAVO_RF = %d\n", kWorkFile);
    WriteText("TAVO_RO = 0\n");
    WriteFormat("TAVO_X@ = %s\n", value.text);
    ReleaseResult(value.text, value.type);
    CallHelper(bytes == 2 ? Helper::RecordMki : bytes == 4 ? Helper::RecordMks : Helper::RecordMkd);
    SelectField(*field, field->offset);
    CallHelper(Helper::RecordPart);
    RefreshField(*field);
    return true;
  }
  // The field in blanks, then the number's bytes at its front or its end.
  WriteText("TAVO_S$ = \"\"\n");
  SelectField(*field, field->offset);
  WriteText("TAVO_RJ = 0\n");
  CallHelper(Helper::RecordSet);
  if (right) WriteFormat("TAVO_RO = %d\n", field->offset + field->width - bytes);
  WriteFormat("TAVO_X@ = %s\n", value.text);
  ReleaseResult(value.text, value.type);
  if (bytes == 8) Records().work = true;
  CallHelper(bytes == 2 ? Helper::RecordMki : bytes == 4 ? Helper::RecordMks : Helper::RecordMkd);
  RefreshField(*field);
  return true;
}

void CollectFieldNumber(const Pass1Value& conversion, const Pass1Value& value, bool first) {
  if (first) Records().pieces.clear();
  Records().pieces.emplace_back(conversion, value);
}

bool WriteFieldNumbers(const Pass1Value& variable, bool right) {
  const std::vector<std::pair<Pass1Value, Pass1Value>> pieces = Records().pieces;
  Records().pieces.clear();
  if (pieces.size() == 1) return WriteFieldNumber(variable, pieces[0].first, pieces[0].second, right);
  const RecordField* field = FindField(variable.text);
  if (field == nullptr || pieces.empty()) return false;
  int total = 0;
  for (const auto& piece : pieces) {
    const int bytes = ConversionBytes(piece.first.text);
    if (bytes == 0 || piece.second.type != ValueType::Numeric) return false;
    total += bytes;
  }
  // The field in blanks, then the numbers' bytes one after the other, from
  // its front (LSET, or a text as long as the field or longer) or so that
  // they end with it (RSET); bytes beyond the field are cut.
  WriteText("TAVO_S$ = \"\"\n");
  SelectField(*field, field->offset);
  WriteText("TAVO_RJ = 0\n");
  CallHelper(Helper::RecordSet);
  const int end = field->offset + field->width;
  int at = right && total < field->width ? end - total : field->offset;
  for (const auto& piece : pieces) {
    const int bytes = ConversionBytes(piece.first.text);
    const Helper helper = bytes == 2 ? Helper::RecordMki : bytes == 4 ? Helper::RecordMks : Helper::RecordMkd;
    if (bytes == 8) Records().work = true;
    if (at + bytes <= end) {
      SelectField(*field, at);
      WriteFormat("TAVO_X@ = %s\n", piece.second.text);
      CallHelper(helper);
    } else if (at < end) {
      Records().work = true;
      WriteFormat("TAVO_RF = %d\n", kWorkFile);
      WriteText("TAVO_RO = 0\n");
      WriteFormat("TAVO_X@ = %s\n", piece.second.text);
      CallHelper(helper);
      SelectField(*field, at);
      WriteFormat("TAVO_RW = %d\n", end - at);
      CallHelper(Helper::RecordPart);
    }
    ReleaseResult(piece.second.text, piece.second.type);
    at += bytes;
  }
  RefreshField(*field);
  return true;
}

bool ReadFieldNumber(Pass1Value& result, const Pass1Value& conversion, const Pass1Value& variable) {
  const RecordField* field = FindField(variable.text);
  const int bytes = ConversionBytes(conversion.text);
  if (field == nullptr || bytes == 0) return false;
  if (field->width < bytes) {
    // GW-BASIC's CVI, CVS and CVD take no shorter text.
    WriteRunError("Illegal function call");
    const char* zero = AllocateNumericTemporary();
    WriteFormat("%s = 0\n", zero);
    MakeResult(result, zero, ValueType::Numeric);
    return true;
  }
  SelectField(*field, field->offset);
  if (bytes == 8) Records().work = true;
  CallHelper(bytes == 2 ? Helper::RecordCvi : bytes == 4 ? Helper::RecordCvs : Helper::RecordCvd);
  const char* number = AllocateNumericTemporary();
  // "+ 0": the helper's result is no copy that pass 2 would fold away.
  WriteFormat("%s = TAVO_Y@ + 0\n", number);
  MakeResult(result, number, ValueType::Numeric);
  result.isDouble = bytes == 8;  // CVD's value prints with a double's digits
  return true;
}

bool ReadFieldSliceNumber(Pass1Value& result, const Pass1Value& conversion, const Pass1Value& variable,
                          const Pass1Value& start, const Pass1Value* length) {
  const RecordField* field = FindField(variable.text);
  const int bytes = ConversionBytes(conversion.text);
  if (field == nullptr || bytes == 0 || start.type != ValueType::Numeric ||
      (length != nullptr && length->type != ValueType::Numeric))
    return false;
  // The part's first byte (MID$ rounds its numbers) and its length: what is
  // left of the field from there, or less when a length is given.
  WriteFormat("TAVO_X@ = %s + 0.5\n", start.text);
  ReleaseResult(start.text, start.type);
  CallHelper(Helper::Fix);
  WriteText("TAVO_RV@ = TAVO_Y@\n");
  WriteFormat("TAVO_RU@ = %d - TAVO_RV@\n", field->width + 1);
  if (length != nullptr) {
    WriteFormat("TAVO_X@ = %s + 0.5\n", length->text);
    ReleaseResult(length->text, length->type);
    CallHelper(Helper::Fix);
    WriteText("IF TAVO_Y@ < TAVO_RU@ THEN\nTAVO_RU@ = TAVO_Y@\nENDIF\n");
  }
  WriteText("IF TAVO_RV@ < 1 THEN\n");
  WriteRunError("Illegal function call");
  WriteText("ENDIF\n");
  WriteFormat("IF TAVO_RU@ < %d THEN\n", bytes);
  WriteRunError("Illegal function call");
  WriteText("ENDIF\n");
  WriteFormat("TAVO_RF = %s\n", FileOperand(*field).c_str());
  WriteText("TAVO_RO = TAVO_RV@\n");
  if (field->offset == 0)
    WriteText("TAVO_RO = TAVO_RO - 1\n");
  else
    WriteFormat("TAVO_RO = TAVO_RO + %d\n", field->offset - 1);
  if (bytes == 8) Records().work = true;
  CallHelper(bytes == 2 ? Helper::RecordCvi : bytes == 4 ? Helper::RecordCvs : Helper::RecordCvd);
  const char* number = AllocateNumericTemporary();
  WriteFormat("%s = TAVO_Y@ + 0\n", number);
  MakeResult(result, number, ValueType::Numeric);
  result.isDouble = bytes == 8;
  return true;
}

namespace {

// GET or PUT of the record file in TAVO_RF: the record number, when one
// is given (TAVO_RR@, TAVO_RA = 1), and the helper's call.
void WriteRecordCall(bool get, const Pass1Value* record, const char* line) {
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
}

}  // namespace

bool WriteRecordTransfer(bool get, const Pass1Value& fileNumber, const Pass1Value* record, const char* line) {
  const int number = RecordFileNumber(fileNumber.text);
  if (number == 0 || (record != nullptr && record->type != ValueType::Numeric)) return false;
  Records().used = true;
  WriteFormat("TAVO_RF = %d\n", number);
  WriteRecordCall(get, record, line);
  if (get) RefreshFieldsOf(std::to_string(number), number);
  return true;
}

bool WriteRecordTransferVariable(bool get, const Pass1Value& fileNumber, const Pass1Value* record,
                                 const char* line) {
  if (!Extend().on || fileNumber.type != ValueType::Numeric || (record != nullptr && record->type != ValueType::Numeric))
    return false;
  Records().used = true;
  WriteBadFileNumberCheck(fileNumber.text, kRecordFiles, line);
  WriteFormat("TAVO_RF = %s\n", fileNumber.text);
  WriteRecordCall(get, record, line);
  if (get) {
    WriteText("TAVO_RT = TAVO_RF\n");
    RefreshFieldsOf("TAVO_RT", 0);
  }
  return true;
}

std::string RecordBufferDimLines() {
  const RandomFileState& records = Records();
  if (!records.used) return "";
  const int bytes = std::max(records.largest, 1);
  const int work = records.work ? kWorkBytes : 0;
  return "DIM TAVO_RB(" + std::to_string(bytes * kRecordFiles + work - 1) + ")\nDIM TAVO_RZ(" +
         std::to_string(kRecordFiles) + ")\nDIM TAVO_RN@(" + std::to_string(kRecordFiles) + ")\n";
}

std::string RecordBufferStartLines() {
  const RandomFileState& records = Records();
  if (!records.used) return "";
  return "TAVO_RM = " + std::to_string(std::max(records.largest, 1)) + "\n";
}

}  // namespace pass1
