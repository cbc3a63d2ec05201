#include "app/win32/zorvan_dialog.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "app/common/input_hint.h"
#include "app/common/launch_path.h"
#include "app/common/paste.h"
#include "app/win32/dialog_keys.h"
#include "app/win32/editor_dialog.h"
#include "app/win32/message_box.h"
#include "app/win32/resource.h"
#include "app/win32/teach_dialog.h"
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
static_assert(IDM_EDIT_BASE == kCommandEditBase, "F4 gives the dialogue's editor command");
static_assert(IDM_WHY == kCommandWhy, "F3 gives the dialogue's «Почему?» command");
static_assert(IDM_WHAT_TO_TEACH == kCommandWhatToTeach, "F5 gives «Чему научить?»");
static_assert(WHEEL_DELTA == kWheelDelta, "a notch of the wheel as the system reports it");

COLORREF colorRef(Rgb colour) {
  return RGB(static_cast<BYTE>(colour.red), static_cast<BYTE>(colour.green),
             static_cast<BYTE>(colour.blue));
}

std::wstring wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
std::u16string_view utf16(std::wstring_view text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

std::wstring fromCp1251(std::string_view text) { return wide(cp1251ToUtf16(text)); }
std::string toCp1251(std::wstring_view text) { return utf16ToCp1251(utf16(text)); }

// The controls draw a line break where "\r\n" stands.
std::wstring forDisplay(std::string_view cp1251) { return wide(cp1251ToUtf16Lines(cp1251)); }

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
    std::wstring text = bar ? menuBarText(fromCp1251(item.text)) : fromCp1251(item.text);
    // The key of the command, right-aligned after a tab, as the menu shows
    // an accelerator.
    if (const std::string_view key = menuShortcut(item.command); !bar && !key.empty()) {
      text += L'\t' + fromCp1251(key);
    }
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
  runModal(instance_, IDD_ZORVAN, nullptr);
  // Closing has saved the files already. A dialog that could not be made
  // never started up, and then nothing is saved: its empty texts would
  // overwrite the log and the learning position.
  if (window_ != nullptr) dialogue_.onDestroy();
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
      SetBkColor(dc, colorRef(kBackground));
      SetTextColor(dc, colorRef(kForeground));
      return reinterpret_cast<INT_PTR>(backgroundBrush_);
    }
    case WM_MOUSEWHEEL:
      if (GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL) {
        // Ctrl+wheel: a font size a notch, away from the person larger.
        int percent = zoom_;
        for (int notch = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA; notch != 0;) {
          percent = notch > 0 ? zoomIn(percent) : zoomOut(percent);
          notch += notch > 0 ? -1 : 1;
        }
        changeZoom(percent);
        return TRUE;
      }
      // Touchpads turn by parts of a notch: they add up.
      turnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
      return TRUE;
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) layOutControls();
      return FALSE;
    case WM_GETMINMAXINFO:
      if (smallest_.x > 0) reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = smallest_;
      return TRUE;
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
    case WM_NOTIFY: {
      // The status line's tooltip asks for its text: the whole line when
      // the line is cut, else none, and no tip shows.
      auto* tip = reinterpret_cast<NMTTDISPINFOW*>(lParam);
      if (tip->hdr.code != TTN_GETDISPINFOW ||
          tip->hdr.idFrom != reinterpret_cast<UINT_PTR>(status_)) {
        return FALSE;
      }
      statusTipText_ = statusCut() ? windowText(status_) : std::wstring();
      tip->lpszText = statusTipText_.data();
      // A long text wraps in the tip at the line's width, as it is now.
      RECT line;
      GetWindowRect(status_, &line);
      SendMessageW(statusTip_, TTM_SETMAXTIPWIDTH, 0, line.right - line.left);
      return TRUE;
    }
    case WM_DESTROY:
      keys_.reset();
      menuKeys_.reset();
      if (zoomFont_ != nullptr) {
        // The controls go with the window; the font is no longer theirs.
        for (HWND control : {pane_, status_, input_}) SendMessageW(control, WM_SETFONT, 0, FALSE);
        DeleteObject(zoomFont_);
        zoomFont_ = nullptr;
      }
      if (inputDefaultProc_ != nullptr) {
        SetWindowLongPtrW(input_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(inputDefaultProc_));
      }
      dialogue_.onDestroy();
      return FALSE;
    default:
      return FALSE;
  }
}

