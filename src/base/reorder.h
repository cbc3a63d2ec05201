// Reordering "Baza.bzk": its records sorted by length, longest first.
#pragma once

#include "core/chat_state.h"

namespace zorvan {

// Sets baseReordered, then reads "Baza.bzk" afresh (every line, whole),
// leaves out the record taught last (the last line equal to
// lastAppendedRecord) when forgetLastRecord is 1, sorts the records by
// byte length, longest first, equal lengths in file order, and rewrites the
// file safely: "!" + text per record, line breaks only between records.
// The tables in memory are not touched.
//
// Returns false when the file holds records and was not rewritten: it is
// left as it is when it is unreadable, when the person may not write it,
// when another copy of the program holds the base's lock, when it begins
// with a byte-order mark (saved in another encoding, which a rewrite would
// spoil), and when the rewrite fails. A missing file is left missing, and
// that counts as done.
bool reorderKnowledgeBase(ChatState* state);

}  // namespace zorvan
