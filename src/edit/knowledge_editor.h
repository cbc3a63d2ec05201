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
#include <vector>

#include "base/base_file.h"
#include "core/chat_state.h"
#include "edit/record_rules.h"

namespace zorvan::edit {

// How a change ended, with what the front end shows (Windows-1251).
struct EditResult {
  bool saved = false;
  // Why nothing was saved: a rule the draft broke, or what kept the file
  // from being changed; empty when saved.
  std::string message;
};

class KnowledgeEditor {
 public:
  explicit KnowledgeEditor(ChatState* state);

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

  // Changes, each saved at once. meantAsDirective: see checkDraft.
  EditResult replace(std::size_t row, const RecordDraft& draft, bool meantAsDirective);
  EditResult remove(std::size_t row);
  EditResult add(const RecordDraft& draft, bool meantAsDirective);

  // Takes back the newest change of this run not yet taken back.
  bool canUndo() const { return !done_.empty(); }
  EditResult undo();

  // The row of a record text, for showing a record after a change.
  std::size_t rowOf(std::string_view text) const;

 private:
  struct Change {
    // What the file held before (empty for an addition) and after (empty for
    // a removal), and where the record stood.
    std::string before;
    std::string after;
    std::size_t row = 0;
  };

  // Saves one change: before is found under the lock (near row) and
  // replaced by after; an empty before adds after, an empty after removes.
  EditResult save(const Change& change);
  void index();

  ChatState* state_;
  std::vector<std::string> records_;
  // Per record: its text with letters lowered, and its words normalised,
  // each between blanks, for the search.
  std::vector<std::string> lowered_;
  std::vector<std::string> words_;
  std::string readOnlyReason_;
  std::vector<Change> done_;
};

}  // namespace zorvan::edit
