/*
 * Runs the modal dialog where the user picks rows, types an answer and teaches, dismisses, accepts
 * or rejects, or leaves with the fields of a new record for the editor. The TeachView holds the
 * rows, marks, selection, typed answer and status; the controls are a picture of it. User input
 * goes from the notifications into the view, and after an action showRows rebuilds the controls
 * from it. The showing_ flag separates these two directions, so that filling the controls is not
 * taken for the user's input.
 */
#include "app/win32/teach_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "app/win32/dialog_base.h"
#include "app/win32/message_box.h"
#include "app/win32/resource.h"
#include "app/win32/wide_text.h"

namespace zorvan::win32 {
namespace {

// The order is that of the titles in onInitDialog and of the cells in showRows; both arrays are
// indexed by these values.
enum Column { kPhrase, kTimes, kWhen, kMark, kColumnCount };

std::wstring fromCp1251(std::string_view text) {
  // wchar_t is 16 bits on Windows, so the UTF-16 units are copied one for one.
  const std::u16string wide = cp1251ToUtf16Lines(text);
  return std::wstring(wide.begin(), wide.end());
}

void setText(HWND window, std::string_view cp1251) {
  SetWindowTextW(window, fromCp1251(cp1251).c_str());
}

std::string windowTextCp1251(HWND window) {
  // One character more than the length, since GetWindowTextW also writes a terminating null; the
  // resize then cuts the text to the characters really copied.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return utf16ToCp1251({reinterpret_cast<const char16_t*>(text.data()), text.size()});
}

// Over the middle of the owner, kept on the owner's monitor.
void centreOver(HWND dialog, HWND owner) {
  RECT outer;
  RECT own;
  GetWindowRect(owner, &outer);
  GetWindowRect(dialog, &own);
  MONITORINFO monitor = {sizeof(MONITORINFO), {}, {}, 0};
  GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& area = monitor.rcWork;
  const LONG width = own.right - own.left;
  const LONG height = own.bottom - own.top;
  // An owner from 100 to 900 and a dialog 400 wide give left = (1000 - 400) / 2 = 300.
  LONG left = (outer.left + outer.right - width) / 2;
  LONG top = (outer.top + outer.bottom - height) / 2;
  // The lower bound is applied last: a dialog 1200 wide in a work area from 0 to 1000 gets -200
  // from min and 0 from max, so its left edge and, likewise, its top stay in sight.
  left = std::max(area.left, std::min(left, area.right - width));
  top = std::max(area.top, std::min(top, area.bottom - height));
  SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A list view's check box: state image 2 is checked, 1 not.
UINT checkState(bool checked) { return INDEXTOSTATEIMAGEMASK(checked ? 2 : 1); }

class TeachDialog : public DialogBase {
 public:
  explicit TeachDialog(ChatState* state) : view_(state) {}

  // The result is empty unless the dialog was left by the editor button, the one place that fills
  // editorRecord_.
  std::optional<NewRecordFields> run(HINSTANCE instance, HWND owner) {
    runModal(instance, IDD_TEACH, owner);
    return editorRecord_;
  }

 private:
  INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
      case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == IDC_TEACH_LIST) onListNotify(header);
        return TRUE;
      }
      default:
        return FALSE;
    }
  }

  void dpiSettled() override { fitColumns(); }

  void onInitDialog() override {
    list_ = GetDlgItem(window_, IDC_TEACH_LIST);
    answer_ = GetDlgItem(window_, IDC_TEACH_ANSWER);
    status_ = GetDlgItem(window_, IDC_TEACH_STATUS);
    setText(window_, edit::teach_text::kTitle);
    const struct {
      int id;
      std::string_view text;
    } labels[] = {
        {IDC_TEACH_ANSWER_LABEL, edit::teach_text::kAnswer},
        {IDC_TEACH_TEACH, teach_view_text::kTeach},
        {IDC_TEACH_EDITOR, teach_view_text::kOpenInEditor},
        {IDC_TEACH_DISMISS, teach_view_text::kDismiss},
        {IDC_TEACH_ACCEPT, teach_view_text::kAccept},
        {IDC_TEACH_REJECT, teach_view_text::kReject},
        {IDCANCEL, teach_view_text::kClose},
    };
    for (const auto& label : labels) setText(GetDlgItem(window_, label.id), label.text);

    ListView_SetExtendedListViewStyle(
        list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_CHECKBOXES);
    const std::string_view titles[] = {edit::teach_text::kPhraseColumn,
                                       edit::teach_text::kTimesColumn,
                                       edit::teach_text::kWhenColumn,
                                       {}};
    for (int i = 0; i < kColumnCount; ++i) {
      std::wstring title = fromCp1251(titles[i]);
      LVCOLUMNW column = {};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
      column.pszText = title.data();
      // A provisional width; fitColumns sets the real ones once all the columns exist.
      column.cx = 10;
      column.iSubItem = i;
      ListView_InsertColumn(list_, i, &column);
    }
    fitColumns();
    showRows();
    centreOver(window_, GetWindow(window_, GW_OWNER));
    SetFocus(answer_);
  }

  void fitColumns() {
    RECT client;
    GetClientRect(list_, &client);
    // Room for a vertical scroll bar is set aside, so that its appearing does not push the last
    // column out of sight.
    const int width = std::max(40, static_cast<int>(client.right) - GetSystemMetrics(SM_CXVSCROLL));
    ListView_SetColumnWidth(list_, kPhrase, width * 48 / 100);
    ListView_SetColumnWidth(list_, kTimes, width * 16 / 100);
    ListView_SetColumnWidth(list_, kWhen, width * 18 / 100);
    // The last column takes the remainder. A width of 401 gives 192, 64, 72 and 401 - 328 = 73;
    // rounding down never makes the sum exceed the width.
    ListView_SetColumnWidth(list_, kMark, width - width * 82 / 100);
  }

  void showRows() {
    // Deleting, inserting and setting states all send LVN_ITEMCHANGED; without the flag
    // onListNotify would write these changes back into the view.
    showing_ = true;
    ListView_DeleteAllItems(list_);
    const std::vector<edit::TeachRow>& rows = view_.rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const edit::TeachRow& row = rows[i];
      const int at = static_cast<int>(i);
      const bool unanswered = row.kind == edit::TeachRowKind::unanswered;
      // Only unanswered rows have a count and a last run to show; the others leave both cells
      // blank.
      std::wstring cells[kColumnCount] = {
          fromCp1251(edit::phraseCell(row)),
          unanswered ? fromCp1251(edit::timesText(row.times)) : std::wstring(),
          unanswered ? fromCp1251(edit::runsAgoText(row.lastRun)) : std::wstring(),
          fromCp1251(edit::markCell(row))};
      LVITEMW item = {};
      item.mask = LVIF_TEXT;
      item.iItem = at;
      item.pszText = cells[kPhrase].data();
      ListView_InsertItem(list_, &item);
      for (int column = kTimes; column < kColumnCount; ++column) {
        ListView_SetItemText(list_, at, column, cells[column].data());
      }
      // Set after the insertion, because the list gives a new row an unchecked box of its own.
      ListView_SetItemState(list_, at, checkState(view_.marked(i)), LVIS_STATEIMAGEMASK);
    }
    // A selection past the end, as in an empty list, selects nothing.
    if (view_.selected() < rows.size()) {
      const int at = static_cast<int>(view_.selected());
      ListView_SetItemState(list_, at, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      ListView_EnsureVisible(list_, at, FALSE);
    }
    // Comes after the changes to the list, since showTyped may already clear showing_.
    showTyped();
    const std::string& status = view_.status();
    setText(status_, status.empty() ? view_.emptyText() : status);
    showing_ = false;
    enableActions();
  }

  void showTyped() {
    // Equal text is left alone: setting it again would throw the caret back to the start of the
    // box.
    if (windowTextCp1251(answer_) == view_.typed()) return;
    showing_ = true;
    setText(answer_, view_.typed());
    showing_ = false;
  }

  // Teaching, dismissing and the editor need at least one target; accepting and rejecting need the
  // selected row to be a proposal. Called after each change of selection, marks or typed text.
  void enableActions() {
    const bool any = !view_.targets().empty();
    const bool proposal = view_.selected() < view_.rows().size() &&
                          view_.rows()[view_.selected()].kind == edit::TeachRowKind::proposal;
    const std::pair<int, bool> buttons[] = {{IDC_TEACH_TEACH, any},
                                            {IDC_TEACH_EDITOR, any},
                                            {IDC_TEACH_DISMISS, any},
                                            {IDC_TEACH_ACCEPT, proposal},
                                            {IDC_TEACH_REJECT, proposal}};
    // A button greyed while it has the keyboard leaves the dialog with no
    // focus at all (Escape and Tab then do nothing): the answer line takes it.
    const HWND focus = GetFocus();
    for (const auto& [id, on] : buttons) EnableWindow(GetDlgItem(window_, id), on ? TRUE : FALSE);
    // The focus is read before the loop. If it was null then, the keyboard was not in a window of
    // this thread and is not pulled here.
    if (focus != nullptr && (!IsWindowEnabled(focus) || GetFocus() == nullptr)) SetFocus(answer_);
  }

  void onListNotify(const NMHDR* header) {
    if (header->code != LVN_ITEMCHANGED || showing_) return;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // An index of -1 means that the change applies to all the items, so there is no row to look
    // up.
    if (change->iItem < 0) return;
    const auto row = static_cast<std::size_t>(change->iItem);
    if ((change->uChanged & LVIF_STATE) == 0) return;
    // Only the row gaining the selection counts; the notification of the row losing it is passed
    // over.
    if ((change->uNewState & LVIS_SELECTED) != 0 && (change->uOldState & LVIS_SELECTED) == 0) {
      view_.select(row);
      showTyped();
    }
    const UINT image = change->uNewState & LVIS_STATEIMAGEMASK;
    // Zero means that the state carries no check box image. Otherwise image 2 arrives as 0x2000
    // for checked and image 1 as 0x1000 for unchecked.
    if (image != 0 && (change->uOldState & LVIS_STATEIMAGEMASK) != image) {
      const bool checked = image == checkState(true);
      // The view can only flip a mark, so it is compared first; flipping blindly would undo a mark
      // that already agrees with the box.
      if (checked != view_.marked(row)) view_.toggleMark(row);
    }
    enableActions();
  }

  void onCommand(int id, int notification) {
    switch (id) {
      case IDC_TEACH_ANSWER:
        // EN_CHANGE also comes when showTyped fills the box; only the user's typing goes to the
        // view.
        if (notification == EN_CHANGE && !showing_) {
          view_.setTyped(windowTextCp1251(answer_));
          enableActions();
        }
        return;
      case IDOK:  // Enter: teaches, as the first button
      case IDC_TEACH_TEACH:
        act(&TeachView::teach);
        return;
      case IDC_TEACH_DISMISS:
        act(&TeachView::dismiss);
        return;
      case IDC_TEACH_ACCEPT:
        act(&TeachView::accept);
        return;
      case IDC_TEACH_REJECT:
        act(&TeachView::reject);
        return;
      case IDC_TEACH_EDITOR:
        if (view_.targets().empty()) return;
        // Taken before the dialog ends, for run to return. This way out does not go through
        // mayLeave.
        editorRecord_ = view_.newRecordFields();
        EndDialog(window_, IDOK);
        return;
      case IDCANCEL:
        if (mayLeave()) EndDialog(window_, IDCANCEL);
        return;
      default:
        return;
    }
  }

  // The action's result is not needed here: showRows reads the new rows and the status from the
  // view.
  void act(edit::TeachResult (TeachView::*action)()) {
    (view_.*action)();
    showRows();
  }

  // Asks about an answer typed and not saved; true when the dialog may close.
  bool mayLeave() {
    if (!view_.leavingAsks()) return true;
    const int button =
        messageBox(window_, fromCp1251(teach_view_text::kUnsavedAnswer),
                   fromCp1251(edit::teach_text::kTitle), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (button == IDNO) return true;
    // Any reply but Yes or No keeps the dialog open with the answer untouched.
    if (button != IDYES) return false;
    const bool saved = view_.teach().done;
    // Kept open when the answer could not be saved, its reason shown.
    if (!saved) showRows();
    return saved;
  }

  TeachView view_;
  std::optional<NewRecordFields> editorRecord_;
  // True while the code itself fills the controls; onListNotify and the EN_CHANGE branch then
  // ignore what they receive.
  bool showing_ = false;
  HWND list_ = nullptr;
  HWND answer_ = nullptr;
  HWND status_ = nullptr;
};

}  // namespace

std::optional<NewRecordFields> showWhatToTeach(HINSTANCE instance, HWND owner, ChatState* state) {
  // The list view class must be registered before the dialog is created, or a template that
  // contains the control fails to open.
  INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  // The view holds the rows read from the history: on the heap.
  auto dialog = std::make_unique<TeachDialog>(state);
  return dialog->run(instance, owner);
}

}  // namespace zorvan::win32
