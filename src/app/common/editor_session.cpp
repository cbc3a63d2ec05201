/*
 * Holds the state behind a knowledge editor view: the rows a search lets through, the selected
 * row, and an edit form tied to its record by text, because row numbers shift when the base
 * changes. After a reread or a change, the question sets and the filtered rows are rebuilt first,
 * and then the selection and the form's row are worked out again. A save can leave a pending
 * conflict or a pending join offer in the session, which resolveConflict or joinSet takes up in a
 * later call. The free functions at the end settle what becomes of unsaved typing and turn the
 * explanation of the last reply into lines and openable records.
 */
#include "app/common/editor_session.h"

#include <algorithm>

#include "base/normalise.h"
#include "base/record_text.h"
#include "edit/never_heard.h"
#include "reply/answer.h"
#include "text/cp1251.h"
#include "text/latin_case.h"

namespace zorvan {

using namespace zorvan::literals;

namespace {

std::string joined(const std::vector<std::string>& parts, std::string_view between) {
  std::string text;
  for (const std::string& part : parts) {
    // The test is on the text so far, not on the position, so empty parts at the front leave no
    // separator behind: an empty part and then "a" give just "a".
    if (!text.empty()) text += between;
    text += part;
  }
  return text;
}

// The first words of an answer, for a label of one line.
std::string shortened(std::string_view text, std::size_t room) {
  if (text.size() <= room) return std::string(text);
  // The dots count towards room, so with room 60 a text of 61 bytes keeps 57 and gains 3. The
  // subtraction is unsigned, so room must be at least 3.
  return std::string(text.substr(0, room - 3)) + "...";
}

// A confirmation, with what the rules would have the person look at again.
std::string withHint(std::string_view confirmation, const edit::RecordDraft& draft) {
  std::string message(confirmation);
  if (const std::string hint = edit::draftHint(draft); !hint.empty()) message += " " + hint;
  return message;
}

// The words of a search or of a record's text (split at blanks and "#") as
// matching holds them, Latin letters lowered as matching compares them.
std::vector<std::string> searchWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  // Runs one step past the last byte so that a word at the very end is closed too; the bound in
  // the next test keeps that step from reading text[i].
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ' ' && text[i] != '#') continue;
    std::string word = slotWord(text.substr(start, i - start));
    for (char& c : word) c = foldLatin(c);
    // Pieces that slotWord leaves empty are dropped, so they never become words to match.
    if (!word.empty()) words.push_back(std::move(word));
    start = i + 1;
  }
  return words;
}

}  // namespace

EditorSession::EditorSession(ChatState* state, edit::EditHistory* history)
    : state_(state), editor_(state, history) {
  // The order matters: the filter works on the records just opened, and the selection is taken
  // from the rows it lets through. The form stays that of a new record until openForm is called.
  editor_.open();
  indexSets();
  refilter();
  selected_ = shown_.empty() ? npos : shown_.front();
}

void EditorSession::reload() {
  // A copy, not a reference, because open() reads the records afresh and the old text is needed
  // afterwards to find the selection.
  const std::string selectedText =
      selected_ < recordCount() ? editor_.records()[selected_] : std::string();
  editor_.open();
  follow(selectedText);
}

// The same text may stand in several rows, so the match closest to near wins. Only a strictly
// smaller distance replaces the best so far, so a tie keeps the upper row: with matches at 2 and 6
// and near 4, the result is 2. The distance subtracts the smaller from the larger because the
// numbers are unsigned.
std::size_t EditorSession::nearestRow(const std::string& text, std::size_t near) const {
  const std::vector<std::string>& records = editor_.records();
  std::size_t best = npos;
  const auto distance = [&](std::size_t k) { return k > near ? k - near : near - k; };
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i] == text && (best == npos || distance(i) < distance(best))) best = i;
  }
  return best;
}

