#include "converter/pass2/folding.h"

#include "host/file_names.h"

namespace gwt2 {

namespace {

// Where the value of a temporary copied in record `copy` is read next.
struct NextRead {
  bool found = false;
  size_t record = 0;
  size_t slot = 0;
};

// The first later record that reads `temporary` (holds it after its first
// token). A record that assigns the temporary before any read ends the
// search: the copied value is dead there and nothing reads it.
NextRead FindNextRead(const LineGroup& group, size_t copy, const std::string& temporary) {
  NextRead read;
  for (size_t i = copy + 1; i < group.records.size(); ++i) {
    const StatementRecord& record = group.records[i];
    if (record.HoldsAfterFirst(temporary, &read.slot)) {
      read.found = true;
      read.record = i;
      return read;
    }
    if (record.TextAt(0) == temporary && record.KindAt(1) == TokenKind::Equals) return read;
  }
  return read;
}

// True when slot `slot` of `record` is an array subscript: name ( slot.
bool IsSubscriptSlot(const StatementRecord& record, size_t slot) {
  return slot >= 2 && record.KindAt(slot - 1) == TokenKind::LeftParen &&
         record.KindAt(slot - 2) == TokenKind::Name;
}

// A TAVO subscript must be an integer: a constant of decimal digits or a
// name without the decimal, string or other type character.
bool IsIntegerOperand(const Slot& value) {
  const std::string& text = value.text;
  if (text.empty()) return false;
  if (value.kind == TokenKind::Constant) {
    for (char c : text)
      if (c < '0' || c > '9') return false;
    return true;
  }
  char last = text.back();
  return value.kind == TokenKind::Name &&
         ((last >= 'A' && last <= 'Z') || (last >= 'a' && last <= 'z') || (last >= '0' && last <= '9') ||
          last == '_');
}

// The type character of a TAVO name or constant as the compiler reads it:
// '@' decimal (a name with "@", a constant with "." or "@"), '&' long, '$'
// string, else ' ' integer.
char TypeOf(const Slot& value) {
  const std::string& text = value.text;
  if (text.empty()) return ' ';
  if (value.kind == TokenKind::Constant) {
    if (text[0] == '"') return '$';
    if (text.find('.') != std::string::npos || text.back() == '@') return '@';
    return text.back() == '&' ? '&' : ' ';
  }
  char last = text.back();
  return last == '@' || last == '&' || last == '$' ? last : ' ';
}

// The limit of FOR v = a TO limit must have the loop variable's type: a
// decimal loop takes only a decimal limit, so the integer constant 10 must
// not replace the decimal temporary that holds it.
bool FitsForLimit(const StatementRecord& user, size_t slot, const Slot& value) {
  if (!user.BeginsWith(TokenKind::For) || slot != 5 || user.Size() != 6) return true;
  return TypeOf(value) == TypeOf(user.slots[1]);
}

bool IsOperandKind(TokenKind kind) { return IsValueKind(kind) || kind == TokenKind::Temporary; }

bool IsThen(const StatementRecord& record, size_t i) {
  return record.KindAt(i) == TokenKind::Keyword && host::EqualsIgnoringCase(record.TextAt(i), "THEN");
}

// One pass of copy folding; true when it changed the group.
enum class FoldStep { Changed, Unchanged, Stop };

FoldStep FoldOneCopy(LineGroup& group, bool ifFlag) {
  auto& records = group.records;
  for (size_t i = 0; i < records.size(); ++i) {
    const StatementRecord& copy = records[i];
    if (!IsCopyRecord(copy)) continue;
    if (ifFlag && (copy.TextAt(2) == "1" || copy.TextAt(2) == "0")) continue;
    NextRead read = FindNextRead(group, i, copy.TextAt(0));
    if (!read.found || records[read.record].BeginsWith(TokenKind::If)) return FoldStep::Stop;
    StatementRecord& user = records[read.record];
    // A decimal value in a subscript would have to become an integer name,
    // which is another variable; the copy stays, and subscript renaming
    // turns the temporary into an integer that receives the value.
    if (IsSubscriptSlot(user, read.slot) && !IsIntegerOperand(copy.slots[2])) continue;
    if (!FitsForLimit(user, read.slot, copy.slots[2])) continue;
    user.slots[read.slot].text = copy.slots[2].text;
    user.slots[read.slot].kind = copy.slots[2].kind;
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
    return FoldStep::Changed;
  }
  return FoldStep::Unchanged;
}

}  // namespace

void FoldCopies(LineGroup& group, bool ifFlag) {
  if (StartsWithWhileLabel(group)) return;
  while (FoldOneCopy(group, ifFlag) == FoldStep::Changed) {
  }
}

void FoldResult(LineGroup& group) {
  auto& records = group.records;
  if (records.size() < 2) return;
  const StatementRecord& last = records.back();
  if (last.Size() != 3 || last.KindAt(0) != TokenKind::Name || last.KindAt(1) != TokenKind::Equals ||
      last.KindAt(2) != TokenKind::Temporary)
    return;
  StatementRecord& computing = records[records.size() - 2];
  if (computing.Empty() || computing.TextAt(0) != last.TextAt(2)) return;
  computing.slots[0].text = last.slots[0].text;
  computing.slots[0].kind = TokenKind::Name;
  records.pop_back();
}

void FoldIfOperands(LineGroup& group) {
  if (StartsWithWhileLabel(group)) return;
  auto& records = group.records;
  for (size_t i = 1; i < records.size(); ++i) {
    if (!records[i].BeginsWith(TokenKind::If)) continue;
    // The right operand first (IF a op b THEN: b is the fourth token) ...
    const StatementRecord& right = records[i - 1];
    if (!IsCopyRecord(right) || records[i].Size() < 4 || records[i].TextAt(3) != right.TextAt(0)) continue;
    records[i].slots[3].text = right.slots[2].text;
    records[i].slots[3].kind = right.slots[2].kind;
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(i - 1));
    --i;
    // ... then the left one (the second token), from the copy before that.
    // A TAVO comparison has a variable on its left, so a constant stays in
    // its temporary there (IF 5 = A keeps TAVO0@ = 5, IF TAVO0@ = A@ THEN).
    if (i == 0) continue;
    const StatementRecord& left = records[i - 1];
    if (!IsCopyRecord(left) || records[i].TextAt(1) != left.TextAt(0)) continue;
    if (left.KindAt(2) == TokenKind::Constant) continue;
    records[i].slots[1].text = left.slots[2].text;
    records[i].slots[1].kind = left.slots[2].kind;
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(i - 1));
    --i;
  }
}

