// What every front end's knowledge editor and «Почему?» view do, apart from
// drawing: the search line and the rows it lets through, the cells of a row,
// the edit form's fields turned into a record and back, the changes and
// their undo, and the texts the views show. A front end keeps one session
// per opening of its view, draws what it says, and gives it the keys.
// All text is Windows-1251; each front end converts it for its screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "edit/edit_history.h"
#include "edit/knowledge_editor.h"
#include "edit/why_answer.h"
#include "edit/word_likeness.h"
#include "state/chat_state.h"
#include "text/cp1251.h"

namespace zorvan {

// The editor's labels, buttons and messages, the same in every front end.
namespace editor_text {
using namespace zorvan::literals;
inline constexpr std::string_view kTitle = "Править базу"_cp;
inline constexpr std::string_view kSearch = "Найти:"_cp;
inline constexpr std::string_view kAnswerColumn = "Ответ"_cp;
inline constexpr std::string_view kQuestionsColumn = "Вопросы"_cp;
inline constexpr std::string_view kSetColumn = "Набор"_cp;
inline constexpr std::string_view kAnswer = "Ответ:"_cp;
inline constexpr std::string_view kQuestions = "Вопросы (по одному в строке):"_cp;
inline constexpr std::string_view kDirective =
    "Это команда бота (_TIME_, _EXIT_, _PYT_, _ZAPYSK_)"_cp;
inline constexpr std::string_view kSave = "Сохранить"_cp;
inline constexpr std::string_view kDelete = "Удалить"_cp;
inline constexpr std::string_view kAdd = "Новая запись"_cp;
inline constexpr std::string_view kUndo = "Отменить правку"_cp;
inline constexpr std::string_view kClose = "Закрыть"_cp;
inline constexpr std::string_view kSaved = "Сохранено в базе."_cp;
inline constexpr std::string_view kDeleted = "Запись удалена из базы."_cp;
inline constexpr std::string_view kAdded = "Запись добавлена в базу."_cp;
// Before the answer of a row the search found only by likeness.
inline constexpr std::string_view kFoundByLikeness = "(похоже) "_cp;
inline constexpr std::string_view kNothingToUndo =
    "Отменять нечего: в этот раз базу не правили."_cp;
inline constexpr std::string_view kReadOnly = "Только просмотр: "_cp;
inline constexpr std::string_view kWhyTitle = "Почему такой ответ?"_cp;
inline constexpr std::string_view kOpenInEditor = "Открыть в редакторе"_cp;
inline constexpr std::string_view kUnsaved = "Правка этой записи не сохранена. Сохранить её?"_cp;
}  // namespace editor_text

// A row's place in the set of records that ask the same question (the set
// the bot picks an answer from at random): its number and the set's size.
struct QuestionSet {
  std::size_t number = 1;
  std::size_t size = 1;
};

// How saving the edit form ended.
struct FormResult {
  bool saved = false;
  // The confirmation, the reason nothing was saved, or the question to ask
  // when conflict is set.
  std::string message;
  // Set when the form's record was changed or removed by another copy of the
  // program: nothing was written, and the front end asks message with
  // Да / Нет / Отмена and hands the answer to resolveConflict.
  edit::Conflict conflict = edit::Conflict::none;
  // The form is to be filled anew from formRow() (the base's text taken in
  // place of the typing).
  bool refill = false;
  // For a changed record, its text in the base now.
  std::string current;
  // After a save, when another record always answers every question of the
  // saved one: the offer to put it into that record's set, for the front
  // end to ask with Да / Нет and hand the answer to joinSet. The message
  // then says who answers instead.
  std::string joinOffer = {};
};

// The person's answer to a question of the editor.
enum class Answer { yes, no, cancel };

// Where the person goes from an edit form that holds typing not saved:
// away from it (to another record, to a new record's form, out of the
// editor) or to take back the base's last change, which refills the form.
enum class FormExit { away, undo };

// What the answer to editor_text::kUnsaved comes to, in this order.
struct UnsavedStep {
  // The form is saved first, as Сохранить saves it; a refused save says
  // why in the message line and keeps the typing in the form.
  bool save = false;
  // The typing is dropped: the form shows its record as the base holds it
  // (leaving the form away may simply replace it).
  bool drop = false;
  enum class Then {
    stay,         // the person stays in the form
    go,           // the person goes where they were going
    goWhenSaved,  // goes when the save succeeded, stays on a refusal
  };
  Then then = Then::stay;