void ZorvanDialog::dpiChanging(const DpiChange& change) {
  for (Rect* r : {&design_.pane, &design_.status, &design_.input}) {
    r->x = change.scale(r->x);
    r->y = change.scale(r->y);
    r->width = change.scale(r->width);
    r->height = change.scale(r->height);
  }
  design_.clientWidth = change.scale(design_.clientWidth);
  design_.clientHeight = change.scale(design_.clientHeight);
  smallest_.x = change.scale(smallest_.x);
  smallest_.y = change.scale(smallest_.y);
}

// After a change of DPI the dialog manager has scaled the controls and
// their fonts to the design: the layout and the zoom follow.
void ZorvanDialog::dpiSettled() { applyZoom(zoom_); }

void ZorvanDialog::onInitDialog() {
  backgroundBrush_ = CreateSolidBrush(colorRef(kBackground));
  pane_ = GetDlgItem(window_, IDC_PANE);
  status_ = GetDlgItem(window_, IDC_STATUS);
  input_ = GetDlgItem(window_, IDC_INPUT);
  SendMessageW(input_, EM_SETLIMITTEXT, kInputMaxLength, 0);
  SetWindowLongPtrW(input_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  inputDefaultProc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      input_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ZorvanDialog::inputProc)));
  buildMenuBar();
  keys_ = std::make_unique<DialogKeys>(
      window_, LoadAcceleratorsW(instance_, MAKEINTRESOURCEW(IDR_ZORVAN_KEYS)));
  menuKeys_ = std::make_unique<MenuKeys>();
  addStatusTip();

  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(window_, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(smallIcon_ != nullptr ? smallIcon_ : icon_));

  allowResizing();
  measurePane();
  dialogue_.onInitDialog(executableFolder());
  applyZoom(loadZoom(state_));
  showTeachingHint();
  showChecks(GetMenu(window_), menuBar(), state_);
}

