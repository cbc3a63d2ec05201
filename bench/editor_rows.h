// The knowledge editor's and «Почему?»'s rows: opening the editor on the
// realistic full base, one search keystroke, saving one edited record (the
// bot's memory following the file included), and explaining a reply.
#pragma once

namespace zorvan::bench {

void registerEditorRows();

}  // namespace zorvan::bench
