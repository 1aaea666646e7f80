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

// Finds one string truth value after `firstIf` and renames it; false when
// there is none. A plain "temporary = constant" makes the walk pass over
// the record after it as well.
bool RenameOneStringResult(LineGroup& group, size_t firstIf) {
  auto& records = group.records;
  for (size_t i = firstIf + 1; i < records.size(); ++i) {
    StatementRecord& record = records[i];
    if (IsTruthAssignment(record) && record.TextAt(0).find('$') != std::string::npos) {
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
      return true;
    }
    if (IsConstantAssignment(record)) ++i;
  }
  return false;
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

struct SubscriptPlace {
  bool found = false;
  size_t record = 0;
  size_t slot = 0;
};

// The last subscript of the group (name ( subscript) not renamed yet.
SubscriptPlace FindLastSubscript(const LineGroup& group, TokenKind subscriptKind) {
  SubscriptPlace place;
  for (size_t r = group.records.size(); r-- > 0;) {
    const StatementRecord& record = group.records[r];
    for (size_t s = record.Size(); s-- > 2;) {
      if (record.slots[s].kind == subscriptKind && !record.slots[s].subscriptDone &&
          record.KindAt(s - 1) == TokenKind::LeftParen && record.KindAt(s - 2) == TokenKind::Name) {
        place.found = true;
        place.record = r;
        place.slot = s;
        return place;
      }
    }
  }
  return place;
}

}  // namespace

void RenameStringResults(LineGroup& group) {
  size_t firstIf = FirstIfRecord(group);
  if (firstIf == group.records.size()) return;
  while (RenameOneStringResult(group, firstIf)) {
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

void RenameSubscripts(LineGroup& group, TokenKind subscriptKind) {
  for (;;) {
    SubscriptPlace place = FindLastSubscript(group, subscriptKind);
    if (!place.found) return;
    Slot& subscript = group.records[place.record].slots[place.slot];
    const std::string old = subscript.text;
    RemoveTrailingAt(subscript.text);
    subscript.subscriptDone = true;
    for (size_t r = place.record; r-- > 0;) {
      StatementRecord& record = group.records[r];
      if (record.TextAt(0) == old && record.KindAt(1) == TokenKind::Equals) {
        RemoveTrailingAt(record.slots[0].text);
        break;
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
