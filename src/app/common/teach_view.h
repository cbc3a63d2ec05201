// «Чему научить?» as every front end shows it, apart from drawing: the rows
// in view, the selection and the marked rows, the answer being typed, the
// status line, and the question asked before leaving with an answer typed
// but not saved. A front end keeps one per opening of the view, draws what
// it says and gives it the person's requests. Windows-1251.
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "edit/what_to_teach.h"
#include "state/chat_state.h"

namespace zorvan {

namespace teach_view_text {
using namespace zorvan::literals;
inline constexpr std::string_view kUnsavedAnswer = "Ответ не записан. Записать его?"_cp;
// The actions, for buttons and key hints.
inline constexpr std::string_view kTeach = "Научить"_cp;
inline constexpr std::string_view kMark = "Отметить"_cp;
inline constexpr std::string_view kOpenInEditor = "В редактор"_cp;
inline constexpr std::string_view kDismiss = "Убрать"_cp;
inline constexpr std::string_view kAccept = "Принять"_cp;
inline constexpr std::string_view kReject = "Отклонить"_cp;
inline constexpr std::string_view kClose = "Закрыть"_cp;
}  // namespace teach_view_text

// What the front end opens the knowledge editor with: a new record's form
// holding these fields.
struct NewRecordFields {
  std::string answer;
  std::string questions;  // one question a line, "\n" between them
};

class TeachView {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // state must outlive the view; the rows are read at once. The first row
  // is selected (npos when there is none).
  explicit TeachView(ChatState* state);
  // Reads the rows afresh; the selection stays on its row's key (or the
  // row now in its place), marks on rows still there.
  void reload();

  const std::vector<edit::TeachRow>& rows() const { return list_.rows(); }
  bool historyWhole() const { return list_.historyWhole(); }
  // The line a front end shows where there are no rows, or empty.
  std::string emptyText() const;

  std::size_t selected() const { return selected_; }
  void select(std::size_t row);
  // Moves the selection by delta rows, stopping at the first and last.
  void move(int delta);
  // Marks or unmarks row (Space): marked rows are answered as one record.
  void toggleMark(std::size_t row);
  bool marked(std::size_t row) const;
  std::size_t markedCount() const { return marked_.size(); }
  // The rows an action works on: the marked rows in list order, or else the
  // selected row, or none.
  std::vector<std::size_t> targets() const;

  // The answer line. For a selected proposal it is filled with the
  // proposed answer when the selection moves onto it (and not typed over).
  const std::string& typed() const { return typed_; }
  void setTyped(std::string_view text);

  // The actions; each leaves its words in status() and the list read
  // afresh. teach answers the targets with the typed answer (for a single
  // selected proposal: accepts it, with the typed answer if changed) and
  // clears the answer line on success.
  edit::TeachResult teach();
  edit::TeachResult accept();
  edit::TeachResult reject();
  edit::TeachResult dismiss();
  // The fields of the editor's new record for the targets (the typed
  // answer, if any, in place of a proposal's).
  NewRecordFields newRecordFields() const;

  const std::string& status() const { return status_; }
  void setStatus(std::string text) { status_ = std::move(text); }

  // Leaving the view asks teach_view_text::kUnsavedAnswer (Да / Нет /
  // Отмена) when an answer is typed that was not saved: Да teaches it,
  // Нет drops it.
  bool leavingAsks() const;

 private:
  void selectionMoved();
  // The selection and marks found again by their rows' ids after the list
  // was read afresh.
  void follow(const std::string& selectedId, std::size_t oldSelected);
  // Runs action on the targets and keeps its words in the status line.
  edit::TeachResult act(
      const std::function<edit::TeachResult(const std::vector<std::size_t>&)>& action);

  ChatState* state_;
  edit::WhatToTeach list_;
  std::size_t selected_ = npos;
  std::set<std::string> marked_;  // by row key (a proposal by its record)
  std::string typed_;
  // The answer line as filled from a proposal, not typed.
  std::string filled_;
  std::string status_;
};

}  // namespace zorvan
