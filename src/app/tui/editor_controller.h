// The knowledge editor over the whole screen: the list of records with its
// search line, the form of one record, and the questions asked over either
// (a removal, typing not saved, typing whose record another copy of the
// program changed). Each of the three has its key table; the editor passes
// a key to the one in front.
#pragma once

#include <cstddef>
#include <string>

#include "app/common/editor_session.h"
#include "app/tui/editor_view.h"
#include "app/tui/event_pump.h"
#include "app/tui/line_editor.h"

namespace zorvan::tui {

class EditorController : public Controller {
 public:
  // Opens the editor on state, the dialogue's, with the record of this
  // text selected, if any. history holds the dialogue's changes of this
  // run, for «Отменить правку» across every opening of the editor. pump,
  // state and history must outlive the controller.
  EditorController(EventPump* pump, ChatState* state, edit::EditHistory* history,
                   const std::string* record);

  void draw(CellGrid& grid) override;
  void onKey(const KeyEvent& key) override;
  bool done() const override { return closed_; }
  void onPasteCutShort() override { pump_->setDirty(); }

 private:
  // Where the person was going when asked about the form's typing.
  enum class Leaving { none, toList, outOfEditor };

  void onQuestionKey(const KeyEvent& key);
  void onFormKey(const KeyEvent& key);
  void onListKey(const KeyEvent& key);
  // A pasted character into the form's focused line, by the editor fields'
  // rule: a line break pasted into the questions starts the next question
  // line.
  void pasteIntoForm(const KeyEvent& key);

  void searchChanged();
  // A change of a base that may not be changed says why instead.
  bool refusedAsReadOnly();
  void askToRemove(std::size_t row);
  // How a save of the form ended: the form closes once it is saved, takes
  // the base's text when the person chose it, and otherwise stays open with
  // the typing; a question about another copy's change is put to the
  // person. True when the form was saved and closed.
  bool formSaved(const FormResult& result, Leaving to);
  // Saves the form as F2 does; true when it was saved and the form closed.
  // A refusal leaves its message and the form open.
  bool saveForm(Leaving to);
  // The form holds typing that saving would write, so leaving it asks first.
  bool formUnsaved() const;
  void askAboutTyping(Leaving to);
  void openForm(std::size_t row);
  // Leaving for to happened: out of the editor closes it.
  void left(Leaving to);

  EventPump* pump_;
  EditorSession session_;
  LineEditor search_;
  std::size_t listFirst_ = 0;
  EditorForm form_;
  bool inForm_ = false;
  bool adding_ = false;
  int formFirst_ = 0;
  std::string message_;
  std::string confirm_;
  std::size_t confirmRecord_ = EditorSession::npos;
  // Set while the question is about the form's typing rather than a removal.
  Leaving leaving_ = Leaving::none;
  // Set while the question is what to do with typing whose record another
  // copy of the program changed or removed, and where the person was going.
  bool resolving_ = false;
  Leaving resolvingFor_ = Leaving::none;
  // Set while the question is whether to put the record just saved into
  // the set that always answers its question, and where the person was
  // going when it was saved.
  bool joining_ = false;
  Leaving joiningFor_ = Leaving::none;
  // Text pasted into the search line is searched for once the paste ends,
  // not once a character.
  bool searchPending_ = false;
  bool closed_ = false;
};

}  // namespace zorvan::tui
