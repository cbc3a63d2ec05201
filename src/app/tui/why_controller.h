// «Почему такой ответ?» over the whole screen: the explanation of the last
// reply, scrolled by pages, and the records it names, one selected, to
// open in the knowledge editor.
#pragma once

#include <cstddef>

#include "app/common/editor_session.h"
#include "app/tui/event_pump.h"

namespace zorvan::tui {

class WhyController : public Controller {
 public:
  // Reads the explanation from state, the dialogue's, once: the view shows
  // the reply before it. history is the editor's, for a record opened from
  // here. pump, state and history must outlive the controller.
  WhyController(EventPump* pump, ChatState* state, edit::EditHistory* history);

  void draw(CellGrid& grid) override;
  void onKey(const KeyEvent& key) override;
  bool done() const override { return closed_; }

 private:
  EventPump* pump_;
  ChatState* state_;
  edit::EditHistory* history_;
  const WhyView why_;
  std::size_t firstLine_ = 0;
  std::size_t selected_ = 0;
  bool closed_ = false;
};

}  // namespace zorvan::tui