  bool operator==(const UnsavedStep&) const = default;
};

// Да saves; leaving away then goes on when the save succeeded, and undo
// never goes on (it would take back that very save). Нет drops the typing
// and goes on. Отмена stays with the typing.
UnsavedStep unsavedStep(FormExit exit, Answer answer);

// The whole decision for a front end whose question waits for its answer:
// true to go on. Nothing is asked without unsaved typing; ask puts
// editor_text::kUnsaved with Да / Нет / Отмена, save saves as Сохранить does
// (true when saved), drop (which may be empty) shows the form's record again.
bool mayLeaveForm(bool unsaved, FormExit exit, const std::function<Answer()>& ask,
                  const std::function<bool()>& save, const std::function<void()>& drop);

class EditorSession {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // state and history must outlive the session; the base is read at once.
  // history is the run's undo list, shared by every opening of the editor
  // (without one, the session keeps its own).
  explicit EditorSession(ChatState* state, edit::EditHistory* history = nullptr);

  // Reads the base afresh and keeps the search; the selection and the form
  // stay on their records (found by text). A selection that was the form's
  // record goes with it (to none when it is gone); another falls back to
  // the first row shown when its record is gone.
  void reload();

  bool readOnly() const { return editor_.readOnly(); }
  // "Только просмотр: " and the reason, or empty.
  std::string readOnlyText() const;

  // The search line: the rows shown are those it finds, in the file's order:
  // the records holding all its words or its text, and those
  // found by likeness, where every word of the search is like a word of the
  // record as the bot's second look takes words (edit/word_likeness.h:
  // another form, one typo, smileys and "ё" aside).
  void setQuery(std::string_view query);
  // The search line as the person changes it: setQuery, and a selected
  // record the search now hides gives way to the first row shown, or to
  // none when no row is, unless formKept (a new record's form, or typing
  // not saved: the form stays on its record until the person chooses
  // another). True when the selection changed, for the form to show it.
  bool searchFor(std::string_view query, bool formKept);
  const std::string& query() const { return query_; }
  const std::vector<std::size_t>& shown() const { return shown_; }
  std::size_t recordCount() const { return editor_.records().size(); }
  // "12 из 556".
  std::string countText() const { return editor_.countText(shown_.size()); }

  // The cells of record row: its answer, its question variants joined by
  // " / ", and its set ("2 из 3"; empty for a question no other record asks).
  std::string answerCell(std::size_t row) const;
  std::string questionsCell(std::size_t row) const;
  std::string setCell(std::size_t row) const;
  QuestionSet questionSet(std::size_t row) const;
  // Whether the search shows row only because it is found by likeness.
  bool foundByLikeness(std::size_t row) const;
  // The answer cell as the list shows it: after editor_text::kFoundByLikeness
  // for a row found by likeness.
  std::string listAnswerCell(std::size_t row) const;

  // Cells and fields of a row past the end (npos: nothing selected) are
  // empty, and changes to one do nothing.
  // The edit form of record row: its answer, its variants one a line ("\n"
  // between them), and whether its answer is a command of the bot.
  std::string answerField(std::size_t row) const;
  std::string questionsField(std::size_t row) const;
  bool directiveField(std::size_t row) const;

  // The edit form. A front end opens it on the record it fills the form
  // from (a row past the end or npos: the empty form of a new record). The
  // form stays tied to that record by its text, whatever reloads the list
  // meanwhile, so saving it changes that record and no other.
  void openForm(std::size_t row);
  bool formIsNew() const { return formNew_; }
  // Where the form's record stands now; npos for a new record or one no
  // longer in the base.
  std::size_t formRow() const { return formRow_; }
  // Whether the form's fields hold something that saving would change:
  // for a record, fields that make another record or another directive
  // mark than the record as opened (blank question lines and line-break
  // style aside); for the empty form of a new record, any text typed. A
  // front end asks editor_text::kUnsaved before the form is left with such
  // fields.
  bool formDiffers(std::string_view answer, std::string_view questions, bool directive) const;
  // Whether leaving the form asks about its typing: never in a read-only
  // editor, nor for a form with neither a record nor a new one in it
  // (adding: the form is a new record's); always when a field holds a
  // character Windows-1251 has no byte for (nothing, read exactly), which no
  // record holds; otherwise when formDiffers.
  bool formUnsaved(const std::optional<std::string>& answer,
                   const std::optional<std::string>& questions, bool directive, bool adding) const;
  // Adds the form's new record or changes its record. When another copy of
  // the program changed or removed that record, nothing is written and the
  // result holds the question to ask (see FormResult).
  FormResult saveForm(std::string_view answer, std::string_view questions, bool directive);
  // The answer to saveForm's question. A removed record: Да adds the typing
  // as a new record. A changed one: Да writes the typing in place of the
  // base's text, Нет takes the base's text into the form (refill) and drops
  // the typing. Отмена, and Нет for a removed record, write nothing and keep
  // the typing.
  FormResult resolveConflict(Answer answer, std::string_view answerText, std::string_view questions,
                             bool directive);
  // The answer to a save's joinOffer: Да gives the saved record the
  // question text of the set that answers it, saved as any change is (and
  // taken back by undo); Нет leaves it as saved. The form follows the
  // record.
  FormResult joinSet(Answer answer);

