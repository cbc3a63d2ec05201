/*
 * Passes each key to what is in front: an open question first, then a paste, then the form or the
 * list. A non-empty confirm_ means a question is open; joining_, resolving_ and leaving_ tell
 * onQuestionKey which one, with a removal as the remaining case. Records are read and changed
 * through session_, while form_ and search_ hold the typing. A save can raise further questions,
 * so the place the person was going travels with them as a Leaving value until left() acts on it.
 * draw() runs a search put off by a paste and keeps the scroll positions for the next frame.
 */
#include "app/tui/editor_controller.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "app/tui/key_table.h"
#include "app/tui/line_keys.h"
#include "app/tui/screen.h"
#include "edit/record_rules.h"
#include "text/cp1251.h"

namespace zorvan::tui {
namespace {

// The answers to a question: Enter, the letters of «да» and «нет».
enum class Reply { enter, yes, no };

// Enter can arrive as a carriage return, a line feed or a function key, so each table in this file
// lists all three. Enter has its own reply, apart from yes, because the conflict question must not
// take it as consent.
constexpr std::array<KeyBinding<Reply>, 11> kReplyKeys = {{
    {characterName(U'\r'), Reply::enter},
    {characterName(U'\n'), Reply::enter},
    {functionName(kKeyEnter), Reply::enter},
    {characterName(U'y'), Reply::yes},
    {characterName(U'Y'), Reply::yes},
    {characterName(U'д'), Reply::yes},
    {characterName(U'Д'), Reply::yes},
    {characterName(U'n'), Reply::no},
    {characterName(U'N'), Reply::no},
    {characterName(U'н'), Reply::no},
    {characterName(U'Н'), Reply::no},
}};

enum class FormAction { leave, save, remove, next, previous, enter, eraseBack };

// eraseBack is listed under its three codes only so that onFormKey can try to remove an empty
// question line first; otherwise the key goes on to the line editor.
constexpr std::array<KeyBinding<FormAction>, 13> kFormKeys = {{
    {characterName(kEscape), FormAction::leave},
    {functionName(functionKey(2)), FormAction::save},
    {functionName(functionKey(8)), FormAction::remove},
    {characterName(kTab), FormAction::next},
    {functionName(kKeyDown), FormAction::next},
    {functionName(kKeyBackTab), FormAction::previous},
    {functionName(kKeyUp), FormAction::previous},
    {characterName(U'\r'), FormAction::enter},
    {characterName(U'\n'), FormAction::enter},
    {functionName(kKeyEnter), FormAction::enter},
    {functionName(kKeyBackspace), FormAction::eraseBack},
    {characterName(kBackspaceCtrlH), FormAction::eraseBack},
    {characterName(kDeleteChar), FormAction::eraseBack},
}};

enum class ListAction { close, move, open, add, remove, undo };

// The move field is read only when action is ListAction::move; other rows leave it at its default.
struct ListBinding {
  KeyName key;
  ListAction action;
  ListMove move = ListMove::up;
};

// Home and End belong to the list here, so they do not move the cursor of the search line. Keys
// missing from this table, Backspace among them, go to the search line.
constexpr std::array<ListBinding, 13> kListKeys = {{
    {characterName(kEscape), ListAction::close},
    {functionName(kKeyUp), ListAction::move, ListMove::up},
    {functionName(kKeyDown), ListAction::move, ListMove::down},
    {functionName(kKeyPageUp), ListAction::move, ListMove::pageUp},
    {functionName(kKeyPageDown), ListAction::move, ListMove::pageDown},
    {functionName(kKeyHome), ListAction::move, ListMove::home},
    {functionName(kKeyEnd), ListAction::move, ListMove::end},
    {characterName(U'\r'), ListAction::open},
    {characterName(U'\n'), ListAction::open},
    {functionName(kKeyEnter), ListAction::open},
    {functionName(functionKey(7)), ListAction::add},
    {functionName(functionKey(8)), ListAction::remove},
    {functionName(functionKey(6)), ListAction::undo},
}};

std::optional<Reply> replyTo(const KeyEvent& key) { return actionFor<Reply>(kReplyKeys, key); }

}  // namespace

EditorController::EditorController(EventPump* pump, ChatState* state, edit::EditHistory* history,
                                   const std::string* record)
    : pump_(pump), session_(state, history), search_(kMaxPhraseBytes) {
  // The record is selected before the query is read, so the search line shows the query the
  // session holds after the selection.
  if (record != nullptr) session_.selectRecord(*record);
  search_.setText(session_.query());
  message_ = session_.readOnlyText();
}

void EditorController::draw(CellGrid& grid) {
  // A search put off by a paste runs before the view is filled, so the list drawn matches the text
  // in the search line.
  if (searchPending_ && !pump_->pasting()) searchChanged();
  EditorScreenView view;
  view.session = &session_;
  view.search = &search_;
  view.listFirst = listFirst_;
  if (inForm_) {
    view.form = &form_;
    view.formFirst = formFirst_;
    view.adding = adding_;
  }
  view.message = message_;
  view.confirm = confirm_;
  view.confirmUnsaved = leaving_ != Leaving::none;
  view.confirmConflict = resolving_;
  view.confirmJoin = joining_;
  view.normal = pump_->normal();
  // The scroll is worked out for the grid being drawn and stored in the members as well as the
  // view, so the next frame scrolls on from what was last shown.
  const EditorScroll scroll = keptInView(view, grid.rows(), grid.columns());
  listFirst_ = view.listFirst = scroll.listFirst;
  formFirst_ = view.formFirst = scroll.formFirst;
  drawEditorScreen(grid, view);
}

void EditorController::onKey(const KeyEvent& key) {
  // The mouse has nothing to do here.
  if (key.kind == KeyEvent::Kind::mouse) return;
  pump_->setDirty();
  const bool pasting = pump_->pasting();
  // The put-off search runs before the key is handled; otherwise Enter or an arrow after a paste
  // would act on the list of the old query.
  if (searchPending_ && !pasting) searchChanged();
  // An Esc inside a paste is part of the pasted text and must not close anything.
  const bool escape = isCharacter(key, kEscape) && !pasting;
  if (escape && !pump_->io().escapeIsAlone()) return;
  if (!pump_->screenFits()) {
    // Nothing can be seen, so nothing but closing acts; typing not saved
    // is asked about once the screen shows the question.
    if (!escape) return;
    if (!formUnsaved()) {
      closed_ = true;
      return;
    }
    askAboutTyping(Leaving::outOfEditor);
    return;
  }
  // The question comes before the paste check, so pasted characters reach onQuestionKey too and
  // cannot change the form or the search line under the question.
  if (!confirm_.empty()) {
    onQuestionKey(key);
  } else if (pasting) {
    if (inForm_) {
      pasteIntoForm(key);
    } else {
      pasteIntoLine(&search_, key, kUnmappableInField, &pump_->pastedLine());
      // Only marks the search as due: a paste of 200 characters then costs one search instead of
      // 200.
      searchPending_ = true;
    }
  } else if (inForm_) {
    onFormKey(key);
  } else {
    onListKey(key);
  }
}

// Exactly one question: its key answers it, whatever that key is.
void EditorController::onQuestionKey(const KeyEvent& key) {
  // Cleared before the answer is handled, because saving or resolving below may put a new question
  // into confirm_, which must survive. The flags are reset first for the same reason.
  confirm_.clear();
  const std::optional<Reply> keyReply = replyTo(key);
  // Pasted text answers only a removal; the other questions take it as any
  // other key.
  const std::optional<Reply> reply = pump_->pasting() ? std::nullopt : keyReply;
  if (joining_) {
    joining_ = false;
    // Enter or д joins; any other key leaves the record as saved.
    const Answer answer = reply == Reply::yes || reply == Reply::enter ? Answer::yes : Answer::no;
    const FormResult joined = session_.joinSet(answer);
    if (answer == Answer::yes) message_ = joined.message;
    // The record was saved and the form closed before the offer was made, so the way out continues
    // whatever the answer was.
    left(std::exchange(joiningFor_, Leaving::none));
    return;
  }
  if (resolving_) {
    resolving_ = false;
    // Only the letters write or drop anything; Enter, Esc, pasted text and
    // any other key go back to the typing.
    const Answer answer = reply == Reply::yes  ? Answer::yes
                          : reply == Reply::no ? Answer::no
                                               : Answer::cancel;
    const Leaving to = std::exchange(resolvingFor_, Leaving::none);
    // The typing is still what saveForm checked for unmappable characters, since keys go to the
    // question while it is open. A yes can end in a join offer; formSaved then returns false and
    // carries the destination on.
    if (formSaved(session_.resolveConflict(answer, form_.answer().text(), form_.questionsText(),
                                           form_.directive()),
                  to)) {
      left(to);
    }
    return;
  }
  const bool yes = reply == Reply::yes || reply == Reply::enter;
  if (leaving_ != Leaving::none) {
    const Leaving to = std::exchange(leaving_, Leaving::none);
    // Enter answers Да too; any other key, Esc and pasted text among them,
    // Отмена.
    const Answer answer = yes ? Answer::yes : reply == Reply::no ? Answer::no : Answer::cancel;
    const UnsavedStep step = unsavedStep(FormExit::away, answer);
    // saveForm runs only when the step asks for it. If it is refused or raises another question,
    // saved is false and a goWhenSaved step stays in the editor.
    const bool saved = step.save && saveForm(to);
    if (step.drop) {
      inForm_ = false;
      message_.clear();
    }
    if (step.then == UnsavedStep::Then::go ||
        (step.then == UnsavedStep::Then::goWhenSaved && saved)) {
      left(to);
    }
    return;
  }
  // A removal.
  if (keyReply != Reply::yes && keyReply != Reply::enter) return;
  const edit::EditResult result = session_.remove(confirmRecord_);
  message_ = result.message;
  // A removal can be asked for from the form as well as from the list, so the form of the removed
  // record has to close.
  if (result.saved) inForm_ = false;
}

// Commands return from inside the switch; only eraseBack and unbound keys fall through to the
// editing code below it.
void EditorController::onFormKey(const KeyEvent& key) {
  const std::optional<FormAction> action = actionFor<FormAction>(kFormKeys, key);
  if (action) {
    switch (*action) {
      case FormAction::leave:
        if (formUnsaved()) {
          askAboutTyping(Leaving::toList);
          return;
        }
        inForm_ = false;
        message_.clear();
        return;
      case FormAction::save:
        saveForm(Leaving::none);
        return;
      case FormAction::remove:
        // A record being added is not in the base yet, so there is nothing to remove.
        if (!adding_) askToRemove(session_.formRow());
        return;
      case FormAction::next:
        form_.focusNext();
        return;
      case FormAction::previous:
        form_.focusPrevious();
        return;
      case FormAction::enter:
        if (form_.answerFocused()) {
          form_.focusNext();
        } else if (form_.toggleFocused()) {
          form_.toggleDirective();
        } else {
          form_.addQuestionLine();
        }
        return;
      case FormAction::eraseBack:
        break;
    }
  }
  // Must come before any line editing: on the toggle focusedLine() returns null, so keys other
  // than the space end here.
  if (form_.toggleFocused()) {
    if (isCharacter(key, U' ')) form_.toggleDirective();
    return;
  }
  // An empty question line goes, as an empty line of text would.
  if (action == FormAction::eraseBack && form_.removeEmptyQuestionLine()) return;
  editLine(form_.focusedLine(), key, kUnmappableInField);
}

void EditorController::onListKey(const KeyEvent& key) {
  const ListBinding* binding = nullptr;
  for (const ListBinding& candidate : kListKeys) {
    if (candidate.key.matches(key)) {
      binding = &candidate;
      break;
    }
  }
  if (binding == nullptr) {
    const std::string before = search_.text();
    // The text is compared because a key may only move the cursor; searching again then would
    // throw the list back to its top for nothing.
    if (editLine(&search_, key, kUnmappableInField) && search_.text() != before) searchChanged();
    return;
  }
  const std::vector<std::size_t>& shown = session_.shown();
  const std::size_t selected = session_.selectedShownIndex();
  switch (binding->action) {
    case ListAction::close:
      closed_ = true;
      break;
    case ListAction::move: {
      if (shown.empty()) break;
      // movedSelection clamps npos to the last item, so without this a move with nothing selected
      // would start from the bottom of the list instead of the top.
      const std::size_t from = selected == EditorSession::npos ? 0 : selected;
      // The message counts here because a longer one takes rows from the list, which changes how
      // far a page goes. The moved index is a place in shown, which maps it to the record's own
      // row.
      const std::size_t rows = editorListRows(message_, pump_->rows(), pump_->columns());
      session_.select(shown[movedSelection(from, shown.size(), binding->move, rows)]);
      break;
    }
    case ListAction::open:
      // Opening is allowed in a read-only base, where openForm shows the reason as the message and
      // saveForm refuses the changes.
      if (selected != EditorSession::npos) openForm(session_.selected());
      break;
    case ListAction::add:
      if (!refusedAsReadOnly()) openForm(EditorSession::npos);
      break;
    case ListAction::remove:
      if (selected != EditorSession::npos) askToRemove(session_.selected());
      break;
    case ListAction::undo:
      if (!refusedAsReadOnly()) message_ = session_.undo().message;
      break;
  }
}

// A row of npos stands for a new record: the form starts empty, and adding_ keeps F8 from acting
// on it.
void EditorController::openForm(std::size_t row) {
  session_.openForm(row);
  adding_ = row == EditorSession::npos;
  if (adding_) {
    form_.load({}, {}, false);
    message_.clear();
  } else {
    form_.load(session_.answerField(row), session_.questionsField(row),
               session_.directiveField(row));
    message_ = session_.readOnlyText();
  }
  formFirst_ = 0;
  inForm_ = true;
}

void EditorController::pasteIntoForm(const KeyEvent& key) {
  LineEditor* line = form_.focusedLine();
  if (line == nullptr) return;
  char32_t c = 0;
  if (isFunction(key, kKeyEnter)) {
    c = U'\n';
  } else if (key.kind == KeyEvent::Kind::character) {
    c = static_cast<char32_t>(key.code);
  } else {
    return;
  }
  std::optional<FieldPaster>& pasted = pump_->pastedField();
  // The paster is made on the first character of a paste and kept in the pump, so the field
  // focused at that moment sets the rule for the whole paste.
  if (!pasted) pasted.emplace(form_.answerFocused() ? PasteField::answer : PasteField::questions);
  const std::size_t droppedBefore = pasted->dropped().size();
  const std::optional<char32_t> kept = pasted->take(c);
  // The message is rewritten only when this character added something to the dropped ones, not on
  // each character that follows.
  if (pasted->dropped().size() != droppedBefore) {
    message_ = utf8ToCp1251(droppedInPasteMessage(pasted->dropped(), false));
  }
  if (!kept) return;
  if (*kept != U'\n') {
    line->insert(cp1251FromCodePoint(*kept));
    return;
  }
  // The next question line takes what stood after the cursor, as a line
  // break typed in a text would.
  const std::string rest = line->text().substr(line->cursor());
  line->killToEnd();
  form_.addQuestionLine();
  // Fetched again because adding a question line may move the lines in memory, which leaves the
  // old pointer invalid. The cursor then goes home so that the next pasted characters land before
  // the moved text.
  LineEditor* next = form_.focusedLine();
  next->setText(rest);
  next->moveHome();
}

void EditorController::searchChanged() {
  searchPending_ = false;
  // No form is open while the search line has the keys.
  session_.searchFor(search_.text(), false);
  listFirst_ = 0;
}

bool EditorController::refusedAsReadOnly() {
  if (!session_.readOnly()) return false;
  message_ = session_.readOnlyText();
  return true;
}

// The row is checked before it is used, as npos is possible; it is then kept in confirmRecord_, so
// the answer applies to the record that was named in the question.
void EditorController::askToRemove(std::size_t row) {
  if (row >= session_.recordCount() || refusedAsReadOnly()) return;
  confirm_ = session_.confirmRemoveText(row);
  message_.clear();
  confirmRecord_ = row;
}

// False means the caller must not leave yet. That includes a record that was saved but came with a
// join offer: left() is then called from onQuestionKey once the offer is answered.
bool EditorController::formSaved(const FormResult& result, Leaving to) {
  message_ = result.message;
  if (result.conflict != edit::Conflict::none) {
    // A conflict's text is shown as the question, so it is taken out of the message row.
    confirm_ = result.message;
    message_.clear();
    resolving_ = true;
    resolvingFor_ = to;
    return false;
  }
  if (result.refill) {
    const std::size_t row = session_.formRow();
    form_.load(session_.answerField(row), session_.questionsField(row),
               session_.directiveField(row));
    formFirst_ = 0;
  }
  if (result.saved) inForm_ = false;
  if (result.saved && !result.joinOffer.empty()) {
    // The person goes on once the offer is answered.
    confirm_ = result.joinOffer;
    joining_ = true;
    joiningFor_ = to;
    return false;
  }
  return result.saved;
}

bool EditorController::saveForm(Leaving to) {
  if (refusedAsReadOnly()) return false;
  // The placeholder byte is refused before the session sees the text, so it cannot be stored as
  // part of a record.
  if (form_.holdsUnmappable()) {
    message_ = edit::notInCodePageMessage();
    return false;
  }
  return formSaved(
      session_.saveForm(form_.answer().text(), form_.questionsText(), form_.directive()), to);
}

bool EditorController::formUnsaved() const {
  if (!inForm_) return false;
  // holdsUnmappable() looks at the question lines too, so one such character in a question also
  // withholds the answer from the comparison.
  const std::optional<std::string> answer =
      form_.holdsUnmappable() ? std::nullopt : std::optional<std::string>(form_.answer().text());
  return session_.formUnsaved(answer, form_.questionsText(), form_.directive(), adding_);
}

void EditorController::askAboutTyping(Leaving to) {
  confirm_ = editor_text::kUnsaved;
  message_.clear();
  leaving_ = to;
}

// Only outOfEditor needs action; for toList the form has already been closed by the save or by
// dropping the typing.
void EditorController::left(Leaving to) {
  if (to == Leaving::outOfEditor) closed_ = true;
}

}  // namespace zorvan::tui
