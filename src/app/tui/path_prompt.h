// The question box that asks for the file to launch, over the
// conversation: Enter confirms the path typed (a relative path is taken
// from the current folder), Escape cancels.
#pragma once

#include "app/tui/event_pump.h"
#include "app/tui/line_editor.h"
#include "core/platform.h"

namespace zorvan::tui {

class PathPrompt : public Controller {
 public:
  // below draws the screen with this box over it (see answer()). pump and
  // below must outlive the prompt.
  PathPrompt(EventPump* pump, Controller* below);

  // The line the path is typed in; a typed character Windows-1251 has no
  // byte for is kept as 0x98, so that the path can be refused.
  LineEditor& answer() { return answer_; }
  // What the person chose once done: nothing while cancelled; a path the
  // base cannot store is refused, with a message over the pane.
  const FileChoice& choice() const { return choice_; }

  void draw(CellGrid& grid) override { below_->draw(grid); }
  void onKey(const KeyEvent& key) override;
  bool done() const override { return done_; }

 private:
  EventPump* pump_;
  Controller* below_;
  LineEditor answer_;
  FileChoice choice_;
  bool done_ = false;
};

}  // namespace zorvan::tui
