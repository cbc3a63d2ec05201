#include "base/reorder.h"

namespace zorvan {
// Not built yet: reordering arrives with its own change.
void reorderKnowledgeBase(ChatState* state) { state->baseReordered = 1; }
}  // namespace zorvan
