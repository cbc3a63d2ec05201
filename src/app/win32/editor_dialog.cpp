#include "app/win32/editor_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/common/editor_session.h"
#include "app/common/paste.h"
#include "app/win32/dialog_base.h"
#include "app/win32/dialog_keys.h"
#include "app/win32/message_box.h"
#include "app/win32/resource.h"
#include "app/win32/wide_text.h"
#include "edit/record_rules.h"

namespace zorvan::win32 {
namespace {

// Sent to itself when the person chose another row of the list while the
// form held unsaved typing: the question is asked once the list has
// finished its own handling of the click or key.
constexpr UINT kLeaveForRow = WM_APP + 2;

std::wstring wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
std::u16string_view utf16(std::wstring_view text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}
std::wstring fromCp1251(std::string_view text) { return wide(cp1251ToUtf16Lines(text)); }

std::wstring windowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void setText(HWND window, std::string_view cp1251) {
  SetWindowTextW(window, fromCp1251(cp1251).c_str());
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
  LONG left = (outer.left + outer.right - width) / 2;
  LONG top = (outer.top + outer.bottom - height) / 2;
  left = std::max(area.left, std::min(left, area.right - width));
  top = std::max(area.top, std::min(top, area.bottom - height));
  SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The clipboard's text, or nothing.
std::wstring clipboardText(HWND owner) {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) return {};
  std::wstring text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data)); units != nullptr) {
      text = units;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// Text pasted into the form's answer or questions comes in by the editor
// fields' rule, over the selection; what the rule leaves out is told in the
// message line. Ctrl+V and the box's own menu paste through WM_PASTE,
// Shift+Insert in some edit controls without one.
LRESULT CALLBACK pasteByFieldRule(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                  UINT_PTR id, DWORD_PTR field) {
  const bool shiftInsert = message == WM_KEYDOWN && wParam == VK_INSERT &&
                           GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0;
  if (message == WM_PASTE || shiftInsert) {
    if ((GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY) != 0) return 0;
    const FieldPaste paste =
        pasteIntoField(utf16(clipboardText(edit)), static_cast<PasteField>(field), u"\r\n");
    if (!paste.text.empty()) {
      const std::wstring text = wide(paste.text);
      SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    }
    if (!paste.dropped.empty()) {
      const std::wstring told = wide(utf8ToUtf16(droppedInPasteMessage(paste.dropped)));
      SetWindowTextW(GetDlgItem(GetParent(edit), IDC_EDITOR_MESSAGE), told.c_str());
    }
    return 0;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(edit, &pasteByFieldRule, id);
  return DefSubclassProc(edit, message, wParam, lParam);
}

// The button a question was closed with; closed without one: Отмена.
Answer answerOf(int button) {
  if (button == IDYES) return Answer::yes;
  if (button == IDNO) return Answer::no;
  return Answer::cancel;
}

bool isEditBox(HWND window) {
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  return lstrcmpiW(className, L"Edit") == 0;
}

class EditorDialog : public DialogBase {
 public:
  EditorDialog(HINSTANCE instance, ChatState* state, edit::EditHistory* history,
               std::string_view record)
      : instance_(instance), session_(state, history), record_(record) {}

  // True when the editor was left with F5 for «Чему научить?».
  bool run(HWND owner) { return runModal(instance_, IDD_EDITOR, owner) == IDM_WHAT_TO_TEACH; }

  // The form opens on a new record holding these fields.
  void startWith(const NewRecordFields& fields) { newRecord_ = fields; }

 private:
  INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
      case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == IDC_EDITOR_LIST) onListNotify(header);
        return TRUE;
      }
      case kLeaveForRow:
        leaveForRow();
        return TRUE;
      case WM_DESTROY:
        keys_.reset();
        return FALSE;
      default:
        return FALSE;
    }
  }

  // Once the dialog manager has scaled the controls to another DPI, the
  // list's columns are laid out again.
  void dpiSettled() override { fitColumns(); }

  // The focus goes to the search line.
  void onInitDialog() override {
    keys_ = std::make_unique<DialogKeys>(
        window_, LoadAcceleratorsW(instance_, MAKEINTRESOURCEW(IDR_EDITOR_KEYS)));
    search_ = GetDlgItem(window_, IDC_EDITOR_SEARCH);
    count_ = GetDlgItem(window_, IDC_EDITOR_COUNT);
    list_ = GetDlgItem(window_, IDC_EDITOR_LIST);
    answer_ = GetDlgItem(window_, IDC_EDITOR_ANSWER);
    questions_ = GetDlgItem(window_, IDC_EDITOR_QUESTIONS);
    message_ = GetDlgItem(window_, IDC_EDITOR_MESSAGE);
    SetWindowSubclass(answer_, &pasteByFieldRule, 0, static_cast<DWORD_PTR>(PasteField::answer));
    SetWindowSubclass(questions_, &pasteByFieldRule, 0,
                      static_cast<DWORD_PTR>(PasteField::questions));

    setText(window_, editor_text::kTitle);
    const struct {
      int id;
      std::string_view text;
    } labels[] = {
        {IDC_EDITOR_SEARCH_LABEL, editor_text::kSearch},
        {IDC_EDITOR_ANSWER_LABEL, editor_text::kAnswer},
        {IDC_EDITOR_QUESTIONS_LABEL, editor_text::kQuestions},
        {IDC_EDITOR_DIRECTIVE, editor_text::kDirective},
        {IDC_EDITOR_SAVE, editor_text::kSave},
        {IDC_EDITOR_DELETE, editor_text::kDelete},
        {IDC_EDITOR_ADD, editor_text::kAdd},
        {IDC_EDITOR_UNDO, editor_text::kUndo},
        {IDCANCEL, editor_text::kClose},
    };
    for (const auto& label : labels) setText(GetDlgItem(window_, label.id), label.text);

    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    const std::string_view columns[] = {editor_text::kSetColumn, editor_text::kAnswerColumn,
                                        editor_text::kQuestionsColumn};
    for (int i = 0; i < 3; ++i) {
      std::wstring title = fromCp1251(columns[i]);
      LVCOLUMNW column = {};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
      column.pszText = title.data();
      column.cx = 10;
      column.iSubItem = i;
      ListView_InsertColumn(list_, i, &column);
    }
    fitColumns();

    if (session_.readOnly()) {
      // Shown, never changed: the form cannot be typed into and the
      // buttons that change the base are off.
      SendMessageW(answer_, EM_SETREADONLY, TRUE, 0);
      SendMessageW(questions_, EM_SETREADONLY, TRUE, 0);
      setText(message_, session_.readOnlyText());
    }
    if (!record_.empty()) session_.selectRecord(record_);
    centreOver(window_, GetWindow(window_, GW_OWNER));
    showRows();
    showForm();
    SetFocus(search_);
    if (newRecord_) {
      startNewRecord();
      setText(answer_, newRecord_->answer);
      setText(questions_, newRecord_->questions);
    }
  }

  void fitColumns() {
    // The set's cell is short; the answer and the questions share the rest.
    // The room of a vertical scroll bar is kept, so that a long list never
    // needs a horizontal one.
    RECT client;
    GetClientRect(list_, &client);
    const int width = std::max(30, static_cast<int>(client.right) - GetSystemMetrics(SM_CXVSCROLL));
    const int set = width * 12 / 100;
    const int answer = width * 44 / 100;
    ListView_SetColumnWidth(list_, 0, set);
    ListView_SetColumnWidth(list_, 1, answer);
    ListView_SetColumnWidth(list_, 2, width - set - answer);
  }

  void onCommand(int id, int notification) {
    switch (id) {
      case IDC_EDITOR_SEARCH:
        if (notification == EN_CHANGE && !fillingSearch_) onSearchChanged();
        return;
      case IDC_EDITOR_SAVE:
        saveForm();
        return;
      case IDC_EDITOR_DELETE:
        removeSelected();
        return;
      case IDC_EDITOR_ADD:
        startNewRecord();
        return;
      case IDC_EDITOR_UNDO:
        undo();
        return;
      case IDC_EDITOR_UNDO_KEY: {
        // Typing in an edit box is taken back there first; everywhere else
        // Ctrl+Z takes back the last change of the base.
        const HWND focus = GetFocus();
        if (focus != nullptr && isEditBox(focus) && SendMessageW(focus, EM_CANUNDO, 0, 0) != 0) {
          SendMessageW(focus, EM_UNDO, 0, 0);
          return;
        }
        undo();
        return;
      }
      case IDCANCEL:
        // Закрыть, Esc and the close box; the program's own end (a signal,
        // the end of the session) never comes here and asks nothing.
        if (mayLeaveForm()) EndDialog(window_, IDCANCEL);
        return;
      case IDM_WHAT_TO_TEACH:  // F5: «Чему научить?» in the editor's place
        if (mayLeaveForm()) EndDialog(window_, IDM_WHAT_TO_TEACH);
        return;
      default:
        return;  // IDOK (Enter) does nothing: saving is a button of its own
    }
  }

  void onListNotify(const NMHDR* header) {
    switch (header->code) {
      case LVN_GETDISPINFOW: {
        auto* info = const_cast<NMLVDISPINFOW*>(reinterpret_cast<const NMLVDISPINFOW*>(header));
        if ((info->item.mask & LVIF_TEXT) == 0 || info->item.cchTextMax <= 0) return;
        info->item.pszText[0] = L'\0';
        const std::vector<std::size_t>& shown = session_.shown();
        if (info->item.iItem < 0 || static_cast<std::size_t>(info->item.iItem) >= shown.size()) {
          return;
        }
        const std::size_t row = shown[static_cast<std::size_t>(info->item.iItem)];
        std::string cell;
        if (info->item.iSubItem == 0) cell = session_.setCell(row);
        if (info->item.iSubItem == 1) cell = session_.listAnswerCell(row);
        if (info->item.iSubItem == 2) cell = session_.questionsCell(row);
        const std::u16string text = cp1251ToUtf16(cell);
        const std::size_t length =
            std::min(text.size(), static_cast<std::size_t>(info->item.cchTextMax - 1));
        std::copy_n(text.begin(), length, info->item.pszText);
        info->item.pszText[length] = L'\0';
        return;
      }
      case LVN_ITEMCHANGED: {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
        if (syncingList_ || change->iItem < 0 || (change->uChanged & LVIF_STATE) == 0) return;
        const bool nowSelected = (change->uNewState & LVIS_SELECTED) != 0;
        const bool wasSelected = (change->uOldState & LVIS_SELECTED) != 0;
        const std::vector<std::size_t>& shown = session_.shown();
        if (!nowSelected || wasSelected ||
            static_cast<std::size_t>(change->iItem) >= shown.size()) {
          return;
        }
        const std::size_t row = shown[static_cast<std::size_t>(change->iItem)];
        if (!adding_ && row == session_.selected()) {
          // Back on the form's record before the question was asked.
          if (leavingFor_ != EditorSession::npos) leavingFor_ = row;
          return;
        }
        if (formDiffers()) {
          // Asked after the list is done with the click or key: a message
          // box inside its notification would run under its mouse handling.
          // Keys that move on before it is asked change the row chosen.
          if (leavingFor_ == EditorSession::npos) PostMessageW(window_, kLeaveForRow, 0, 0);
          leavingFor_ = row;
          return;
        }
        session_.select(row);
        adding_ = false;
        showForm();
        return;
      }
      case LVN_KEYDOWN:
        if (reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey == VK_DELETE) removeSelected();
        return;
      default:
        return;
    }
  }

  void onSearchChanged() {
    const bool moved =
        session_.searchFor(utf16ToCp1251(utf16(windowText(search_))), adding_ || formDiffers());
    showRows();
    if (moved) showForm();
  }

  // The list, the count and the search line after the session changed.
  void showRows() {
    if (utf16ToCp1251(utf16(windowText(search_))) != session_.query()) {
      // Opening a record the search hid clears the search.
      fillingSearch_ = true;
      setText(search_, session_.query());
      fillingSearch_ = false;
    }
    setText(count_, session_.countText());
    ListView_SetItemCountEx(list_, static_cast<int>(session_.shown().size()), LVSICF_NOSCROLL);
    InvalidateRect(list_, nullptr, FALSE);
    showSelection();
  }

  void showSelection() {
    syncingList_ = true;
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    const std::size_t index = adding_ ? EditorSession::npos : session_.selectedShownIndex();
    if (index != EditorSession::npos) {
      const int item = static_cast<int>(index);
      ListView_SetItemState(list_, item, LVIS_SELECTED | LVIS_FOCUSED,
                            LVIS_SELECTED | LVIS_FOCUSED);
      ListView_EnsureVisible(list_, item, FALSE);
    }
    syncingList_ = false;
  }

  bool hasSelection() const { return !adding_ && session_.selected() < session_.recordCount(); }

  // The form of the selected record, or an empty one for a new record.
  void showForm() {
    const std::size_t row = session_.selected();
    const bool shows = hasSelection();
    session_.openForm(shows ? row : EditorSession::npos);
    setText(answer_, shows ? session_.answerField(row) : std::string());
    setText(questions_, shows ? session_.questionsField(row) : std::string());
    CheckDlgButton(window_, IDC_EDITOR_DIRECTIVE,
                   shows && session_.directiveField(row) ? BST_CHECKED : BST_UNCHECKED);
    showButtons();
  }

  void showButtons() {
    const bool changeable = !session_.readOnly();
    // A form whose record another copy removed can still be saved (as a
    // new record, once the person says so).
    enable(IDC_EDITOR_SAVE, changeable && (adding_ || hasSelection() || !session_.formIsNew()));
    enable(IDC_EDITOR_DELETE, changeable && hasSelection());
    enable(IDC_EDITOR_ADD, changeable);
    enable(IDC_EDITOR_UNDO, changeable);
    enable(IDC_EDITOR_DIRECTIVE, changeable);
    // A button switched off while it had the focus would leave the keyboard
    // nowhere.
    const HWND focus = GetFocus();
    if (focus != nullptr && !IsWindowEnabled(focus)) SetFocus(list_);
  }

  void enable(int id, bool on) { EnableWindow(GetDlgItem(window_, id), on ? TRUE : FALSE); }

  void showMessage(std::string_view cp1251) { setText(message_, cp1251); }

  // A change that was tried: its message is shown, and the list and the
  // form follow the base when it was saved. A refused form keeps what the
  // person typed.
  void showResult(const edit::EditResult& result) {
    showMessage(result.message);
    if (result.saved) adding_ = false;
    showRows();
    if (result.saved) showForm();
    showButtons();
  }

  bool refusedAsReadOnly() {
    if (!session_.readOnly()) return false;
    showMessage(session_.readOnlyText());
    return true;
  }

  // Whether the form holds typing that saving would change: the record of
  // the form (none for a new one) against its fields. A character the base
  // cannot hold is such typing too.
  bool formDiffers() const {
    return session_.formUnsaved(utf16ToCp1251Exact(utf16(windowText(answer_))),
                                utf16ToCp1251Exact(utf16(windowText(questions_))),
                                IsDlgButtonChecked(window_, IDC_EDITOR_DIRECTIVE) == BST_CHECKED,
                                adding_);
  }

  // Asked before the form is left: true to go on (see zorvan::mayLeaveForm).
  // No shows the form's record again.
  bool mayLeaveForm(FormExit exit = FormExit::away) {
    return zorvan::mayLeaveForm(
        formDiffers(), exit, [this] { return askUnsaved(); }, [this] { return saveForm(); },
        [this] { showForm(); });
  }

  // The question about the form's unsaved typing.
  Answer askUnsaved() {
    const std::wstring question = fromCp1251(editor_text::kUnsaved);
    const std::wstring caption = fromCp1251(editor_text::kTitle);
    return answerOf(messageBox(window_, question, caption, MB_YESNOCANCEL | MB_ICONQUESTION));
  }

  // The person chose record row in the list while the form held typing.
  void leaveForRow() {
    const std::size_t row = leavingFor_;
    leavingFor_ = EditorSession::npos;
    if (row >= session_.recordCount() || (!adding_ && row == session_.selected())) return;
    if (!mayLeaveForm()) {
      // The list goes back to the form's record (or to none for a new one).
      showSelection();
      return;
    }
    session_.select(row);
    adding_ = false;
    showRows();
    showForm();
  }

  // True when the form was saved.
  bool saveForm() {
    if (refusedAsReadOnly() || (!adding_ && session_.formIsNew())) return false;
    const std::optional<std::string> answer = utf16ToCp1251Exact(utf16(windowText(answer_)));
    const std::optional<std::string> questions = utf16ToCp1251Exact(utf16(windowText(questions_)));
    if (!answer || !questions) {
      showMessage(edit::notInCodePageMessage());
      return false;
    }
    const bool directive = IsDlgButtonChecked(window_, IDC_EDITOR_DIRECTIVE) == BST_CHECKED;
    FormResult result = session_.saveForm(*answer, *questions, directive);
    // Another copy of the program changed or removed the form's record
    // meanwhile: the person decides, with the list as the base is now, and
    // is asked again should it happen once more before the answer is
    // written.
    while (result.conflict != edit::Conflict::none) {
      showRows();
      showButtons();
      result =
          session_.resolveConflict(askConflict(result.message), *answer, *questions, directive);
    }
    showMessage(result.message);
    const bool refill = result.saved || result.refill;
    if (refill) adding_ = false;
    showRows();
    if (refill) showForm();
    showButtons();
    if (result.saved && !result.joinOffer.empty()) offerJoin(result);
    return result.saved;
  }

  // A saved record another set always answers: the person is offered that
  // set, and the form follows the record.
  void offerJoin(const FormResult& saved) {
    const std::wstring question = fromCp1251(saved.message + "\n\n" + saved.joinOffer);
    const std::wstring caption = fromCp1251(editor_text::kTitle);
    const Answer answer =
        messageBox(window_, question, caption, MB_YESNO | MB_ICONQUESTION) == IDYES ? Answer::yes
                                                                                    : Answer::no;
    const FormResult joined = session_.joinSet(answer);
    if (answer != Answer::yes) return;
    showMessage(joined.message);
    showRows();
    showForm();
    showButtons();
  }

  // What to do with typing whose record another copy changed or removed;
  // Enter alone writes nothing.
  Answer askConflict(const std::string& text) {
    const std::wstring question = fromCp1251(text);
    const std::wstring caption = fromCp1251(editor_text::kTitle);
    return answerOf(
        messageBox(window_, question, caption, MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON3));
  }

  void removeSelected() {
    if (refusedAsReadOnly() || !hasSelection()) return;
    const std::size_t row = session_.selected();
    const std::wstring question = fromCp1251(session_.confirmRemoveText(row));
    const std::wstring caption = fromCp1251(editor_text::kTitle);
    // Enter alone deletes nothing: «Нет» is the default, as in the Qt window.
    if (messageBox(window_, question, caption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
        IDYES) {
      return;
    }
    showResult(session_.remove(row));
  }

  void startNewRecord() {
    if (refusedAsReadOnly() || !mayLeaveForm()) return;
    adding_ = true;
    showSelection();
    showForm();
    showMessage({});
    SetFocus(answer_);
  }

  // Unsaved typing in the form is asked about first (see zorvan::unsavedStep).
  void undo() {
    if (refusedAsReadOnly() || !mayLeaveForm(FormExit::undo)) return;
    showResult(session_.undo());
  }

  HINSTANCE instance_;
  EditorSession session_;
  std::string record_;
  std::optional<NewRecordFields> newRecord_;
  std::unique_ptr<DialogKeys> keys_;
  HWND search_ = nullptr;
  HWND count_ = nullptr;
  HWND list_ = nullptr;
  HWND answer_ = nullptr;
  HWND questions_ = nullptr;
  HWND message_ = nullptr;
  // The form is for a record not in the base yet: saving adds it.
  bool adding_ = false;
  // The program, not the person, is changing the list's selection or the
  // search line.
  bool syncingList_ = false;
  bool fillingSearch_ = false;
  // The row chosen in the list while the form held typing, until the
  // question about it is answered; npos when none.
  std::size_t leavingFor_ = EditorSession::npos;
};