void CollapseComparisonBlock(LineGroup& group) {
  if (StartsWithWhileLabel(group) || CountIfRecords(group) != 2) return;
  auto& records = group.records;
  size_t first = 0;
  while (!records[first].BeginsWith(TokenKind::If)) ++first;
  if (first + 5 >= records.size()) return;
  const StatementRecord& test = records[first];
  const StatementRecord& setTrue = records[first + 1];
  const StatementRecord& otherwise = records[first + 2];
  const StatementRecord& setFalse = records[first + 3];
  const StatementRecord& end = records[first + 4];
  const StatementRecord& use = records[first + 5];
  const std::string& result = setTrue.TextAt(0);
  bool comparison = test.Size() == 5 && IsOperandKind(test.KindAt(1)) &&
                    (test.KindAt(2) == TokenKind::Equals || test.KindAt(2) == TokenKind::Relation) &&
                    IsOperandKind(test.KindAt(3)) && IsThen(test, 4);
  bool block = IsTruthAssignment(setTrue) && setTrue.TextAt(2) == "1" && otherwise.Size() == 1 &&
               otherwise.BeginsWith(TokenKind::Else) && IsTruthAssignment(setFalse) &&
               setFalse.TextAt(0) == result && setFalse.TextAt(2) == "0" && end.Size() == 1 &&
               end.BeginsWith(TokenKind::Endif);
  bool usesResult = use.Size() == 5 && use.BeginsWith(TokenKind::If) && use.TextAt(1) == result &&
                    use.KindAt(2) == TokenKind::Relation && use.TextAt(2) == "<>" &&
                    use.KindAt(3) == TokenKind::Constant && use.TextAt(3) == "0" && IsThen(use, 4);
  if (!comparison || !block || !usesResult) return;
  records.erase(records.begin() + static_cast<std::ptrdiff_t>(first + 1),
                records.begin() + static_cast<std::ptrdiff_t>(first + 6));
}

void MergePrintEnd(LineGroup& group) {
  auto& records = group.records;
  if (records.size() < 2) return;
  const StatementRecord& last = records.back();
  StatementRecord& before = records[records.size() - 2];
  bool lonePrint = last.Size() == 1 && last.BeginsWith(TokenKind::Print);
  bool loneLprint = last.Size() == 2 && last.BeginsWith(TokenKind::Lprint) && last.TextAt(1) == "\"\"";
  if (!lonePrint && !loneLprint) return;
  // The line end moves only onto an item of the same statement kind, so a
  // screen line end never turns into a printer one.
  if (!before.BeginsWith(last.slots[0].kind)) return;
  if (before.Size() < 3 || before.KindAt(2) != TokenKind::Semicolon) return;
  before.slots.resize(2);
  records.pop_back();
}

}  // namespace gwt2
