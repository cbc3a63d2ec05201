// Reordering "Baza.bzk": its records sorted by length, longest first.
#pragma once

#include "core/chat_state.h"

namespace zorvan {

// Sets baseReordered, then reads "Baza.bzk" afresh (every line, whole),
// leaves out the record taught last (the last line equal to
// lastAppendedRecord) when forgetLastRecord is 1, sorts the records by
// byte length, longest first, equal lengths in file order, and rewrites the
// file safely: "!" + text per record, line breaks only between records.
// The tables in memory are not touched. A missing or unreadable file is left
// as it is.
void reorderKnowledgeBase(ChatState* state);

}  // namespace zorvan
