/*
 * Sorts statement records into forms by the kinds and texts of their tokens, changing none of
 * them. The narrower tests build on the wider ones, and reading past a record's last slot gives an
 * end of line.
 */
#include "converter/pass2/statement_record.h"

namespace gwt2 {

// The static string keeps the returned reference valid when `i` is past the last slot.
const std::string& StatementRecord::TextAt(size_t i) const {
  static const std::string kEndOfLine = "EOL";
  return i < slots.size() ? slots[i].text : kEndOfLine;
}

// Starting at 1 leaves out an assignment's own target; without a match `where` stays untouched.
bool StatementRecord::HoldsAfterFirst(const std::string& text, size_t* where) const {
  for (size_t i = 1; i < slots.size(); ++i) {
    if (slots[i].text == text) {
      if (where != nullptr) *where = i;
      return true;
    }
  }
  return false;
}

// The label test must come first: it ensures that slot 0 exists.
bool IsWhileLabelRecord(const StatementRecord& record) {
  return IsLabelRecord(record) && record.slots[0].text[0] == 'W';
}

bool IsPlainMessageRecord(const StatementRecord& record) {
  return record.Size() >= 2 && record.KindAt(0) == TokenKind::Name &&
         (record.KindAt(1) == TokenKind::Name || record.KindAt(1) == TokenKind::Keyword);
}

// The exact size keeps out longer expressions, such as the five tokens of T = A + B.
bool IsCopyRecord(const StatementRecord& record) {
  return record.Size() == 3 && record.KindAt(0) == TokenKind::Temporary &&
         record.KindAt(1) == TokenKind::Equals && IsValueKind(record.KindAt(2));
}

bool IsConstantAssignment(const StatementRecord& record) {
  return record.Size() == 3 && record.KindAt(0) == TokenKind::Temporary &&
         record.KindAt(1) == TokenKind::Equals && record.KindAt(2) == TokenKind::Constant;
}

// Compares the spelling, not the value, so 1.0 and &H1 do not count.
bool IsTruthAssignment(const StatementRecord& record) {
  return IsConstantAssignment(record) && (record.TextAt(2) == "1" || record.TextAt(2) == "0");
}

bool StartsWithWhileLabel(const LineGroup& group) {
  return !group.records.empty() && IsWhileLabelRecord(group.records.front());
}

size_t CountIfRecords(const LineGroup& group) {
  size_t count = 0;
  for (const StatementRecord& record : group.records)
    if (record.BeginsWith(TokenKind::If)) ++count;
  return count;
}

}  // namespace gwt2
