// «Чему научить?» over the whole screen: the rows of what the bot did not
// understand and the proposals waiting for review, with the answer line
// below them. Up and Down choose a row, Space (on an empty answer line) or
// F3 marks rows to answer as one record, Enter teaches the typed answer
// (accepts a proposal), F4 opens the rows as a new record in the knowledge
// editor, F8 puts a row aside (rejects a proposal), Esc closes the view,
// asking first about an answer typed but not saved.
#pragma once

#include <cstddef>
#include <string>

#include "app/common/teach_view.h"
#include "app/tui/event_pump.h"
#include "app/tui/line_editor.h"
#include "edit/edit_history.h"

namespace zorvan::tui {

class TeachController : public Controller {
 public:
  // Reads the rows from state, the dialogue's, at once. history is the
  // editor's, for a record opened from here. pump, state and history must
  // outlive the controller.
  TeachController(EventPump* pump, ChatState* state, edit::EditHistory* history);

  void draw(CellGrid& grid) override;
  void onKey(const KeyEvent& key) override;
  bool done() const override { return closed_; }
  void onPasteCutShort() override { pump_->setDirty(); }

 private:
  void onQuestionKey(const KeyEvent& key);
  // The answer line as the view holds it after the selection moved or an
  // action ran.
  void answerFromView();
  void openInEditor();
  std::size_t listRows() const;

  EventPump* pump_;
  ChatState* state_;
  edit::EditHistory* history_;
  TeachView teach_;
  LineEditor answer_;
  std::size_t listFirst_ = 0;
  std::string confirm_;
  bool closed_ = false;
};

}  // namespace zorvan::tui