void EditorSession::follow(const std::string& selectedText) {
  indexSets();
  refilter();
  // Worked out before formRow_ moves, while both row numbers still refer to the list as it was
  // before the reread. Comparing the text as well guards against equal numbers that no longer mean
  // the same record.
  const bool selectionIsForm = !formNew_ && selected_ == formRow_ && selectedText == formText_;
  // npos becomes 0 as the starting place; measured from npos itself, the last match would count as
  // nearest.
  if (!formNew_) formRow_ = nearestRow(formText_, formRow_ == npos ? 0 : formRow_);
  if (selectionIsForm) {
    // The list shows the form's record, or nothing once it is gone: never
    // another record beside typing meant for this one.
    selected_ = formRow_;
    return;
  }
  const std::size_t row =
      selectedText.empty() ? npos : nearestRow(selectedText, selected_ == npos ? 0 : selected_);
  selected_ = row != npos ? row : (shown_.empty() ? npos : shown_.front());
}

std::string EditorSession::readOnlyText() const {
  if (!readOnly()) return {};
  return std::string(editor_text::kReadOnly) + editor_.readOnlyReason();
}

void EditorSession::setQuery(std::string_view query) {
  query_ = query;
  refilter();
}

bool EditorSession::searchFor(std::string_view query, bool formKept) {
  setQuery(query);
  // A selection that the new search still shows is left alone, so typing in the search line does
  // not move it needlessly.
  if (formKept || selectedShownIndex() != npos) return false;
  const std::size_t before = selected_;
  selected_ = shown_.empty() ? npos : shown_.front();
  return selected_ != before;
}

void EditorSession::refilter() {
  shown_ = editor_.find(query_);
  // The marks are cleared for every record before findAlike sets them again, so none survives from
  // the previous search.
  byLikeness_.assign(recordCount(), false);
  findAlike();
}

// Compares each search word with each distinct word of the base once and keeps the outcome in a
// table; a record then needs table lookups alone. Two search words against 5000 distinct words
// cost at most 10000 comparisons, however often those words recur in the records.
void EditorSession::findAlike() {
  std::vector<edit::ComparedWord> queryWords;
  for (const std::string& word : searchWords(query_)) {
    edit::ComparedWord compared = edit::comparedWord(word);
    if (!compared.form.empty()) queryWords.push_back(std::move(compared));
  }
  // Without this return, all_of over an empty list would be true below and every record would be
  // added as alike.
  if (queryWords.empty()) return;
  const std::vector<std::string>& records = editor_.records();
  // The word tables outlive one search, so changing the query does not rebuild them; indexSets
  // clears the flag whenever the list may have changed.
  if (!wordsReady_) {
    // Records share most of their words: each distinct word is stemmed once.
    std::unordered_map<std::string, std::uint32_t> places;
    distinctWords_.clear();
    recordWords_.assign(records.size(), {});
    for (std::size_t row = 0; row < records.size(); ++row) {
      for (std::string& word : searchWords(records[row])) {
        // A new word gets the current size as its place, which is exactly where the push_back
        // below puts it; a known word keeps its old place. Words a, b, a in order get places 0, 1,
        // 0.
        const auto [place, added] =
            places.try_emplace(std::move(word), static_cast<std::uint32_t>(distinctWords_.size()));
        // Reads the word back from the map key, since the string itself was moved into the map.
        if (added) distinctWords_.push_back(edit::comparedWordLater(place->first));
        recordWords_[row].push_back(place->second);
      }
    }
    wordsReady_ = true;
  }
  // Per word of the search, which distinct words are like it.
  std::vector<std::vector<bool>> like(queryWords.size());
  for (std::size_t q = 0; q < queryWords.size(); ++q) {
    like[q].resize(distinctWords_.size());
    for (std::size_t d = 0; d < distinctWords_.size(); ++d) {
      like[q][d] = edit::alike(queryWords[q], &distinctWords_[d]);
    }
  }
  std::vector<bool> found(records.size(), false);
  for (const std::size_t row : shown_) found[row] = true;
  bool added = false;
  for (std::size_t row = 0; row < records.size(); ++row) {
    // Rows the plain search already found are skipped, so they are neither listed twice nor marked
    // as found by likeness.
    if (found[row]) continue;
    const std::vector<std::uint32_t>& words = recordWords_[row];
    // Every search word must be like at least one word of the record; several search words may be
    // satisfied by the same word.
    const bool alike = std::all_of(like.begin(), like.end(), [&](const std::vector<bool>& q) {
      return std::any_of(words.begin(), words.end(), [&](std::uint32_t d) { return q[d]; });
    });
    if (!alike) continue;
    byLikeness_[row] = true;
    shown_.push_back(row);
    added = true;
  }
  // The added rows sit at the end, but the binary searches over shown_ need ascending order: 1, 4
  // with 2 added becomes 1, 2, 4.
  if (added) std::sort(shown_.begin(), shown_.end());
}

