#include "converter/pass2/renaming.h"

#include "host/file_names.h"

namespace gwt2 {

namespace {

std::string CutAtDollar(const std::string& text) { return text.substr(0, text.find('$')); }

void RemoveTrailingAt(std::string& text) {
  if (!text.empty() && text.back() == '@') text.pop_back();
}

size_t FirstIfRecord(const LineGroup& group) {
  for (size_t i = 0; i < group.records.size(); ++i)
    if (group.records[i].BeginsWith(TokenKind::If)) return i;
  return group.records.size();
}

// Renames the string truth value assigned in record `i` (the result of a
// string comparison) there and in the records after it that belong to the
// condition.
void RenameStringResult(LineGroup& group, size_t i) {
  auto& records = group.records;
  StatementRecord& record = records[i];
  const std::string result = record.slots[0].text;
  record.slots[0].text = CutAtDollar(result);
  // Once the truth value is used, the string temporary is free again: a
  // record that gives it a value of its own (a string, in the statements
  // of an IF or after it) ends the renaming. Truth values and sums that
  // read the temporary (AND, OR, XOR) still belong to the condition.
  for (size_t later = i + 1; later < records.size(); ++later) {
    StatementRecord& user = records[later];
    if (user.TextAt(0) == result && user.KindAt(1) == TokenKind::Equals && !IsTruthAssignment(user) &&
        !user.HoldsAfterFirst(result))
      break;
    for (Slot& slot : user.slots)
      if (slot.text == result) slot.text = CutAtDollar(result);
  }
}

// A name without a type character: a TAVO integer variable.
bool IsIntegerName(const Slot& slot) {
  if (slot.kind != TokenKind::Name || slot.text.empty()) return false;
  char last = slot.text.back();
  return last != '@' && last != '$' && last != '&' && last != '#' && last != '%';
}

// The nearest record before `before` that assigns `name`, or the record count.
size_t AssignmentBefore(const LineGroup& group, size_t before, const std::string& name) {
  for (size_t r = before; r-- > 0;) {
    const StatementRecord& record = group.records[r];
    if (record.TextAt(0) == name && record.KindAt(1) == TokenKind::Equals) return r;
  }
  return group.records.size();
}

}  // namespace

// One walk from the first IF: a plain "temporary = constant" makes it pass
// over the record after it as well, renamed or not.
void RenameStringResults(LineGroup& group) {
  size_t firstIf = FirstIfRecord(group);
  auto& records = group.records;
  for (size_t i = firstIf + 1; i < records.size(); ++i) {
    const StatementRecord& record = records[i];
    if (IsTruthAssignment(record) && record.TextAt(0).find('$') != std::string::npos) RenameStringResult(group, i);
    if (IsConstantAssignment(records[i])) ++i;
  }
}

void RenameWendCondition(LineGroup& group) {
  size_t firstIf = FirstIfRecord(group);
  if (firstIf == group.records.size()) return;
  StatementRecord& record = group.records[firstIf];
  if (record.Size() != 6 || record.KindAt(1) != TokenKind::Temporary || record.KindAt(2) != TokenKind::Relation ||
      record.KindAt(3) != TokenKind::Constant || !host::EqualsIgnoringCase(record.TextAt(4), "THEN") ||
      record.KindAt(5) != TokenKind::LabelReference)
    return;
  if (record.TextAt(5)[0] != 'W' || record.TextAt(1).find('$') == std::string::npos) return;
  if (record.TextAt(3) != "0" && record.TextAt(3) != "1") return;
  record.slots[1].text = CutAtDollar(record.slots[1].text);
}

// The subscripts from the last of the group to the first: renaming one
// changes only texts, so the places to rename are known in one walk.
void RenameSubscripts(LineGroup& group, TokenKind subscriptKind) {
  for (size_t r = group.records.size(); r-- > 0;) {
    for (size_t s = group.records[r].Size(); s-- > 2;) {
      StatementRecord& record = group.records[r];
      Slot& subscript = record.slots[s];
      if (subscript.kind != subscriptKind || subscript.subscriptDone || record.KindAt(s - 1) != TokenKind::LeftParen ||
          record.KindAt(s - 2) != TokenKind::Name)
        continue;
      const std::string old = subscript.text;
      RemoveTrailingAt(subscript.text);
      subscript.subscriptDone = true;
      for (size_t before = r; before-- > 0;) {
        StatementRecord& assigning = group.records[before];
        if (assigning.TextAt(0) == old && assigning.KindAt(1) == TokenKind::Equals) {
          RemoveTrailingAt(assigning.slots[0].text);
          break;
        }
      }
    }
  }
}

void RenameIntegerForLimits(LineGroup& group) {
  for (size_t r = 0; r < group.records.size(); ++r) {
    StatementRecord& record = group.records[r];
    // FOR v = a TO limit: six tokens, the limit last.
    if (!record.BeginsWith(TokenKind::For) || record.Size() != 6 || !IsIntegerName(record.slots[1])) continue;
    Slot& limit = record.slots[5];
    if (limit.kind != TokenKind::Temporary || limit.text.empty() || limit.text.back() != '@') continue;
    size_t assignment = AssignmentBefore(group, r, limit.text);
    if (assignment == group.records.size()) continue;
    RemoveTrailingAt(limit.text);
    RemoveTrailingAt(group.records[assignment].slots[0].text);
  }
}

}  // namespace gwt2