void ZorvanDialog::showTeachingHint() {
  RECT box;
  GetClientRect(input_, &box);
  std::wstring hint;
  {
    // Measured, and the box's device context given back before the box is
    // told the hint.
    const FontDc dc(input_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    hint = fromCp1251(fitHint(
        hintRoom(box.right, metrics.tmAveCharWidth),
        [this](std::size_t columns) { return teachingHint(state_, columns); },
        [&dc](std::string_view text) {
          const std::wstring wide = fromCp1251(text);
          SIZE size{};
          GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
          return static_cast<int>(size.cx);
        }));
  }
  if (hint == hintShown_) return;
  hintShown_ = hint;
  // TRUE: shown while the box has the focus too, which it nearly always has.
  SendMessageW(input_, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(hint.c_str()));
  // The box draws a new banner only when it next paints.
  InvalidateRect(input_, nullptr, TRUE);
}

void ZorvanDialog::addStatusTip() {
  statusTip_ =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                      WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance_, nullptr);
  if (statusTip_ == nullptr) return;
  TTTOOLINFOW tool = {};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(status_);
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(statusTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

bool ZorvanDialog::statusCut() const {
  const std::wstring text = windowText(status_);
  RECT client;
  GetClientRect(status_, &client);
  const FontDc dc(status_);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx > client.right;
}

void ZorvanDialog::buildMenuBar() {
  SetMenu(window_, buildMenu(menuBar(), true));
  // The template has no menu, so the window grows by the menu bar to keep
  // the client area of the template's size.
  RECT frame = {0, 0, kDesignInDialogUnits.clientWidth, kDesignInDialogUnits.clientHeight};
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
  // The status line tells of clicks too (SS_NOTIFY, for its tooltip).
  if (id == IDC_STATUS) return;
  if (id == IDCANCEL) {
    dialogue_.onCancel();
    return;
  }
  // The editor and «Почему?» are this window's own views over the
  // conversation, which goes on as it was once they close.
  if (id == kCommandEditBase) {
    if (showEditor(instance_, window_, &state_, &dialogue_.editHistory(), {})) openWhatToTeach();
    SetFocus(input_);
    return;
  }
  if (id == kCommandWhatToTeach) {
    openWhatToTeach();
    SetFocus(input_);
    return;
  }
  if (id == kCommandWhy) {
    if (const std::optional<std::string> record = showWhy(instance_, window_, &state_)) {
      if (showEditor(instance_, window_, &state_, &dialogue_.editHistory(), *record)) {
        openWhatToTeach();
      }
    }
    SetFocus(input_);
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
  // Ctrl+V, Shift+Insert and the box's own menu all paste through WM_PASTE.
  if (message == WM_PASTE) {
    dialog->pasteIntoInput();
    return 0;
  }
  return CallWindowProcW(dialog->inputDefaultProc_, input, message, wParam, lParam);
}

void ZorvanDialog::pasteIntoInput() {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(input_)) return;
  std::wstring pasted;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data)); text != nullptr) {
      pasted = text;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(input_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // The selection gives its place to the paste.
  const auto kept = static_cast<std::size_t>(GetWindowTextLengthW(input_)) - (end - start);
  const auto limit = static_cast<std::size_t>(kInputMaxLength);
  const std::wstring line = wide(joinPastedLines(utf16(pasted), limit > kept ? limit - kept : 0));
  if (line.empty()) return;
  SendMessageW(input_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(line.c_str()));
}

bool ZorvanDialog::inputKey(WPARAM key) {
  const bool modified =
      GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_MENU) < 0;
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
      // With Ctrl, Shift or Alt held these are not the plain keys: the box
      // does what it does with them.
      if (modified) return false;
      break;
    default:
      break;
  }
  if (GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
    // Ctrl+plus, Ctrl+minus, Ctrl+0: the font size (Ctrl+= as well, where
    // plus needs Shift).
    switch (key) {
      case VK_OEM_PLUS:
      case VK_ADD:
        changeZoom(zoomIn(zoom_));
        return true;
      case VK_OEM_MINUS:
      case VK_SUBTRACT:
        changeZoom(zoomOut(zoom_));
        return true;
      case '0':
      case VK_NUMPAD0:
        changeZoom(kDesignZoom);
        return true;
      default:
        break;
    }
  }
  switch (key) {
    case VK_INSERT:
      // Shift+Insert pastes without a WM_PASTE in some edit controls.
      if (GetKeyState(VK_SHIFT) >= 0 || GetKeyState(VK_CONTROL) < 0) return false;
      pasteIntoInput();
      return true;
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
      pressConversation(PaneKey::pageUp);
      return true;
    case VK_NEXT:
      pressConversation(PaneKey::pageDown);
      return true;
    case VK_HOME:
      // In the scrolled view Home goes to the first line; else the caret
      // goes to the start of the box.
      if (!conversation_.scrolled()) return false;
      pressConversation(PaneKey::home);
      return true;
    case VK_END:
      // Back to the newest lines; the caret goes to the end of the box too.
      showNewest();
      return false;
    default:
      return false;
  }
}

void ZorvanDialog::measurePane() {
  // The pane draws its lines one font height apart.
  RECT client;
  GetClientRect(pane_, &client);
  const FontDc dc(pane_);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  paneWidth_ = std::max(1, static_cast<int>(client.right));
  linesShown_ = std::max(1, static_cast<int>(client.bottom / std::max(1L, metrics.tmHeight)));
}