bool EditorSession::foundByLikeness(std::size_t row) const {
  return row < byLikeness_.size() && byLikeness_[row];
}

std::string EditorSession::listAnswerCell(std::size_t row) const {
  if (!foundByLikeness(row)) return answerCell(row);
  return std::string(editor_text::kFoundByLikeness) + answerCell(row);
}

// Two passes, because a row's cell needs the full size of its set before the later members are
// reached. Questions A, B, A give the rows 1 of 2, 1 of 1 and 2 of 2. Must run after each change
// of the list and before refilter, since it also marks the word tables as stale.
void EditorSession::indexSets() {
  const std::vector<std::string>& records = editor_.records();
  wordsReady_ = false;  // worked out again by the next search that needs them
  std::unordered_map<std::string_view, std::size_t> sizes;
  sizes.reserve(records.size());
  for (const std::string& record : records) {
    const std::string_view question = splitRecordText(record).questions;
    if (!question.empty()) ++sizes[question];
  }
  std::unordered_map<std::string_view, std::size_t> seen;
  sets_.assign(records.size(), QuestionSet{});
  for (std::size_t row = 0; row < records.size(); ++row) {
    const std::string_view question = splitRecordText(records[row]).questions;
    // A record without a question keeps the default 1 of 1 and so shows no set cell; otherwise all
    // such records would count as one set.
    if (question.empty()) continue;
    sets_[row] = {++seen[question], sizes[question]};
  }
}

QuestionSet EditorSession::questionSet(std::size_t row) const {
  return row < sets_.size() ? sets_[row] : QuestionSet{};
}

std::string EditorSession::answerCell(std::size_t row) const {
  return row < recordCount() ? editor_.draft(row).answer : std::string();
}

std::string EditorSession::questionsCell(std::size_t row) const {
  return row < recordCount() ? joined(editor_.draft(row).variants, " / ") : std::string();
}

std::string EditorSession::setCell(std::size_t row) const {
  const QuestionSet set = questionSet(row);
  if (set.size < 2) return {};
  return std::to_string(set.number) + std::string(" из "_cp) + std::to_string(set.size);
}

std::string EditorSession::answerField(std::size_t row) const { return answerCell(row); }

std::string EditorSession::questionsField(std::size_t row) const {
  return row < recordCount() ? joined(editor_.draft(row).variants, "\n") : std::string();
}

bool EditorSession::directiveField(std::size_t row) const {
  return row < recordCount() && editor_.isDirective(row);
}

edit::RecordDraft EditorSession::draftOfFields(std::string_view answer,
                                               std::string_view questions) {
  return edit::draftOfForm(answer, questions);
}

// Copies the record's text, so the form keeps its record when rows move. A conflict still waiting
// for an answer is dropped, since it concerned the form's previous content.
void EditorSession::openForm(std::size_t row) {
  conflict_ = edit::Conflict::none;
  conflictText_.clear();
  formNew_ = row >= recordCount();
  formRow_ = formNew_ ? npos : row;
  formText_ = formNew_ ? std::string() : editor_.records()[row];
  formRelated_ =
      formNew_ ? std::vector<std::string>() : edit::relatedRecords(editor_.records(), formText_);
}

bool EditorSession::formDiffers(std::string_view answer, std::string_view questions,
                                bool directive) const {
  const edit::RecordDraft draft = draftOfFields(answer, questions);
  // For a new record the directive mark alone does not count as typing.
  if (formNew_) return !draft.answer.empty() || !draft.variants.empty();
  const edit::RecordDraft opened = edit::draftOf(formText_);
  // Blanks at a question's ends that the record holds are no typing.
  return draft != draftOfFields(opened.answer, joined(opened.variants, "\n")) ||
         directive != isDirectiveAnswer(opened.answer);
}

