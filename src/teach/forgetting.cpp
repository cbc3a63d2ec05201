#include "teach/forgetting.h"

namespace zorvan {
// Not built yet: forgetting arrives with its own change.
void forgetLastTeaching(ChatState*, Platform*) {}
}  // namespace zorvan
