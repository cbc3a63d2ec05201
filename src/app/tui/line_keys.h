// The keys of a one-line field, shared by the input line, the path box, the
// editor's search line and its form: a shell's line editor's keys, and
// typed and pasted characters as Windows-1251.
#pragma once

#include "app/common/paste.h"
#include "app/tui/keys.h"
#include "app/tui/line_editor.h"

namespace zorvan::tui {

// Handles one key in editor; false when it was not a key of the line. A
// character without a Windows-1251 byte is stored as `unmappable`.
bool editLine(LineEditor* editor, const KeyEvent& key, char unmappable);

// A pasted character: joined into the line by joiner as every front end
// joins a paste; a tab becomes a blank too.
void pasteIntoLine(LineEditor* editor, const KeyEvent& key, char unmappable, LineJoiner* joiner);

}  // namespace zorvan::tui