// Relies on the caller having followed the list already, so the records searched are current. An
// index past the end means no successor was found, which is the removed case. The conflict and its
// text stay in the session because the person's answer arrives in a separate call.
FormResult EditorSession::formConflict() {
  const std::vector<std::string>& records = editor_.records();
  const std::size_t now =
      edit::successorOf(records, formText_, formRow_ == npos ? 0 : formRow_, formRelated_);
  conflict_ = now < records.size() ? edit::Conflict::changed : edit::Conflict::gone;
  conflictText_ = now < records.size() ? records[now] : std::string();
  FormResult form{false, {}, conflict_, false, conflictText_};
  if (conflict_ == edit::Conflict::gone) {
    form.message =
        "Эту запись тем временем удалили в другой копии программы. Сохранить набранное "
        "как новую запись?"_cp;
  } else {
    const edit::RecordDraft base = edit::draftOf(conflictText_);
    form.message = std::string(
                       "Эту запись тем временем изменили в другой копии программы. "
                       "Сейчас в базе: «"_cp) +
                   base.answer + std::string("», вопросы: «"_cp) + joined(base.variants, " / ") +
                   std::string(
                       "». Да — записать вашу правку вместо неё; Нет — взять в форму "
                       "запись из базы (набранное пропадёт); Отмена — вернуться к "
                       "правке."_cp);
  }
  return form;
}

FormResult EditorSession::saveForm(std::string_view answer, std::string_view questions,
                                   bool directive) {
  conflict_ = edit::Conflict::none;
  if (formNew_) {
    const edit::EditResult added = add(answer, questions, directive);
    if (!added.saved) return {false, added.message, edit::Conflict::none, false, {}};
    // add has selected the new record, so this ties the form to it and the next save changes that
    // record instead of adding another. It must precede afterSave, which reads formNew_ and
    // formText_.
    openForm(selected_);
    return afterSave(added.message);
  }
  const std::string selectedText =
      selected_ < recordCount() ? editor_.records()[selected_] : std::string();
  const edit::RecordDraft draft = draftOfFields(answer, questions);
  const std::size_t near = formRow_ == npos ? 0 : formRow_;
  const edit::EditResult result = editor_.replace(formText_, near, draft, directive);
  if (result.saved) {
    // formText_ still holds the text from before the save, so the form's row found in this call
    // may be npos or another identical record; openForm then ties the form to the saved text.
    selectAfterChange(edit::recordTextOf(draft), near);
    openForm(selected_);
    return afterSave(withHint(editor_text::kSaved, draft));
  }
  // Comes before the conflict is examined, so that formConflict starts from the form's row as it
  // stands now.
  follow(selectedText);
  if (result.conflict != edit::Conflict::none) return formConflict();
  return {false, result.message, edit::Conflict::none, false, {}};
}

FormResult EditorSession::resolveConflict(Answer answer, std::string_view answerText,
                                          std::string_view questions, bool directive) {
  // Taken and cleared at once, so one question is answered once; a second call finds no conflict
  // and returns an empty result.
  const edit::Conflict conflict = conflict_;
  conflict_ = edit::Conflict::none;
  if (answer == Answer::cancel || conflict == edit::Conflict::none) return {};
  if (conflict == edit::Conflict::gone) {
    if (answer == Answer::no) return {};
    // Turned into a new record's form, the typing goes through the add branch of saveForm, where
    // no old text has to be found.
    formNew_ = true;
    formRow_ = npos;
    formText_.clear();
    return saveForm(answerText, questions, directive);
  }
  // The record as the base holds it now becomes the form's record.
  const std::size_t row = nearestRow(conflictText_, formRow_ == npos ? 0 : formRow_);
  // The text seen at the conflict may itself have left the list since; then nothing is written and
  // the form keeps its old tie.
  if (row == npos) return {};
  formText_ = conflictText_;
  formRow_ = row;
  formRelated_ = edit::relatedRecords(editor_.records(), formText_);
  // The form now rests on the base's current text, so the save replaces that text. If the record
  // changes yet again, saveForm reports a new conflict.
  if (answer == Answer::yes) return saveForm(answerText, questions, directive);
  selected_ = row;
  if (selectedShownIndex() == npos) setQuery({});
  return {false, {}, edit::Conflict::none, true, {}};
}

