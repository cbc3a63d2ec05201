// The knowledge editor's logic, below every front end: the records of the
// base as a list, the search over them, and changes that are saved at once,
// each as its own safe rewrite under the base's lock, and can be taken back.
// After every save the bot's memory follows the file, so the next phrase is
// answered from the changed base.
//
// A change is made on the file as it is under the lock: the record is found
// there by its exact text. When another copy of the program has changed or
// removed it meanwhile, nothing is written, and the list shows the file as
// it is now; records another copy added are kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/base_file.h"
#include "edit/edit_history.h"
#include "edit/record_rules.h"
#include "state/chat_state.h"

namespace zorvan::edit {

// What became of the record a change was meant for, when the file no
// longer holds it as it was seen.
enum class Conflict {
  none,
  // Another copy of the program removed it (or changed it past knowing).
  gone,
  // Another copy changed it: a record with its answer or its questions
  // took its place.
  changed,
};

// Whether other is text's record changed: the same answer, or the same
// question part.
bool relatedRecord(std::string_view text, std::string_view other);
// The records related to text, as they stand when a form is opened on it.
std::vector<std::string> relatedRecords(const std::vector<std::string>& records,
                                        std::string_view text);
// What record before became after another copy's change: the record of
// records nearest to row that is related to it and was not among
// relatedSeen. records.size() when there is none (it was removed).
std::size_t successorOf(const std::vector<std::string>& records, std::string_view before,
                        std::size_t near, const std::vector<std::string>& relatedSeen);

// How a change ended, with what the front end shows (Windows-1251).
struct EditResult {
  EditResult() = default;
  EditResult(bool saved, std::string message) : saved(saved), message(std::move(message)) {}

  bool saved = false;
  // Why nothing was saved: a rule the draft broke, or what kept the file
  // from being changed; empty when saved.
  std::string message;
  // gone when nothing was saved because the record is not in the file as
  // it was seen; the list then shows the file as it is now.
  Conflict conflict = Conflict::none;
};

class KnowledgeEditor {
 public:
  // state and history must outlive the editor; history holds the changes
  // that undo takes back, and may be shared by editors opened one after
  // another. Without one, the editor keeps its own.
  explicit KnowledgeEditor(ChatState* state, EditHistory* history = nullptr);
  KnowledgeEditor(const KnowledgeEditor&) = delete;
  KnowledgeEditor& operator=(const KnowledgeEditor&) = delete;

  // Reads the base afresh under its lock. A base that cannot be changed
  // (read-only, busy for too long, a byte-order mark, too large) is still
  // shown, and the editor stays read-only: as the file is when it can be
  // read, else as the bot holds it in memory.
  void open();

  // Record texts in the file's order (the line without its marker).
  const std::vector<std::string>& records() const { return records_; }
  RecordDraft draft(std::size_t row) const { return draftOf(records_[row]); }
  bool isDirective(std::size_t row) const;

  bool readOnly() const { return readOnlyReason_.size() > 0; }
  // Why the base cannot be changed; empty when it can.
  const std::string& readOnlyReason() const { return readOnlyReason_; }

  // The rows whose record has query's words (normalised as matching
  // normalises them) or holds query as a plain piece of text, letter case
  // aside; every row for an empty query.
  std::vector<std::size_t> find(std::string_view query) const;
  // "12 из 556".
  std::string countText(std::size_t shown) const;

  // The rows sharing row's question part: the set the bot picks an answer
  // from at random. Just row when no other record asks the same.
  std::vector<std::size_t> sameQuestion(std::size_t row) const;

  // Changes, each saved at once. meantAsDirective: see checkDraft; an
  // answer holding a forbidden word is refused too (checkForbiddenWords). A
  // record is named by its text as it was seen (before), found in the file
  // under the lock nearest to row: a change never lands on another record
  // that took its row. When the file no longer holds before, nothing is
  // written and the result tells whether the record is gone or what it
  // became. The row forms name the record now at row.
  EditResult replace(const std::string& before, std::size_t row, const RecordDraft& draft,
                     bool meantAsDirective);
  EditResult replace(std::size_t row, const RecordDraft& draft, bool meantAsDirective);
  EditResult remove(const std::string& before, std::size_t row);
  EditResult remove(std::size_t row);
  EditResult add(const RecordDraft& draft, bool meantAsDirective);

  // Takes back the newest change of this run not yet taken back. A change
  // that cannot be taken back now (the base busy, a full disk) stays on the
  // list and the message names it; one whose record another copy changed
  // or removed since cannot be taken back at all: it leaves the list, and
  // the message says so, so the next undo never skips one silently. Taken
  // back, the message names it: "Отменено: удаление записи «…»."
  bool canUndo() const { return !history_->empty(); }
  EditResult undo();
  // "изменение записи «…»" and the like: what undo would take back.
  std::string newestChangeText() const;

  // The row of a record text, for showing a record after a change.
  std::size_t rowOf(std::string_view text) const;

 private:
  // Saves one change: before is found under the lock (near row) and
  // replaced by after; an empty before adds after, an empty after removes.
  // A saved change joins the history unless it is an undo.
  EditResult save(const Change& change, bool undoing);
  void index();

  ChatState* state_;
  std::vector<std::string> records_;
  // Per record: its text with letters lowered, and its words normalised,
  // each between blanks, for the search.
  std::vector<std::string> lowered_;
  std::vector<std::string> words_;
  std::string readOnlyReason_;
  EditHistory ownHistory_;
  EditHistory* history_;
};

}  // namespace zorvan::edit
