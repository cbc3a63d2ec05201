// «Чему научить?» in the Windows window: a modal dialog of the resource
// script over the main window. The rows, the marks, the answer line and the
// words after each action are the shared TeachView's; the dialog draws them
// and gives it the person's keys and clicks.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <optional>

#include "app/common/teach_view.h"
#include "state/chat_state.h"

namespace zorvan::win32 {

// Shows «Чему научить?» over owner until it is closed; what it teaches is
// saved at once. Gives the fields of a new record when it was closed with
// «В редактор», for the window to open the editor on them.
std::optional<NewRecordFields> showWhatToTeach(HINSTANCE instance, HWND owner, ChatState* state);

}  // namespace zorvan::win32