FormResult EditorSession::afterSave(std::string message) {
  FormResult form{true, std::move(message), edit::Conflict::none, false, {}};
  // An offer left from an earlier save is withdrawn first, so joinSet cannot act on a record saved
  // before this one.
  joinFrom_.clear();
  joinDraft_.reset();
  if (formNew_) return form;
  const edit::HeardCheck check = edit::checkHeard(state_, formText_);
  if (check.lost.empty()) return form;
  form.message += " " + edit::heardText(check);
  joinDraft_ = edit::joinedDraft(edit::draftOf(formText_), check);
  // There may be lost questions but no set to join; the message then still says who answers,
  // without an offer.
  if (joinDraft_) {
    joinFrom_ = formText_;
    form.joinOffer = edit::joinOfferText(check);
  }
  return form;
}

FormResult EditorSession::joinSet(Answer answer) {
  const std::optional<edit::RecordDraft> draft = std::move(joinDraft_);
  const std::string from = std::move(joinFrom_);
  // Moving from an optional leaves it engaged with a moved-from value, so it must be reset for the
  // offer to be gone.
  joinDraft_.reset();
  joinFrom_.clear();
  if (answer != Answer::yes || !draft) return {};
  const std::size_t near = formRow_ == npos ? 0 : formRow_;
  const edit::EditResult result =
      editor_.replace(from, near, *draft, isDirectiveAnswer(draft->answer));
  if (!result.saved) {
    reload();
    return {false, result.message, edit::Conflict::none, false, {}};
  }
  // The form may have been opened on something else since the offer was made; it is brought back
  // to the offered record before its new text is selected.
  formNew_ = false;
  formText_ = from;
  selectAfterChange(edit::recordTextOf(*draft), near);
  openForm(selected_);
  return {true,
          std::string("Запись поставлена в набор: ответ на этот вопрос бот выбирает из них "
                      "случайно."_cp),
          edit::Conflict::none,
          false,
          {}};
}

// An empty text means there is no record to look for, as after a removal or an undo, and the
// selection goes by row instead. The indexes are rebuilt first because everything below reads
// shown_.
void EditorSession::selectAfterChange(std::string_view text, std::size_t row) {
  indexSets();
  refilter();
  if (!formNew_) formRow_ = nearestRow(formText_, formRow_ == npos ? row : formRow_);
  const std::size_t found = text.empty() ? npos : editor_.rowOf(text);
  if (found < recordCount()) {
    selected_ = found;
    if (selectedShownIndex() == npos) {
      // A changed record the search no longer finds stays in view.
      shown_.insert(std::lower_bound(shown_.begin(), shown_.end(), found), found);
    }
    return;
  }
  // The row that took the removed record's place, or the last one shown.
  const auto next = std::lower_bound(shown_.begin(), shown_.end(), row);
  // With rows 2, 5, 9 shown and row 5 removed, the list becomes 2, 8 and row 8 is selected. Had
  // row 9 gone, nothing at or after it would be left and row 5 would be taken.
  selected_ = next != shown_.end() ? *next : (shown_.empty() ? npos : shown_.back());
}

edit::EditResult EditorSession::remove(std::size_t row) {
  if (row >= recordCount()) return {false, {}};
  // With nothing selected, the row to be removed stands in, so a refusal leaves the selection on
  // that record.
  const std::string selectedText = editor_.records()[selected_ < recordCount() ? selected_ : row];
  edit::EditResult result = editor_.remove(row);
  if (result.saved) {
    result.message = editor_text::kDeleted;
    selectAfterChange({}, row);
  } else {
    follow(selectedText);
  }
  return result;
}

