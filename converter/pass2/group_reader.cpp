#include "converter/pass2/group_reader.h"

namespace gwt2 {

ReadStatus GroupReader::ReadGroup(LineGroup& group) {
  // The records of the group before give their token storage back for the
  // records to come; the group keeps the room for its records.
  for (StatementRecord& record : group.records) {
    if (record.slots.capacity() < kMaxRecordTokens) continue;
    record.slots.clear();
    spareSlots_.push_back(std::move(record.slots));
  }
  group.records.clear();
  group.lastGroup = false;
  if (ended_) return ReadStatus::NoMoreGroups;
  // Room for the records of a usual line at once.
  group.records.reserve(16);
  for (;;) {
    Token token = scanner_.Next();
    if (token.exponentWarning && !noWarnings_)
      output_.Write("* Floating point constant must be converted to format 9999999999999.99999\n");
    switch (token.kind) {
      case TokenKind::TokenTooLong:
        return ReadStatus::TokenTooLong;
      case TokenKind::EndOfInput:
        // A last line without its end of line still counts as a record.
        if (!current_.Empty()) group.records.push_back(std::move(current_));
        current_ = StatementRecord();
        ended_ = true;
        if (group.records.empty()) return ReadStatus::NoMoreGroups;
        group.lastGroup = true;
        return ReadStatus::Group;
      case TokenKind::EndOfLine:
        group.records.push_back(std::move(current_));
        current_ = StatementRecord();
        break;
      case TokenKind::LabelDefinition:
        // A label definition only comes at the start of a line, so the
        // record being filled is empty; it ends the group unless it opens it.
        current_.slots.push_back({std::move(token.text), token.kind});
        if (!group.records.empty()) return ReadStatus::Group;
        break;
      default:
        if (current_.Size() == kMaxRecordTokens && !IsPlainMessageRecord(current_)) return ReadStatus::TooManyTokens;
        // Room for a full record at once, rather than growing it token by token.
        if (current_.slots.empty() && current_.slots.capacity() < kMaxRecordTokens) {
          if (spareSlots_.empty()) {
            current_.slots.reserve(kMaxRecordTokens);
          } else {
            current_.slots = std::move(spareSlots_.back());
            spareSlots_.pop_back();
          }
        }
        Slot& slot = current_.slots.emplace_back();
        slot.text.swap(token.text);
        slot.kind = token.kind;
        break;
    }
  }
}

}  // namespace gwt2