class WhyDialog : public DialogBase {
 public:
  explicit WhyDialog(ChatState* state) : view_(whyView(state)) {}

  std::optional<std::string> run(HINSTANCE instance, HWND owner) {
    runModal(instance, IDD_WHY, owner);
    return chosen_;
  }

 private:
  INT_PTR handle(UINT message, WPARAM wParam, LPARAM) override {
    if (message != WM_COMMAND) return FALSE;
    onCommand(LOWORD(wParam), HIWORD(wParam));
    return TRUE;
  }

  void onInitDialog() override {
    records_ = GetDlgItem(window_, IDC_WHY_RECORDS);
    setText(window_, editor_text::kWhyTitle);
    setText(GetDlgItem(window_, IDC_WHY_OPEN), editor_text::kOpenInEditor);
    setText(GetDlgItem(window_, IDCANCEL), editor_text::kClose);
    std::string text;
    for (const std::string& line : view_.lines) {
      if (!text.empty()) text.push_back('\n');
      text += line;
    }
    setText(GetDlgItem(window_, IDC_WHY_TEXT), text);
    for (const WhyView::Openable& record : view_.records) {
      const std::wstring label = fromCp1251(record.label);
      SendMessageW(records_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
    }
    const bool any = !view_.records.empty();
    if (any) SendMessageW(records_, LB_SETCURSEL, 0, 0);
    EnableWindow(GetDlgItem(window_, IDC_WHY_OPEN), any ? TRUE : FALSE);
    centreOver(window_, GetWindow(window_, GW_OWNER));
    SetFocus(any ? records_ : GetDlgItem(window_, IDCANCEL));
  }

  void onCommand(int id, int notification) {
    const bool open =
        id == IDC_WHY_OPEN || id == IDOK || (id == IDC_WHY_RECORDS && notification == LBN_DBLCLK);
    if (open) {
      const LRESULT index = SendMessageW(records_, LB_GETCURSEL, 0, 0);
      if (index < 0 || static_cast<std::size_t>(index) >= view_.records.size()) return;
      chosen_ = view_.records[static_cast<std::size_t>(index)].record;
      EndDialog(window_, IDOK);
    } else if (id == IDCANCEL) {
      EndDialog(window_, IDCANCEL);
    }
  }

  WhyView view_;
  std::optional<std::string> chosen_;
  HWND records_ = nullptr;
};

}  // namespace

bool showEditor(HINSTANCE instance, HWND owner, ChatState* state, edit::EditHistory* history,
                std::string_view record, const std::optional<NewRecordFields>& newRecord) {
  INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  // The session holds the whole base: on the heap, as the dialogue's state.
  auto dialog = std::make_unique<EditorDialog>(instance, state, history, record);
  if (newRecord) dialog->startWith(*newRecord);
  return dialog->run(owner);
}

std::optional<std::string> showWhy(HINSTANCE instance, HWND owner, ChatState* state) {
  return WhyDialog(state).run(instance, owner);
}

}  // namespace zorvan::win32
