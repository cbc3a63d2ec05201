/*
 * Ties the list of rows to the person's selection, marks and answer line. The four actions run
 * through act, which hands the target rows to the list, stores the message and then finds the
 * selection and marks again by row id, because indexes may shift when the list is read afresh.
 * Each change of selection ends in selectionMoved, which decides whether the answer line may be
 * refilled. The answer line is kept twice, as it stands now and as it was last filled, and the
 * difference shows whether the person typed.
 */
#include "app/common/teach_view.h"

#include <algorithm>
#include <functional>

namespace zorvan {
namespace {

// What marks and the selection follow a row by, across reloads: its key,
// or a proposal's record (a proposal may share its words with a phrase).
std::string rowId(const edit::TeachRow& row) {
  return row.kind == edit::TeachRowKind::proposal ? "#" + row.proposal.record() : row.key;
}

}  // namespace

TeachView::TeachView(ChatState* state) : state_(state), list_(state) {
  if (!rows().empty()) selected_ = 0;
  selectionMoved();
}

void TeachView::reload() {
  // Copied before the reload, which replaces the rows this id is read from. With nothing selected,
  // npos fails the range check and the id is empty.
  const std::string selectedId = selected_ < rows().size() ? rowId(rows()[selected_]) : "";
  list_.reload();
  follow(selectedId, selected_);
}

void TeachView::follow(const std::string& selectedId, std::size_t oldSelected) {
  std::set<std::string> stillThere;
  selected_ = npos;
  for (std::size_t i = 0; i < rows().size(); ++i) {
    const std::string id = rowId(rows()[i]);
    // Only marks whose row was met again are carried over, so markedCount does not count rows that
    // have left.
    if (marked_.contains(id)) stillThere.insert(id);
    if (id == selectedId) selected_ = i;
  }
  marked_ = std::move(stillThere);
  // If the last of three rows was selected and has left, min(2, 1) selects the new last row.
  if (selected_ == npos && !rows().empty()) {
    // The row that took the place of the one that left.
    selected_ = oldSelected == npos ? 0 : std::min(oldSelected, rows().size() - 1);
  }
  selectionMoved();
}

std::string TeachView::emptyText() const {
  return rows().empty() ? std::string(edit::teach_text::kEmpty) : std::string();
}

void TeachView::select(std::size_t row) {
  if (row >= rows().size()) return;
  selected_ = row;
  selectionMoved();
}

void TeachView::move(int delta) {
  if (rows().empty()) return;
  // Signed arithmetic lets a step above the first row go negative before it is clamped: -3 from
  // row 1 gives -2, then 0.
  const long long last = static_cast<long long>(rows().size()) - 1;
  const long long from = selected_ == npos ? 0 : static_cast<long long>(selected_);
  select(static_cast<std::size_t>(std::clamp(from + delta, 0LL, last)));
}

void TeachView::toggleMark(std::size_t row) {
  if (row >= rows().size()) return;
  const std::string id = rowId(rows()[row]);
  // erase returns the number of ids removed, so 0 means the row was unmarked and is marked now.
  if (!marked_.erase(id)) marked_.insert(id);
}

bool TeachView::marked(std::size_t row) const {
  return row < rows().size() && marked_.contains(rowId(rows()[row]));
}

std::vector<std::size_t> TeachView::targets() const {
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < rows().size(); ++i) {
    if (marked(i)) chosen.push_back(i);
  }
  if (chosen.empty() && selected_ < rows().size()) chosen.push_back(selected_);
  return chosen;
}

void TeachView::setTyped(std::string_view text) { typed_ = text; }

void TeachView::selectionMoved() {
  // A proposal's answer fills the answer line to be accepted or changed;
  // what the person typed is never replaced.
  const bool typedByHand = !typed_.empty() && typed_ != filled_;
  if (typedByHand) return;
  if (selected_ < rows().size() && rows()[selected_].kind == edit::TeachRowKind::proposal &&
      marked_.empty()) {
    filled_ = rows()[selected_].proposal.answer;
  } else {
    filled_.clear();
  }
  typed_ = filled_;
}

edit::TeachResult TeachView::act(
    const std::function<edit::TeachResult(const std::vector<std::size_t>&)>& action) {
  // Id and index are taken before the action, which may change the rows.
  const std::string selectedId = selected_ < rows().size() ? rowId(rows()[selected_]) : "";
  const std::size_t oldSelected = selected_;
  const edit::TeachResult result = action(targets());
  status_ = result.message;
  // Cleared before follow, so that selectionMoved can fill in the answer of the proposal selected
  // next. After a failure the typed text and the marks stay for another try.
  if (result.done) {
    typed_.clear();
    filled_.clear();
    marked_.clear();
  }
  // The action read the list afresh when it changed something.
  follow(selectedId, oldSelected);
  return result;
}

edit::TeachResult TeachView::teach() {
  return act([this](const std::vector<std::size_t>& chosen) {
    if (chosen.size() == 1 && rows()[chosen[0]].kind == edit::TeachRowKind::proposal) {
      const std::string& proposed = rows()[chosen[0]].proposal.answer;
      // An empty view stands for an unchanged answer. The single target may be a marked row other
      // than the selected one.
      return list_.accept(chosen[0], typed_ == proposed ? std::string_view() : typed_);
    }
    return list_.answer(chosen, typed_);
  });
}

// Works on the selected row and ignores the marks, as reject does.
edit::TeachResult TeachView::accept() {
  return act([this](const std::vector<std::size_t>&) {
    if (selected_ < rows().size() && rows()[selected_].kind == edit::TeachRowKind::proposal &&
        typed_ != rows()[selected_].proposal.answer) {
      return list_.accept(selected_, typed_);
    }
    return list_.accept(selected_);
  });
}

edit::TeachResult TeachView::reject() {
  return act([this](const std::vector<std::size_t>&) { return list_.reject(selected_); });
}

edit::TeachResult TeachView::dismiss() {
  return act([this](const std::vector<std::size_t>& chosen) { return list_.dismiss(chosen); });
}

NewRecordFields TeachView::newRecordFields() const {
  const std::vector<std::size_t> chosen = targets();
  NewRecordFields fields;
  fields.questions = list_.editorQuestions(chosen);
  fields.answer = typed_.empty() ? list_.editorAnswer(chosen) : typed_;
  return fields;
}

// The same test as in selectionMoved: a proposed answer left untouched does not ask.
bool TeachView::leavingAsks() const { return !typed_.empty() && typed_ != filled_; }

}  // namespace zorvan