void ZorvanDialog::allowResizing() {
  RECT client;
  GetClientRect(window_, &client);
  const auto placeOf = [this](HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
    return Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
  };
  design_ = {placeOf(pane_), placeOf(status_), placeOf(input_), static_cast<int>(client.right),
             static_cast<int>(client.bottom)};
  // A frame to drag and the maximise box; the client area stays the
  // design's, which is also the smallest.
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)) | WS_THICKFRAME |
                     WS_MAXIMIZEBOX | WS_MINIMIZEBOX;
  SetWindowLongPtrW(window_, GWL_STYLE, static_cast<LONG_PTR>(style));
  RECT frame = client;
  AdjustWindowRectExForDpi(&frame, style, TRUE,
                           static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)), dpi());
  smallest_ = {frame.right - frame.left, frame.bottom - frame.top};
  SetWindowPos(window_, nullptr, 0, 0, smallest_.x, smallest_.y,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void ZorvanDialog::layOutControls() {
  if (pane_ == nullptr || design_.clientWidth == 0) return;
  RECT client;
  GetClientRect(window_, &client);
  const WindowLayout layout = layOutWindow(design_, client.right, client.bottom, zoom_);
  const auto place = [](HWND control, const Rect& r) {
    MoveWindow(control, r.x, r.y, r.width, r.height, TRUE);
  };
  place(pane_, layout.pane);
  place(status_, layout.status);
  place(input_, layout.input);
  fitConversation();
  showPane();
  // The hint is fitted to the box's width.
  showTeachingHint();
  InvalidateRect(window_, nullptr, TRUE);
}

void ZorvanDialog::applyZoom(int percent) {
  zoom_ = nearestZoom(percent);
  HFONT old = zoomFont_;
  zoomFont_ = nullptr;
  auto font = reinterpret_cast<HFONT>(SendMessageW(window_, WM_GETFONT, 0, 0));
  if (zoom_ != kDesignZoom && font != nullptr) {
    LOGFONTW design{};
    GetObjectW(font, sizeof(design), &design);
    design.lfHeight = MulDiv(design.lfHeight, zoom_, 100);
    design.lfWidth = MulDiv(design.lfWidth, zoom_, 100);
    zoomFont_ = CreateFontIndirectW(&design);
  }
  if (zoomFont_ != nullptr) font = zoomFont_;
  for (HWND control : {pane_, status_, input_}) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  if (old != nullptr) DeleteObject(old);
  layOutControls();
}

void ZorvanDialog::changeZoom(int percent) {
  if (nearestZoom(percent) == zoom_) return;
  applyZoom(percent);
  keepZoom(&state_, this, zoom_);
}

void ZorvanDialog::fitConversation() {
  // Measured each time: a change of DPI gives the pane another size and
  // font.
  measurePane();
  const auto font = reinterpret_cast<HFONT>(SendMessageW(pane_, WM_GETFONT, 0, 0));
  if (linesShown_ == laidOutLines_ && paneWidth_ == laidOutWidth_ && font == laidOutFont_) return;
  laidOutLines_ = linesShown_;
  laidOutWidth_ = paneWidth_;
  laidOutFont_ = font;
  conversation_.setLayout([this](std::string_view line) { return paneLineFit(line); },
                          static_cast<std::size_t>(linesShown_));
}

void ZorvanDialog::pressConversation(PaneKey key) {
  fitConversation();
  if (conversation_.press(key)) showPane();
}

void ZorvanDialog::scrollPane(long lines) {
  fitConversation();
  if (conversation_.scrollBy(lines)) showPane();
}

void ZorvanDialog::turnWheel(int delta) {
  fitConversation();
  if (conversation_.wheel(delta)) showPane();
}

void ZorvanDialog::showNewest() {
  if (conversation_.press(PaneKey::end)) showPane();
}

std::size_t ZorvanDialog::paneLineFit(std::string_view line) const {
  // One UTF-16 unit for every Windows-1251 byte.
  const std::wstring text = fromCp1251(line);
  const FontDc dc(pane_);
  INT fit = 0;
  SIZE size{};
  GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(text.size()), paneWidth_, &fit, nullptr,
                        &size);
  return static_cast<std::size_t>(std::max(0, fit));
}

