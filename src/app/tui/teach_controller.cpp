/*
 * Turns keys into actions on a TeachView and draws the outcome. The typed answer lives in two
 * places, the line editor and the view's typed text: each edit is pushed to the view with
 * setTyped, and after a move or an action answerFromView pulls the view's text back. A non-empty
 * confirm_ means a question is waiting, and onKey then hands every key except the mouse to
 * onQuestionKey. Setting closed_ makes done() true and ends the view.
 */
#include "app/tui/teach_controller.h"

#include <array>
#include <optional>

#include "app/tui/editor_controller.h"
#include "app/tui/editor_view.h"
#include "app/tui/key_table.h"
#include "app/tui/line_keys.h"
#include "app/tui/screen.h"

namespace zorvan::tui {
namespace {

enum class TeachAction { close, move, teach, mark, openEditor, dismiss };

struct TeachBinding {
  KeyName key;
  TeachAction action;
  // Read only for TeachAction::move; the other bindings leave the default.
  ListMove move = ListMove::up;
};

constexpr std::array<TeachBinding, 12> kTeachKeys = {{
    {characterName(kEscape), TeachAction::close},
    {functionName(kKeyUp), TeachAction::move, ListMove::up},
    {functionName(kKeyDown), TeachAction::move, ListMove::down},
    {functionName(kKeyPageUp), TeachAction::move, ListMove::pageUp},
    {functionName(kKeyPageDown), TeachAction::move, ListMove::pageDown},
    {characterName(U'\r'), TeachAction::teach},
    {characterName(U'\n'), TeachAction::teach},
    {functionName(kKeyEnter), TeachAction::teach},
    {characterName(U' '), TeachAction::mark},
    {functionName(functionKey(3)), TeachAction::mark},
    {functionName(functionKey(4)), TeachAction::openEditor},
    // Delete erases in the answer line; F8 is the list's.
    {functionName(functionKey(8)), TeachAction::dismiss},
}};

// Enter and the letters of «да» answer the question yes; those of «нет» no.
enum class Reply { yes, no };

// Keys missing here give no reply, which onQuestionKey takes as a cancel. The letters of «да» and
// «нет» are Cyrillic, so Н is not the Latin H it resembles.
constexpr std::array<KeyBinding<Reply>, 11> kReplyKeys = {{
    {characterName(U'\r'), Reply::yes},
    {characterName(U'\n'), Reply::yes},
    {functionName(kKeyEnter), Reply::yes},
    {characterName(U'y'), Reply::yes},
    {characterName(U'Y'), Reply::yes},
    {characterName(U'д'), Reply::yes},
    {characterName(U'Д'), Reply::yes},
    {characterName(U'n'), Reply::no},
    {characterName(U'N'), Reply::no},
    {characterName(U'н'), Reply::no},
    {characterName(U'Н'), Reply::no},
}};

}  // namespace

TeachController::TeachController(EventPump* pump, ChatState* state, edit::EditHistory* history)
    : pump_(pump), state_(state), history_(history), teach_(state), answer_(kMaxPhraseBytes) {
  answerFromView();
}

std::size_t TeachController::listRows() const {
  return teachListRows(teach_, pump_->rows(), pump_->columns());
}

void TeachController::draw(CellGrid& grid) {
  TeachScreenView view;
  view.teach = &teach_;
  view.answer = &answer_;
  // With no row selected npos would be a huge index, so row 0 stands in for it. The first row is
  // kept between draws, so scrolling continues from where the list last stood.
  listFirst_ = keepInView(listFirst_, teach_.selected() == TeachView::npos ? 0 : teach_.selected(),
                          teach_.rows().size(), teachListRows(teach_, grid.rows(), grid.columns()));
  view.listFirst = listFirst_;
  view.confirm = confirm_;
  view.normal = pump_->normal();
  drawTeachScreen(grid, view);
}

void TeachController::answerFromView() {
  // Equal text is not set again, which leaves the editor, its cursor included, untouched.
  if (answer_.text() != teach_.typed()) answer_.setText(teach_.typed());
}

void TeachController::onKey(const KeyEvent& key) {
  if (key.kind == KeyEvent::Kind::mouse) return;
  pump_->setDirty();
  const bool pasting = pump_->pasting();
  const bool escape = isCharacter(key, kEscape) && !pasting;
  // The terminal reads ahead here and swallows the rest of a control sequence. This comes before
  // the question, which any unknown key would cancel.
  if (escape && !pump_->io().escapeIsAlone()) return;
  if (!confirm_.empty()) {
    onQuestionKey(key);
    return;
  }
  if (pasting) {
    pasteIntoLine(&answer_, key, kUnmappableInField, &pump_->pastedLine());
    // Without this the view would lag behind, and the next answerFromView would put the old text
    // back over the paste.
    teach_.setTyped(answer_.text());
    return;
  }
  const TeachBinding* binding = nullptr;
  for (const TeachBinding& candidate : kTeachKeys) {
    if (candidate.key.matches(key)) {
      binding = &candidate;
      break;
    }
  }
  // Space marks only while the answer line is empty; in an answer it is
  // a blank.
  if (binding != nullptr && isCharacter(key, U' ') && !answer_.text().empty()) binding = nullptr;
  if (binding == nullptr) {
    if (!pump_->screenFits()) return;
    editLine(&answer_, key, kUnmappableInField);
    teach_.setTyped(answer_.text());
    return;
  }
  // Handled before the size check below, so Esc still works on a screen too small for the layout.
  if (binding->action == TeachAction::close) {
    if (teach_.leavingAsks()) {
      confirm_ = std::string(teach_view_text::kUnsavedAnswer);
    } else {
      closed_ = true;
    }
    return;
  }
  if (!pump_->screenFits()) return;
  switch (binding->action) {
    case TeachAction::move:
      if (!teach_.rows().empty()) {
        const std::size_t from = teach_.selected() == TeachView::npos ? 0 : teach_.selected();
        // The page size is taken while the last status is still set, so it matches the list as it
        // was shown.
        teach_.select(movedSelection(from, teach_.rows().size(), binding->move, listRows()));
        teach_.setStatus({});
        answerFromView();
      }
      break;
    case TeachAction::mark:
      teach_.toggleMark(teach_.selected());
      // Marked rows are answered with what is typed, not a proposal's answer.
      teach_.select(teach_.selected());
      answerFromView();
      break;
    case TeachAction::teach:
      teach_.setTyped(answer_.text());
      teach_.teach();
      answerFromView();
      break;
    case TeachAction::dismiss:
      teach_.dismiss();
      answerFromView();
      break;
    case TeachAction::openEditor:
      openInEditor();
      break;
    // Already handled above; listed so that the switch names every action.
    case TeachAction::close:
      break;
  }
}

void TeachController::onQuestionKey(const KeyEvent& key) {
  // Cleared first, so any key ends the question, whichever way the method returns.
  confirm_.clear();
  // While pasting there is no reply, so a line break or a «д» in pasted text cannot save the
  // answer or close the view.
  const std::optional<Reply> reply =
      pump_->pasting() ? std::nullopt : actionFor<Reply>(kReplyKeys, key);
  if (!reply) return;  // Отмена: back to the typing
  if (*reply == Reply::yes) {
    teach_.setTyped(answer_.text());
    // A refused answer stays, with its reason, for the person to mend.
    if (!teach_.teach().done) {
      answerFromView();
      return;
    }
  }
  closed_ = true;
}

void TeachController::openInEditor() {
  teach_.setTyped(answer_.text());
  const NewRecordFields fields = teach_.newRecordFields();
  if (fields.questions.empty()) return;
  {
    // The block destroys the editor before the rows are reloaded.
    EditorController editor(pump_, state_, history_, nullptr);
    editor.openNewRecord(fields.answer, fields.questions);
    pump_->runInFront(editor);
  }
  // What the editor saved may have answered rows; the status before it is
  // old news.
  teach_.reload();
  teach_.setStatus({});
  answerFromView();
}

}  // namespace zorvan::tui
