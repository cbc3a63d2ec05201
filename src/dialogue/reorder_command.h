// The menu command «Упорядочить базу».
#pragma once

#include "core/chat_state.h"
#include "core/platform.h"

namespace zorvan {

// Reorders "Baza.bzk" (see reorder.h). Silent when it is done; a base left
// as it is (too large, read-only, held by another copy, in a folder that
// allows no lock file or no safe rewrite, ...) says why in the status line
// alone.
void reorderFromMenu(ChatState* state, Platform* platform);

}  // namespace zorvan
