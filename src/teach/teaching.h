// Teaching: the person's phrase becomes the answer to lastPhrase.
#pragma once

#include "core/chat_state.h"
#include "core/platform.h"

namespace zorvan {

// Appends the record inputText + "#" + lastPhrase to "Baza.bzk" and to the
// tables, parses it, shows the person's line and "Понятно... Запомнил...",
// clears awaitingAnswer and focuses the input box. Sets the flags of a fresh
// teaching (taughtSinceStart 1, baseReordered 0, lastTeachingForgotten 0).
// The base's lock is held for the append when it can be had; when another
// copy of the program holds it too long, nothing is appended. When the
// record cannot be appended to the file (that too, a file the person may
// not write, a link that leads elsewhere, a file saved with a byte-order
// mark), it is still taught for this run, but the bot says it could not save
// it, and lastAppendedRecord is left empty: forgetting then takes it out of
// memory only. When 10000 records are held, nothing is taught: the bot says
// its memory is full instead, and the flags stay as they were.
// Precondition: inputText is not empty.
void teachAnswer(ChatState* state, Platform* platform);

}  // namespace zorvan
