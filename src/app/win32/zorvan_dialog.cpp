#include "app/win32/zorvan_dialog.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <optional>
#include <string_view>
#include <vector>

#include "app/common/launch_path.h"
#include "app/win32/path_search.h"
#include "app/win32/resource.h"
#include "app/win32/wide_text.h"
#include "core/pane.h"
#include "core/program_folder.h"
#include "dialogue/menu.h"
#include "dialogue/teaching_hint.h"
#include "text/cp1251.h"

namespace zorvan::win32 {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wide characters");
static_assert(IDC_SAY == kCommandSay, "the hidden button is the dialogue's command 1001");

const COLORREF kBackground = RGB(134, 62, 34);
const COLORREF kForeground = RGB(200, 200, 200);

// The client area in dialog units.
constexpr int kClientWidth = 333;
constexpr int kClientHeight = 266;

// Lines moved by one notch of the mouse wheel.
constexpr int kWheelLines = 3;

std::wstring wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
std::u16string_view utf16(std::wstring_view text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

std::wstring fromCp1251(std::string_view text) { return wide(cp1251ToUtf16(text)); }
std::string toCp1251(std::wstring_view text) { return utf16ToCp1251(utf16(text)); }

// The controls draw a line break where "\r\n" stands.
std::wstring forDisplay(std::string_view cp1251) {
  std::wstring text;
  text.reserve(cp1251.size() + cp1251.size() / 16);
  for (wchar_t c : fromCp1251(cp1251)) {
    if (c == L'\n') text.push_back(L'\r');
    text.push_back(c);
  }
  return text;
}

std::wstring windowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The text of an item of the menu bar: its first letter is the access key
// ("&"), so that Alt+У opens «Управление» and Alt+Р «Редактор». An "&" of
// the text itself is doubled to be shown as it is. The drop-down menus keep
// their texts unchanged.
std::wstring menuBarText(const std::wstring& text) {
  if (text.empty()) return text;
  std::wstring marked = L"&";
  for (wchar_t c : text) {
    if (c == L'&') marked.push_back(L'&');
    marked.push_back(c);
  }
  return marked;
}

HMENU buildMenu(const std::vector<MenuItem>& items, bool bar) {
  HMENU menu = bar ? CreateMenu() : CreatePopupMenu();
  for (const MenuItem& item : items) {
    const std::wstring text = bar ? menuBarText(fromCp1251(item.text)) : fromCp1251(item.text);
    if (item.items.empty()) {
      AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(item.command), text.c_str());
    } else {
      AppendMenuW(menu, MF_STRING | MF_POPUP,
                  reinterpret_cast<UINT_PTR>(buildMenu(item.items, false)), text.c_str());
    }
  }
  return menu;
}

// Puts the check marks of the checkable items in line with the state.
void showChecks(HMENU menu, const std::vector<MenuItem>& items, const ChatState& state) {
  for (const MenuItem& item : items) {
    showChecks(menu, item.items, state);
    if (!item.checkable) continue;
    const UINT mark = menuItemChecked(state, item.command) ? MF_CHECKED : MF_UNCHECKED;
    CheckMenuItem(menu, static_cast<UINT>(item.command), MF_BYCOMMAND | mark);
  }
}

}  // namespace

ZorvanDialog::ZorvanDialog(HINSTANCE instance) : instance_(instance), dialogue_(&state_, this) {
  icon_ = LoadIconW(instance_, MAKEINTRESOURCEW(IDI_ZORVAN));
  smallIcon_ = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_ZORVAN), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
}

ZorvanDialog::~ZorvanDialog() {
  if (backgroundBrush_ != nullptr) DeleteObject(backgroundBrush_);
  if (smallIcon_ != nullptr) DestroyIcon(smallIcon_);
}

void ZorvanDialog::run() {
  // The edit control of common controls 6, which has the cue banner.
  INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_ZORVAN), nullptr, &ZorvanDialog::dialogProc,
                  reinterpret_cast<LPARAM>(this));
  // Closing has saved the files already. A dialog that could not be made
  // never started up, and then nothing is saved: its empty texts would
  // overwrite the log and the learning position.
  if (window_ != nullptr) dialogue_.onDestroy();
}

INT_PTR CALLBACK ZorvanDialog::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<ZorvanDialog*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, lParam);
    dialog->window_ = window;
    dialog->onInitDialog();
    return FALSE;  // the focus is set: on the input box
  }
  auto* dialog = reinterpret_cast<ZorvanDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (dialog == nullptr) return FALSE;
  return dialog->handle(message, wParam, lParam);
}

