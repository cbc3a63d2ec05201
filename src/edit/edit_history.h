// The changes of the base made in the knowledge editor, and the forgettings
// of the menu, during this run, so that «Отменить правку» can take them back
// newest first. The list lives as long as the program: every opening of the
// editor shares one, so closing the editor forgets nothing.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace zorvan::edit {

// One change: the record text the file held before (empty for an addition)
// and after (empty for a removal), and the row where the record stood.
struct Change {
  Change() = default;
  Change(std::string before, std::string after, std::size_t row)
      : before(std::move(before)), after(std::move(after)), row(row) {}

  std::string before;
  std::string after;
  std::size_t row = 0;
  // A forgetting of the record taught last, made from the menu: it also
  // sorted the base, so it keeps the file's whole text as it was
  // (fileBefore) and as it wrote it (fileAfter). Taking it back writes
  // fileBefore again while the file still holds fileAfter; after another
  // copy's change, only the record returns to its row.
  bool forgetting = false;
  std::string fileBefore;
  std::string fileAfter;
};

class EditHistory {
 public:
  bool empty() const { return changes_.empty(); }
  // The newest change not yet taken back; only when not empty().
  const Change& newest() const { return changes_.back(); }
  void push(Change change) { changes_.push_back(std::move(change)); }
  void dropNewest() { changes_.pop_back(); }

 private:
  std::vector<Change> changes_;
};

}  // namespace zorvan::edit