std::wstring ZorvanDialog::hangIndent(const std::string& label) const {
  if (label.empty()) return {};
  const std::wstring text = fromCp1251(label);
  const FontDc dc(pane_);
  SIZE labelSize{};
  SIZE blankSize{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &labelSize);
  GetTextExtentPoint32W(dc, L" ", 1, &blankSize);
  // Never wider than the label: the line was fitted beside the label.
  const LONG blanks = blankSize.cx > 0 ? labelSize.cx / blankSize.cx : 0;
  return std::wstring(static_cast<std::size_t>(std::max(0L, blanks)), L' ');
}

void ZorvanDialog::showPane() {
  // The lines in view, as laid out, one to a line of the pane: each fits,
  // so the pane wraps none of them again.
  std::wstring text;
  for (const PaneLine& line : conversation_.lines()) {
    text += hangIndent(line.hangUnder);
    text += fromCp1251(line.text);
    text += L"\r\n";
  }
  SetWindowTextW(pane_, text.c_str());
}

void ZorvanDialog::setInputText(const std::wstring& text) {
  fillingInput_ = true;
  SetWindowTextW(input_, text.c_str());
  fillingInput_ = false;
  const auto end = static_cast<WPARAM>(text.size());
  SendMessageW(input_, EM_SETSEL, end, static_cast<LPARAM>(end));
}

std::wstring ZorvanDialog::inputTextW() const { return windowText(input_); }

void ZorvanDialog::refresh(const Controls& controls) {
  paneText_ = controls.displayText;
  statusText_ = controls.statusText;
  // A new text in the pane shows the newest lines again; a refresh that
  // leaves it as it was keeps the view where the person scrolled it.
  conversation_.show(controls.logBuffer, controls.displayText, state_.learningMode == 1);
  fitConversation();
  const std::wstring input = fromCp1251(controls.inputText);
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

void ZorvanDialog::readControls(Controls* controls) {
  controls->inputText = toCp1251(inputTextW());
  controls->displayText = paneText_;
  controls->statusText = statusText_;
}

void ZorvanDialog::focusInput() { SetFocus(input_); }

void ZorvanDialog::setCaption(const std::string& caption) {
  SetWindowTextW(window_, fromCp1251(caption).c_str());
}

void ZorvanDialog::endDialog() { EndDialog(window_, IDCANCEL); }

void ZorvanDialog::wait(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }

bool ZorvanDialog::launchFile(const std::string& file, const std::string& folder) {
  return launcher_.launch(file, folder, state_.programFolder);
}

FileChoice ZorvanDialog::chooseFileToLaunch() {
  // One entry: the description and the pattern, each ended by a zero; the
  // string's own ending zero ends the list.
  std::wstring filter = fromCp1251(launch_choice::kTitle);
  filter.append(1, L'\0').append(L"*.*").append(1, L'\0');
  std::vector<wchar_t> path(32768, L'\0');
  const std::wstring_view initial = L"*.*";
  std::copy(initial.begin(), initial.end(), path.begin());

  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  // Owned by the window, which is disabled meanwhile: no turn can start
  // while the command that opened the file dialog is still running.
  dialog.hwndOwner = window_;
  dialog.lpstrFilter = filter.c_str();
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
    messageBox(window_, message, fromCp1251(kCaption), MB_OK | MB_ICONWARNING);
    return {FileChoice::Outcome::refused, {}};
  }
  return {FileChoice::Outcome::chosen, utf8ToCp1251(utf8)};
}

std::time_t ZorvanDialog::now() { return std::time(nullptr); }

void ZorvanDialog::openWhatToTeach() {
  const std::optional<NewRecordFields> fields = showWhatToTeach(instance_, window_, &state_);
  if (!fields) return;
  if (showEditor(instance_, window_, &state_, &dialogue_.editHistory(), {}, fields)) {
    openWhatToTeach();
  }
}

}  // namespace zorvan::win32