INT_PTR ZorvanDialog::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      if (!IsIconic(window_)) return FALSE;
      onPaint();
      return TRUE;
    case WM_QUERYDRAGICON:
      return reinterpret_cast<INT_PTR>(icon_);
    case WM_COMMAND:
      onCommand(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR: {
      // Light grey on brown: the dialog and every control in it.
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, kBackground);
      SetTextColor(dc, kForeground);
      return reinterpret_cast<INT_PTR>(backgroundBrush_);
    }
    case WM_MOUSEWHEEL: {
      const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      if (notches != 0) scrollPane(-notches * kWheelLines);
      return TRUE;
    }
    case WM_DPICHANGED: {
      // Moved to a monitor of another DPI (or its scale changed): the window
      // takes the place and size the system suggests, which keep it under
      // the mouse and the client area in proportion. FALSE lets the dialog
      // manager go on to scale the controls and their fonts as well.
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return FALSE;
    }
    case WM_QUERYENDSESSION:
      // Log-off or shut-down may go ahead: everything is saved at its end.
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_ENDSESSION:
      // The session ends (wParam TRUE) and the process with it, perhaps
      // before the window is destroyed: the whole shut-down runs now, before
      // returning, once; the window's own end afterwards saves nothing more.
      if (wParam != FALSE) {
        dialogue_.onDestroy();
        EndDialog(window_, IDCANCEL);
      }
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, 0);
      return TRUE;
    case WM_DESTROY:
      if (inputDefaultProc_ != nullptr) {
        SetWindowLongPtrW(input_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(inputDefaultProc_));
      }
      dialogue_.onDestroy();
      return FALSE;
    default:
      return FALSE;
  }
}

void ZorvanDialog::onInitDialog() {
  backgroundBrush_ = CreateSolidBrush(kBackground);
  pane_ = GetDlgItem(window_, IDC_PANE);
  status_ = GetDlgItem(window_, IDC_STATUS);
  input_ = GetDlgItem(window_, IDC_INPUT);
  SendMessageW(input_, EM_SETLIMITTEXT, kInputMaxLength, 0);
  SetWindowLongPtrW(input_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  inputDefaultProc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      input_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ZorvanDialog::inputProc)));
  buildMenuBar();

  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(window_, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(smallIcon_ != nullptr ? smallIcon_ : icon_));

  RECT client;
  GetClientRect(pane_, &client);
  const int paneWidth = client.right;
  scrollback_ = std::make_unique<Scrollback>(
      [this, paneWidth](std::string_view line) {
        std::wstring text = fromCp1251(line);
        if (text.empty()) text = L" ";
        HDC dc = GetDC(pane_);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(pane_, WM_GETFONT, 0, 0)));
        RECT r = {0, 0, paneWidth, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        SelectObject(dc, old);
        ReleaseDC(pane_, dc);
        return static_cast<int>(r.bottom);
      },
      client.bottom);

  dialogue_.onInitDialog(executableFolder());
  showTeachingHint();
  showChecks(GetMenu(window_), menuBar(), state_);
}

void ZorvanDialog::showTeachingHint() {
  // As much of the hint as the box shows, shortened by the dialogue's rules
  // rather than clipped at the edge.
  RECT box;
  GetClientRect(input_, &box);
  HDC dc = GetDC(input_);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(input_, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const LONG room = box.right - 2 * metrics.tmAveCharWidth;
  std::wstring hint;
  for (std::size_t columns = kInputMaxLength; columns > 0;) {
    hint = fromCp1251(teachingHint(state_, columns));
    SIZE size{};
    GetTextExtentPoint32W(dc, hint.c_str(), static_cast<int>(hint.size()), &size);
    if (hint.empty() || size.cx <= room) break;
    columns = std::min(columns, hint.size()) - 1;
  }
  SelectObject(dc, old);
  ReleaseDC(input_, dc);
  // TRUE: shown while the box has the focus too, which it nearly always has.
  SendMessageW(input_, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(hint.c_str()));
}

void ZorvanDialog::buildMenuBar() {
  SetMenu(window_, buildMenu(menuBar(), true));
  // The template has no menu, so the window grows by the menu bar to keep
  // the client area of the template's size.
  RECT frame = {0, 0, kClientWidth, kClientHeight};
  MapDialogRect(window_, &frame);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE));
  AdjustWindowRectEx(&frame, style, TRUE, exStyle);
  SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ZorvanDialog::onCommand(int id, int notification) {
  if (id == IDC_INPUT) {
    // The person changed the text: walking through earlier phrases ends.
    if (notification == EN_CHANGE && !fillingInput_) recall_.stopWalking();
    return;
  }
  if (id == IDOK) return;  // the OK command never closes the dialog
  if (id == IDCANCEL) {
    dialogue_.onCancel();
    return;
  }
  if (id == IDC_SAY) {
    if (notification != BN_CLICKED) return;
    recall_.remember(utf16ToUtf8(utf16(inputTextW())));
  }
  dialogue_.onCommand(id);
  // After the command: the stage can change after its last refresh.
  if (IsWindow(input_)) showTeachingHint();
  if (window_ != nullptr) showChecks(GetMenu(window_), menuBar(), state_);
}

