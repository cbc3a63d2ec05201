// The knowledge editor and «Почему такой ответ?» in the Windows window: two
// modal dialogs of the resource script over the main window. They draw what
// the editor's session (app/common/editor_session.h) says and give it the
// person's keys and clicks; the session reads and saves the base.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "app/common/teach_view.h"
#include "edit/edit_history.h"
#include "state/chat_state.h"

namespace zorvan::win32 {

// Shows the editor over owner until it is closed; every change is saved to
// the base at once. record: the text of a record to show selected, or
// empty for the first one. state must be the window's own; the conversation
// (pane, status line, input box) is left as it was. history is the run's
// undo list, kept by the window across openings of the editor. newRecord:
// the form opens on a new record holding these fields. True when the
// editor was left with F5, for the window to open «Чему научить?».
bool showEditor(HINSTANCE instance, HWND owner, ChatState* state, edit::EditHistory* history,
                std::string_view record, const std::optional<NewRecordFields>& newRecord = {});

// Shows «Почему такой ответ?» over owner until it is closed. Changes
// nothing; gives the text of the record chosen with «Открыть в редакторе»,
// or nothing when it was closed without.
std::optional<std::string> showWhy(HINSTANCE instance, HWND owner, ChatState* state);

}  // namespace zorvan::win32
