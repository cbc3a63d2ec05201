// The menu command «Упорядочить базу».
#pragma once

#include "core/chat_state.h"
#include "core/platform.h"

namespace zorvan {

// Reorders "Baza.bzk" (see reorder.h). Silent, except for a base too large
// to reorder: that is said in the status line alone, and the file is left as
// it is.
void reorderFromMenu(ChatState* state, Platform* platform);

}  // namespace zorvan
