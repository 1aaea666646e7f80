// One GW-BASIC line of pass-1 output as pass 2 holds it: a group of
// statement records, each the tokens of one line of NAME.TMP.
#pragma once

#include <string>
#include <vector>

#include "converter/pass2/token.h"

namespace gwt2 {

// A record has at most this many tokens before its end of line.
inline constexpr size_t kMaxRecordTokens = 10;

struct Slot {
  std::string text;
  TokenKind kind = TokenKind::Name;
  bool subscriptDone = false;  // already renamed by subscript renaming
};

// The tokens of one line, without its end-of-line mark (which always
// follows the last slot).
struct StatementRecord {
  std::vector<Slot> slots;

  size_t Size() const { return slots.size(); }
  bool Empty() const { return slots.empty(); }
  // Kind and text of the token at 0-based position `i` (EndOfLine past the end).
  TokenKind KindAt(size_t i) const { return i < slots.size() ? slots[i].kind : TokenKind::EndOfLine; }
  const std::string& TextAt(size_t i) const;
  bool BeginsWith(TokenKind kind) const { return !slots.empty() && slots[0].kind == kind; }
  // True when some slot after the first holds exactly `text`; `where` gets its position.
  bool HoldsAfterFirst(const std::string& text, size_t* where = nullptr) const;
};

// The records from one label definition up to the next. The first record is
// the label line, except for the records pass 1 wrote before its first label.
struct LineGroup {
  std::vector<StatementRecord> records;
  bool lastGroup = false;  // closed by the end of NAME.TMP
};

// Record forms the rewrites look for.
inline bool IsLabelRecord(const StatementRecord& record) { return record.BeginsWith(TokenKind::LabelDefinition); }
bool IsWhileLabelRecord(const StatementRecord& record);
inline bool IsErrorRecord(const StatementRecord& record) { return record.BeginsWith(TokenKind::ErrorLine); }
inline bool IsWarningRecord(const StatementRecord& record) { return record.BeginsWith(TokenKind::WarningLine); }
// A pass-1 message line without "*" (such as "Internal Compiler Error--Free
// nonexistent temp string variable X"): it begins with a plain name that a
// name or a keyword follows ("Unable to ..."), which no TAVO statement does. Such a record may hold any number of tokens.
bool IsPlainMessageRecord(const StatementRecord& record);
// temporary = value, where the value is one name or one constant.
bool IsCopyRecord(const StatementRecord& record);
// temporary = constant.
bool IsConstantAssignment(const StatementRecord& record);
// temporary = 1 or temporary = 0.
bool IsTruthAssignment(const StatementRecord& record);
// A value that stands for an operand: a name or a constant.
inline bool IsValueKind(TokenKind kind) { return kind == TokenKind::Name || kind == TokenKind::Constant; }

// True when the group's first record is a WHILE label (W0: ...).
bool StartsWithWhileLabel(const LineGroup& group);
// Number of records that begin with IF.
size_t CountIfRecords(const LineGroup& group);

}  // namespace gwt2
