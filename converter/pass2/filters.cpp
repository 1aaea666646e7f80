#include "converter/pass2/filters.h"

#include <algorithm>

namespace gwt2 {

namespace {

template <typename Predicate>
void DeleteRecordsIf(LineGroup& group, Predicate predicate) {
  auto& records = group.records;
  records.erase(std::remove_if(records.begin(), records.end(), predicate), records.end());
}

}  // namespace

void DeleteWarningRecords(LineGroup& group) { DeleteRecordsIf(group, IsWarningRecord); }

void DeleteErrorRecords(LineGroup& group) { DeleteRecordsIf(group, IsErrorRecord); }

void KeepOnlyErrorsIfFailed(LineGroup& group) {
  if (std::none_of(group.records.begin(), group.records.end(), IsErrorRecord)) return;
  DeleteRecordsIf(group, [](const StatementRecord& record) {
    return !IsErrorRecord(record) && !IsLabelRecord(record);
  });
}

void DeleteUnreferencedLabel(LineGroup& group, const LabelRefList& references) {
  if (group.records.empty()) return;
  const StatementRecord& first = group.records.front();
  if (!IsLabelRecord(first) || IsWhileLabelRecord(first)) return;
  if (references.count(first.slots[0].text) != 0) return;
  group.records.erase(group.records.begin());
}

}  // namespace gwt2
