#include "converter/pass2/group_writer.h"

#include <string>

namespace gwt2 {

void GroupWriter::WriteGroup(const LineGroup& group) {
  // The group's lines are written at once, from a buffer that keeps its room.
  std::string& line = text_;
  line.clear();
  for (const StatementRecord& record : group.records) {
    // ENDIF, NEXT and ELSE close the block they stand in.
    if (record.BeginsWith(TokenKind::Endif) || record.BeginsWith(TokenKind::Next) ||
        record.BeginsWith(TokenKind::Else))
      --level_;
    if (!IsLabelRecord(record)) line.append(static_cast<size_t>(Level()), '\t');
    for (const Slot& slot : record.slots) {
      line += slot.text;
      line += ' ';
    }
    line += '\n';
    // IF, FOR and ELSE open a block; the closing IF of a WHILE loop
    // (IF T<>0 THEN Wn:) does not.
    if (record.BeginsWith(TokenKind::If) && record.TextAt(5)[0] != 'W') ++level_;
    if (record.BeginsWith(TokenKind::For) || record.BeginsWith(TokenKind::Else)) ++level_;
  }
  output_.Write(line);
}

}  // namespace gwt2