edit::EditResult EditorSession::add(std::string_view answer, std::string_view questions,
                                    bool directive) {
  const edit::RecordDraft draft = draftOfFields(answer, questions);
  edit::EditResult result = editor_.add(draft, directive);
  if (result.saved) {
    result.message = withHint(editor_text::kAdded, draft);
    // The count lies past every row, so if the new text were not found, the last row shown would
    // be selected.
    selectAfterChange(edit::recordTextOf(draft), recordCount());
  }
  return result;
}

edit::EditResult EditorSession::undo() {
  if (!editor_.canUndo()) return {false, std::string(editor_text::kNothingToUndo)};
  const std::size_t before = selected_;
  const std::string selectedText =
      before < recordCount() ? editor_.records()[before] : std::string();
  edit::EditResult result = editor_.undo();
  if (result.saved) {
    // No text is passed, so the selection stays by place: the first row shown at or after the old
    // one, else the last.
    selectAfterChange({}, before == npos ? 0 : before);
  } else {
    follow(selectedText);
  }
  return result;
}

std::string EditorSession::confirmRemoveText(std::size_t row) const {
  return std::string("Удалить запись «"_cp) + shortened(answerCell(row), 60) +
         std::string("»? Отменить удаление можно правкой «Отменить правку»."_cp);
}

bool EditorSession::formUnsaved(const std::optional<std::string>& answer,
                                const std::optional<std::string>& questions, bool directive,
                                bool adding) const {
  if (readOnly()) return false;
  // Without a record or a new one in the form, no save could keep it.
  if (!adding && formNew_) return false;
  // Must come before the next line, which reads both values.
  if (!answer || !questions) return true;
  return formDiffers(*answer, *questions, directive);
}

bool EditorSession::selectRecord(std::string_view text) {
  const std::size_t row = editor_.rowOf(text);
  if (row >= recordCount()) return false;
  // Set before the visibility test, because selectedShownIndex looks for selected_ itself.
  selected_ = row;
  if (selectedShownIndex() == npos) setQuery({});
  return true;
}

std::size_t EditorSession::selectedShownIndex() const {
  // Needs shown_ in ascending order. With nothing selected, npos is greater than every row, so the
  // search ends past the list and npos is returned.
  const auto at = std::lower_bound(shown_.begin(), shown_.end(), selected_);
  if (at == shown_.end() || *at != selected_) return npos;
  return static_cast<std::size_t>(at - shown_.begin());
}

UnsavedStep unsavedStep(FormExit exit, Answer answer) {
  using Then = UnsavedStep::Then;
  switch (answer) {
    case Answer::yes:
      return {true, false, exit == FormExit::away ? Then::goWhenSaved : Then::stay};
    case Answer::no:
      return {false, true, Then::go};
    case Answer::cancel:
      break;
  }
  return {false, false, Then::stay};
}

bool mayLeaveForm(bool unsaved, FormExit exit, const std::function<Answer()>& ask,
                  const std::function<bool()>& save, const std::function<void()>& drop) {
  if (!unsaved) return true;
  const UnsavedStep step = unsavedStep(exit, ask());
  // save runs only when the answer asks for it; a refused save makes saved false, which keeps the
  // person in the form.
  const bool saved = step.save && save();
  // drop may be empty, and calling an empty std::function would throw.
  if (step.drop && drop) drop();
  return step.then == UnsavedStep::Then::go ||
         (step.then == UnsavedStep::Then::goWhenSaved && saved);
}

WhyView whyView(ChatState* state) {
  const edit::WhyAnswer why = edit::explainLastReply(state);
  WhyView view;
  view.lines = edit::whyLines(why);
  const auto add = [&](const edit::WhyRecord& record, std::string_view what) {
    // A record with a negative number or without text gets no entry, as there is nothing the
    // editor could find by text.
    if (record.record < 0 || record.text.empty()) return;
    view.records.push_back(
        {record.text, std::string(what) + shortened(edit::draftOf(record.text).answer, 60)});
  };
  // The record that answered is added first, so it heads the list whenever it can be opened.
  add(why.given, "Ответ дала: "_cp);
  for (const edit::WhyRecord& record : why.sameQuestion) add(record, "Из того же набора: "_cp);
  for (const edit::WhyRecord& record : why.nearest) add(record, "Похожая: "_cp);
  return view;
}

}  // namespace zorvan
