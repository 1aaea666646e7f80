#include "converter/pass2/folding.h"

#include <unordered_map>
#include <vector>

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
// token), passing over the records in `folded`. A record that assigns the
// temporary before any read ends the search: the copied value is dead there
// and nothing reads it.
NextRead FindNextRead(const LineGroup& group, const std::vector<bool>& folded, size_t copy,
                      const std::string& temporary) {
  NextRead read;
  for (size_t i = copy + 1; i < group.records.size(); ++i) {
    if (folded[i]) continue;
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

// The folding of one copy: it moves into its reader, it stays (passed over),
// or folding ends for the group.
enum class CopyFold { Folded, PassedOver, Stop };

// Looks at the copy in record `i`; when it folds, its value goes into the
// record that reads it and the copy is marked in `folded`. `reader` gets
// the record that reads it.
CopyFold FoldCopy(LineGroup& group, std::vector<bool>& folded, size_t i, size_t& reader) {
  auto& records = group.records;
  const StatementRecord& copy = records[i];
  NextRead read = FindNextRead(group, folded, i, copy.TextAt(0));
  if (!read.found || records[read.record].BeginsWith(TokenKind::If)) return CopyFold::Stop;
  reader = read.record;
  StatementRecord& user = records[read.record];
  // A decimal value in a subscript would have to become an integer name,
  // which is another variable; the copy stays, and subscript renaming
  // turns the temporary into an integer that receives the value.
  if (IsSubscriptSlot(user, read.slot) && !IsIntegerOperand(copy.slots[2])) return CopyFold::PassedOver;
  if (!FitsForLimit(user, read.slot, copy.slots[2])) return CopyFold::PassedOver;
  user.slots[read.slot].text = copy.slots[2].text;
  user.slots[read.slot].kind = copy.slots[2].kind;
  folded[i] = true;
  return CopyFold::Folded;
}

}  // namespace

// The copies are folded first to last, each at most once: a fold changes
// only the record that reads the copy, which comes after it, so a copy
// passed over stays passed over unless its own reader changed; those are
// looked at again after every fold into their reader. Folded copies are
// removed at the end, so that record positions stay fixed meanwhile. This
// gives what folding the first foldable copy and starting again from the
// top gives, in time linear in the length of pass 1's chains.
void FoldCopies(LineGroup& group, bool ifFlag) {
  if (StartsWithWhileLabel(group)) return;
  auto& records = group.records;
  std::vector<bool> folded(records.size(), false);
  std::unordered_map<size_t, std::vector<size_t>> passedOver;  // by the record that reads them
  bool stop = false;
  for (size_t i = 0; i < records.size() && !stop; ++i) {
    const StatementRecord& copy = records[i];
    if (!IsCopyRecord(copy)) continue;
    if (ifFlag && (copy.TextAt(2) == "1" || copy.TextAt(2) == "0")) continue;
    size_t reader = 0;
    CopyFold fold = FoldCopy(group, folded, i, reader);
    if (fold == CopyFold::Stop) break;
    if (fold == CopyFold::PassedOver) {
      passedOver[reader].push_back(i);
      continue;
    }
    // The reader changed: the earlier copies it reads are looked at again,
    // first to last, as long as one of them folds.
    auto waiting = passedOver.find(reader);
    bool foldedOne = waiting != passedOver.end();
    while (foldedOne && !stop) {
      foldedOne = false;
      std::vector<size_t>& copies = waiting->second;
      for (size_t k = 0; k < copies.size(); ++k) {
        size_t again = 0;
        CopyFold second = FoldCopy(group, folded, copies[k], again);
        if (second == CopyFold::Stop) {
          stop = true;
          break;
        }
        if (second == CopyFold::Folded) {
          copies.erase(copies.begin() + static_cast<std::ptrdiff_t>(k));
          foldedOne = true;
          break;
        }
      }
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    if (folded[i]) continue;
    if (kept != i) records[kept] = std::move(records[i]);
    ++kept;
  }
  records.resize(kept);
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

// In one pass: records move down into place one by one, so a copy an IF
// takes in is simply not kept (nothing is erased from the middle).
void FoldIfOperands(LineGroup& group) {
  if (StartsWithWhileLabel(group)) return;
  auto& records = group.records;
  size_t kept = 0;  // records[0, kept) are the group so far
  for (size_t i = 0; i < records.size(); ++i) {
    StatementRecord& record = records[i];
    if (record.BeginsWith(TokenKind::If) && kept > 0) {
      // The right operand first (IF a op b THEN: b is the fourth token) ...
      const StatementRecord& right = records[kept - 1];
      if (IsCopyRecord(right) && record.Size() >= 4 && record.TextAt(3) == right.TextAt(0)) {
        record.slots[3].text = right.slots[2].text;
        record.slots[3].kind = right.slots[2].kind;
        --kept;
        // ... then the left one (the second token), from the copy before that.
        // A TAVO comparison has a variable on its left, so a constant stays in
        // its temporary there (IF 5 = A keeps TAVO0@ = 5, IF TAVO0@ = A@ THEN).
        if (kept > 0) {
          const StatementRecord& left = records[kept - 1];
          if (IsCopyRecord(left) && record.TextAt(1) == left.TextAt(0) && left.KindAt(2) != TokenKind::Constant) {
            record.slots[1].text = left.slots[2].text;
            record.slots[1].kind = left.slots[2].kind;
            --kept;
          }
        }
      }
    }
    if (kept != i) records[kept] = std::move(record);
    ++kept;
  }
  records.resize(kept);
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
