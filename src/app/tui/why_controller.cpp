/*
 * Shows an explanation read once at construction and turns keys into scrolling, a moved selection
 * or an opened editor. The event pump calls draw and onKey in turn. onKey may leave firstLine_
 * past the end, and the next draw brings it back into range and stores it.
 */
#include "app/tui/why_controller.h"

#include <algorithm>
#include <array>
#include <optional>

#include "app/tui/editor_controller.h"
#include "app/tui/key_table.h"
#include "app/tui/screen.h"

namespace zorvan::tui {
namespace {

enum class WhyAction { close, up, down, pageUp, pageDown, home, end, open, openEditor };

constexpr std::array<KeyBinding<WhyAction>, 11> kWhyKeys = {{
    {characterName(kEscape), WhyAction::close},
    {functionName(kKeyUp), WhyAction::up},
    {functionName(kKeyDown), WhyAction::down},
    {functionName(kKeyPageUp), WhyAction::pageUp},
    {functionName(kKeyPageDown), WhyAction::pageDown},
    {functionName(kKeyHome), WhyAction::home},
    {functionName(kKeyEnd), WhyAction::end},
    {characterName(U'\r'), WhyAction::open},
    {characterName(U'\n'), WhyAction::open},
    {functionName(kKeyEnter), WhyAction::open},
    // The editor's key, as everywhere.
    {functionName(functionKey(4)), WhyAction::openEditor},
}};

}  // namespace

WhyController::WhyController(EventPump* pump, ChatState* state, edit::EditHistory* history)
    : pump_(pump), state_(state), history_(history), why_(whyView(state)) {}

void WhyController::draw(CellGrid& grid) {
  WhyScreenView view;
  view.why = &why_;
  firstLine_ = whyFirstLine(why_, firstLine_, grid.rows(), grid.columns());
  view.firstLine = firstLine_;
  view.selected = selected_;
  view.normal = pump_->normal();
  drawWhyScreen(grid, view);
}

void WhyController::onKey(const KeyEvent& key) {
  // The mouse has nothing to do here, nor has pasted text.
  if (key.kind == KeyEvent::Kind::mouse) return;
  pump_->setDirty();
  if (pump_->pasting()) return;
  const std::optional<WhyAction> action = actionFor<WhyAction>(kWhyKeys, key);
  if (!action) return;
  if (*action == WhyAction::close) {
    // An Escape that only began an unnamed key leaves the view open.
    if (pump_->io().escapeIsAlone()) closed_ = true;
    return;
  }
  // Closing works at any size; the other actions wait until the screen can be seen.
  if (!pump_->screenFits()) return;
  const int rows = pump_->rows();
  const int columns = pump_->columns();
  // One line less than is shown, so a line stays in view across a page: 10 rows move by 9. With 0
  // or 1 rows it still moves by 1.
  const std::size_t page = std::max<std::size_t>(whyLineRows(why_, rows, columns), 2) - 1;
  switch (*action) {
    case WhyAction::up:
    case WhyAction::down:
      selected_ = movedSelection(selected_, why_.records.size(),
                                 *action == WhyAction::up ? ListMove::up : ListMove::down, 1);
      break;
    case WhyAction::pageUp:
      firstLine_ = firstLine_ > page ? firstLine_ - page : 0;
      break;
    case WhyAction::pageDown:
      firstLine_ += page;  // kept within the lines when drawn
      break;
    case WhyAction::home:
      firstLine_ = 0;
      break;
    case WhyAction::end:
      // One past the last line; draw pulls it back to the last full view.
      firstLine_ = whyLineCount(why_, rows, columns);
      break;
    case WhyAction::open:
    case WhyAction::openEditor: {
      // With no record to open, F4 still opens the editor.
      if (why_.records.empty() && *action == WhyAction::open) break;
      // The record belongs to why_, which outlives the editor run here.
      EditorController editor(pump_, state_, history_,
                              why_.records.empty() ? nullptr : &why_.records[selected_].record);
      pump_->runInFront(editor);
      // why_ is not read again, so the view closes rather than show an explanation older than the
      // edits.
      closed_ = true;
      break;
    }
    case WhyAction::close:
      break;
  }
}

}  // namespace zorvan::tui