  // The record the form's fields make: questions are split at line breaks
  // (CR LF, LF or CR), trimmed of blanks at their ends, and blank lines are
  // left out.
  static edit::RecordDraft draftOfFields(std::string_view answer, std::string_view questions);

  // The changes besides the form's, each saved at once. On success the
  // message is one of the editor_text confirmations and the selection is
  // the changed record (or, after a removal, the row that took its place);
  // on refusal nothing is written, the message says why, and the selection
  // stays on its record. A removal names the record by the text row shows
  // now; undo takes back the newest change of the run.
  edit::EditResult remove(std::size_t row);
  edit::EditResult add(std::string_view answer, std::string_view questions, bool directive);
  bool canUndo() const { return editor_.canUndo(); }
  edit::EditResult undo();

  // The question asked before removing record row.
  std::string confirmRemoveText(std::size_t row) const;

  // The record selected: a row of the base (shown or not), or npos.
  std::size_t selected() const { return selected_; }
  void select(std::size_t row) { selected_ = row; }
  // Selects the record with this text, clearing a search that hides it.
  // False when no record has it any more.
  bool selectRecord(std::string_view text);
  // The place of the selection among the rows shown, or npos.
  std::size_t selectedShownIndex() const;

  const edit::KnowledgeEditor& editor() const { return editor_; }

 private:
  void refilter();
  // Adds to shown_ the rows found by likeness alone.
  void findAlike();
  void indexSets();
  void selectAfterChange(std::string_view text, std::size_t row);
  // After the list was read again: the selection and the form found by
  // their texts near their old rows.
  void follow(const std::string& selectedText);
  std::size_t nearestRow(const std::string& text, std::size_t near) const;
  // The question about the form's record, not found in the base by its text.
  FormResult formConflict();
  // A saved form's result, told when its record is never given and offered
  // the set that answers instead.
  FormResult afterSave(std::string message);

  ChatState* state_;
  edit::KnowledgeEditor editor_;
  std::string query_;
  std::vector<std::size_t> shown_;
  // Per row, whether findAlike added it. The records' distinct words made
  // ready for comparing, and per record the places of its words among
  // them: worked out when a search first needs them after the list was
  // read (wordsReady_).
  std::vector<bool> byLikeness_;
  std::vector<edit::ComparedWord> distinctWords_;
  std::vector<std::vector<std::uint32_t>> recordWords_;
  bool wordsReady_ = false;
  std::vector<QuestionSet> sets_;
  std::size_t selected_ = npos;
  // The form: its record's text as opened (or as last saved), where that
  // record stands, and the conflict a save found.
  bool formNew_ = true;
  std::string formText_;
  std::size_t formRow_ = npos;
  // The records related to the form's (same answer or questions) when it
  // was opened: what is new among them is its record as another copy left it.
  std::vector<std::string> formRelated_;
  edit::Conflict conflict_ = edit::Conflict::none;
  std::string conflictText_;
  // The record a save's joinOffer is about, as saved, and its draft in the
  // set it was offered.
  std::string joinFrom_;
  std::optional<edit::RecordDraft> joinDraft_;
};

// «Почему такой ответ?» as a front end shows it: the lines of the
// explanation, and the records it names that the editor can open (the one
// that answered first, then the rest of its set, or the nearest after a
// miss), each as its record text with a one-line label.
struct WhyView {
  std::vector<std::string> lines;
  struct Openable {
    std::string record;
    std::string label;
  };
  std::vector<Openable> records;
};

WhyView whyView(ChatState* state);

}  // namespace zorvan