void ZorvanDialog::onPaint() {
  // Minimised: the icon in the middle of the client area.
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  SendMessageW(window_, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  const int iconWidth = GetSystemMetrics(SM_CXICON);
  const int iconHeight = GetSystemMetrics(SM_CYICON);
  RECT client;
  GetClientRect(window_, &client);
  DrawIcon(dc, (client.right - client.left - iconWidth + 1) / 2,
           (client.bottom - client.top - iconHeight + 1) / 2, icon_);
  EndPaint(window_, &paint);
}

LRESULT CALLBACK ZorvanDialog::inputProc(HWND input, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dialog = reinterpret_cast<ZorvanDialog*>(GetWindowLongPtrW(input, GWLP_USERDATA));
  if (message == WM_KEYDOWN && dialog->inputKey(wParam)) return 0;
  return CallWindowProcW(dialog->inputDefaultProc_, input, message, wParam, lParam);
}

bool ZorvanDialog::inputKey(WPARAM key) {
  switch (key) {
    case VK_UP: {
      if (const auto older = recall_.older(utf16ToUtf8(utf16(inputTextW())))) {
        setInputText(wide(utf8ToUtf16(*older)));
      }
      return true;
    }
    case VK_DOWN: {
      if (const auto newer = recall_.newer()) setInputText(wide(utf8ToUtf16(*newer)));
      return true;
    }
    case VK_PRIOR:
      if (!scrollback_->scrolled()) {
        scrollback_->setConversation(state_.logBuffer + state_.displayText);
      }
      if (scrollback_->pageUp()) showPane();
      return true;
    case VK_NEXT:
      if (scrollback_->pageDown()) showPane();
      return true;
    case VK_END:
      // Back to the newest lines; the caret goes to the end of the box too.
      if (scrollback_->scrolled()) scrollPane(0);
      return false;
    default:
      return false;
  }
}

void ZorvanDialog::scrollPane(int lines) {
  if (lines == 0) {
    scrollback_->toNewest();
  } else if (lines < 0) {
    if (!scrollback_->scrolled()) {
      scrollback_->setConversation(state_.logBuffer + state_.displayText);
    }
    if (!scrollback_->linesUp(static_cast<std::size_t>(-lines))) return;
  } else if (!scrollback_->linesDown(static_cast<std::size_t>(lines))) {
    return;
  }
  showPane();
}

void ZorvanDialog::showPane() {
  const std::string& text = scrollback_->scrolled() ? scrollback_->viewText() : paneText_;
  SetWindowTextW(pane_, forDisplay(text).c_str());
}

void ZorvanDialog::setInputText(const std::wstring& text) {
  fillingInput_ = true;
  SetWindowTextW(input_, text.c_str());
  fillingInput_ = false;
  const auto end = static_cast<WPARAM>(text.size());
  SendMessageW(input_, EM_SETSEL, end, static_cast<LPARAM>(end));
}

std::wstring ZorvanDialog::inputTextW() const { return windowText(input_); }

void ZorvanDialog::refresh(const ChatState& state) {
  paneText_ = state.displayText;
  statusText_ = state.statusText;
  // A new turn or command shows the newest lines again.
  scrollback_->toNewest();
  const std::wstring input = fromCp1251(state.inputText);
  if (input != inputTextW()) {
    // The walk through earlier phrases ends where a command fills the box.
    recall_.stopWalking();
    fillingInput_ = true;
    SetWindowTextW(input_, input.c_str());
    fillingInput_ = false;
  }
  showPane();
  SetWindowTextW(status_, forDisplay(statusText_).c_str());
  // Painted now, not when the message loop next runs: the dialogue may block
  // right after (the farewell before closing, "Запускаю...").
  RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void ZorvanDialog::readControls(ChatState* state) {
  state->inputText = toCp1251(inputTextW());
  state->displayText = paneText_;
  state->statusText = statusText_;
}

void ZorvanDialog::focusInput() { SetFocus(input_); }

void ZorvanDialog::setCaption(const std::string& caption) {
  SetWindowTextW(window_, fromCp1251(caption).c_str());
}

void ZorvanDialog::endDialog() { EndDialog(window_, IDCANCEL); }

void ZorvanDialog::wait(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }

namespace {

bool exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring environmentVariable(const wchar_t* name) {
  std::wstring value(GetEnvironmentVariableW(name, nullptr, 0), L'\0');
  if (value.empty()) return value;
  value.resize(GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
  return value;
}

// The full path of the file to launch, exactly as named: a bare name is
// looked up in the folders of PATH alone, never in the current folder.
// Nothing when there is no such file.
std::optional<std::wstring> launchTarget(const std::wstring& file, const std::wstring& folder) {
  if (file.empty()) return std::nullopt;
  if (folder.empty()) {
    std::wstring extensions = environmentVariable(L"PATHEXT");
    if (extensions.empty()) extensions = L".COM;.EXE;.BAT;.CMD";
    const std::optional<std::u16string> found =
        findOnPath(utf16(file), utf16(environmentVariable(L"PATH")), utf16(extensions),
                   [](const std::u16string& path) { return exists(wide(path)); });
    if (!found) return std::nullopt;
    return wide(*found);
  }
  std::wstring path = folder;
  if (path.back() != L'/' && path.back() != L'\\') path += L'\\';
  path += file;
  if (!exists(path)) return std::nullopt;
  return path;
}

// Whether the shell would read an environment variable into the path: it
// then starts another file than the one named.
bool shellWouldExpand(const std::wstring& path) {
  std::wstring expanded(32768, L'\0');
  const DWORD length =
      ExpandEnvironmentStringsW(path.c_str(), expanded.data(), static_cast<DWORD>(expanded.size()));
  return length == 0 || length > expanded.size() || expanded.c_str() != path;
}

}  // namespace

bool ZorvanDialog::launchFile(const std::string& file, const std::string& folder) {
  // The desktop's handler for the file, as Explorer opens it: a program
  // starts, a document opens in its program. No command line is built. The
  // shell gets the full path of a file that exists, so that its own search
  // (the current folder first) never chooses another one.
  const std::wstring wideFolder = fromCp1251(folder);
  const std::optional<std::wstring> target = launchTarget(fromCp1251(file), wideFolder);
  if (!target || shellWouldExpand(*target)) return false;
  const std::wstring& wideFile = *target;
  SHELLEXECUTEINFOW launch = {};
  launch.cbSize = sizeof launch;
  // The failure is told in the pane; no message box of the shell's own
  // stops the conversation.
  launch.fMask = SEE_MASK_FLAG_NO_UI;
  launch.lpVerb = L"open";
  launch.lpFile = wideFile.c_str();
  launch.lpDirectory = wideFolder.empty() ? nullptr : wideFolder.c_str();
  launch.nShow = SW_SHOWNORMAL;
  return ShellExecuteExW(&launch) && reinterpret_cast<INT_PTR>(launch.hInstApp) > 32;
}

FileChoice ZorvanDialog::chooseFileToLaunch() {
  // One entry: the description and the pattern, each ended by a zero.
  static constexpr wchar_t kFilter[] = L"Выберите запускаемый файл (*.*)\0*.*\0";
  std::vector<wchar_t> path(32768, L'\0');
  const std::wstring_view initial = L"*.*";
  std::copy(initial.begin(), initial.end(), path.begin());

  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  // Owned by the window, which is disabled meanwhile: no turn can start
  // while the command that opened the file dialog is still running.
  dialog.hwndOwner = window_;
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  // A file dialog that changed the current folder would move the files that
  // launch paths relative to it name.
  dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&dialog)) return {};

  const std::wstring chosen(path.data());
  const std::string utf8 = utf16ToUtf8(utf16(chosen));
  if (!isStorableLaunchPath(utf8)) {
    const std::wstring message = wide(utf8ToUtf16(kUnstorablePathMessage));
    MessageBoxW(window_, message.c_str(), fromCp1251(kCaption).c_str(), MB_OK | MB_ICONWARNING);
    return {FileChoice::Outcome::refused, {}};
  }
  return {FileChoice::Outcome::chosen, utf8ToCp1251(utf8)};
}

std::time_t ZorvanDialog::now() { return std::time(nullptr); }

}  // namespace zorvan::win32
