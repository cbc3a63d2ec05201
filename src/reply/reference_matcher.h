// The reference matcher: the plain loops over every word of every variant of
// every record, against every word of the phrase. It gives exactly the
// results findBestRecord must give, and is kept only to test findBestRecord
// against and to measure it by; the program itself never calls it.
#pragma once

#include <optional>

#include "reply/matcher_state.h"

namespace zorvan {

// Same contract as findBestRecord: the record whose answer is to be given,
// or nothing when every variant scores 0; writes matchCounts for every
// record and variant.
std::optional<int> findBestRecordReference(const KnowledgeBase& base, MatcherState* matcher);

}  // namespace zorvan
