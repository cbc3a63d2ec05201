// The menu command «Упорядочить базу».
#pragma once

#include "core/platform.h"
#include "state/chat_state.h"

namespace zorvan {

// Reorders "Baza.bzk" (see reorder.h) and says in the status line alone
// how it went: " База упорядочена: N записей." with the records the file
// holds now, or why the base was left as it is (too large, read-only, held
// by another copy, in a folder that allows no lock file or no safe rewrite,
// ...). The pane, the log and the input box stay as they are.
void reorderFromMenu(ChatState* state, Platform* platform);

}  // namespace zorvan
