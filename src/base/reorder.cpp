#include "base/reorder.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace zorvan {

ReorderResult reorderKnowledgeBase(TeachingTrail* trail, const DataFolder& folder,
                                   const ReorderLimits& limits, BaseFault* fault,
                                   ReorderTrace* trace) {
  // Set even when the file cannot be read: after any reorder the last line
  // of the file is no longer known to be the record taught last.
  trail->baseReordered = 1;
  ReorderTrace seen;
  seen.keepTexts = trace != nullptr && trace->keepTexts;
  const auto reorder = [trail, &seen](std::vector<std::string>* records) {
    if (trail->forgetLastRecord == 1) {
      // The record taught last is the file's last line, unless another copy
      // of the program has appended since: then it is the last line holding
      // that record, and the other copy's records stay.
      const auto taught = std::find(records->rbegin(), records->rend(), trail->lastAppendedRecord);
      if (taught != records->rend()) {
        const auto at = std::next(taught).base();
        seen.forgot = true;
        seen.forgottenRow = static_cast<std::size_t>(at - records->begin());
        records->erase(at);
      }
    }
    // Every record gets the same one-byte marker, so the lengths without it
    // give the same order.
    std::stable_sort(
        records->begin(), records->end(),
        [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    seen.recordCount = records->size();
    return BaseFault::none;
  };
  const BaseFault result = changeBaseRecords(dataFilePath(folder, kBaseFileName), limits, reorder,
                                             seen.keepTexts ? &seen.texts : nullptr);
  if (fault != nullptr) *fault = result;
  if (trace != nullptr && result == BaseFault::none) *trace = std::move(seen);
  switch (result) {
    case BaseFault::none:
      return ReorderResult::done;
    case BaseFault::tooLarge:
      return ReorderResult::tooLarge;
    default:
      return ReorderResult::notRewritten;
  }
}

}  // namespace zorvan
