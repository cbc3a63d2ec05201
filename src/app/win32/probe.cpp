// zorvan_probe.exe: what the window of zorvan.exe shows, read from another
// process, for the end-to-end tests under Wine. Prints UTF-8 to standard
// output; exits with 1 when there is no such window (or no such item).
//
//   zorvan_probe wait SECONDS   waits until the window is shown; prints the
//                               time then, in milliseconds since 1970
//   zorvan_probe caption|pane|status|input
//   zorvan_probe cuebanner      the input box's cue banner
//   zorvan_probe drawn input|status
//                               what the control shows, read from the
//                               screen's pixels: "blank" when nothing is
//                               drawn on its background (the caret aside),
//                               else "text"; then "fresh" when a repaint
//                               asked for now draws the same pixels, or
//                               "stale" when the screen showed something
//                               else than the control would draw
//   zorvan_probe ending status  how the text drawn in the control ends,
//                               read from the screen: "dots" for three dots
//                               on the line's foot (an ellipsis), "letters"
//                               for anything else, "blank" for no text
//   zorvan_probe tooltip        the text of the tooltip shown now
//   zorvan_probe window         the window's rectangle: WIDTHxHEIGHT+LEFT+TOP
//   zorvan_probe inputbox       the centre of the input box (screen pixels)
//   zorvan_probe statusbox      the centre of the status line (screen pixels)
//   zorvan_probe popups         how many drop-down menus are open
//   zorvan_probe resize W H     gives the window that outer size, as a
//                               person dragging its frame would
//   zorvan_probe control pane|status|input
//                               a control's rectangle in the window's client
//                               area: WIDTHxHEIGHT+LEFT+TOP
//   zorvan_probe menubar        a point on the first item of the menu bar
//   zorvan_probe menubar INDEX  a point on item INDEX of the menu bar, of
//                               those that show a text (1: «Редактор»)
//   zorvan_probe popup INDEX COUNT
//                               centre of item INDEX of the open drop-down
//                               menu of COUNT items (screen pixels)
//   zorvan_probe closed SECONDS waits until the window is gone
//   zorvan_probe focused SECONDS [WINDOW [CONTROL]]
//                               waits until the window is the foreground
//                               window and the keyboard is in it (in the
//                               control when one is named: input of main,
//                               or a control of the editor as "editor at"
//                               names them); WINDOW menu: until a menu of
//                               the window holds the keyboard. When the
//                               time runs out, prints where the keyboard is
//   (wait, closed and focused take a third word: main, editor, why or
//   msgbox, for the window of the knowledge editor, of «Почему такой
//   ответ?» or a message box of the program; main unless told)
//   zorvan_probe editor search|count|answer|questions|message
//                               the text of a control of the editor
//   zorvan_probe editor directive
//                               1 when the directive box is checked, else 0
//   zorvan_probe editor rows    the rows of the list and the one selected
//                               (-1 for none): COUNT SELECTED
//   zorvan_probe editor cell ROW COLUMN
//                               the text of a cell of the list
//   zorvan_probe editor row ROW the centre of a row (screen pixels)
//   zorvan_probe editor at search|list|answer|questions|directive|save|
//                          delete|add|undo|close
//                               the centre of a control (screen pixels)
//   zorvan_probe editor paste answer|questions TEXT
//                               puts TEXT on the clipboard and pastes it
//                               into the field, as Ctrl+V does; in TEXT,
//                               \r, \n, \a and \uXXXX stand for those
//                               characters
//   zorvan_probe editor|why window
//                               the window's rectangle, as window gives it
//   zorvan_probe why text       the explanation
//   zorvan_probe why records    how many records it lists
//   zorvan_probe msgbox         the text of the open message box
//   zorvan_probe msgbox at yes|no|cancel
//   zorvan_probe msgbox buttons the open message box's buttons, one a line,
//                               the default one marked with "*"
//   zorvan_probe msgbox offset  how far the box's centre lies from its
//                               owner's centre: DX DY (pixels)
//                               the centre of its button (screen pixels)
//   zorvan_probe hold FILE MILLISECONDS
//                               holds FILE open for reading without letting
//                               others rename or delete it, as a virus
//                               scanner may; prints "held" once it is open
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "app/win32/wide_text.h"

namespace {

// The program's dialogs, told apart by a control that only one has.
enum class Kind { main, editor, why, teach, msgbox };

bool hasChild(HWND window, int id) { return GetDlgItem(window, id) != nullptr; }

bool isKind(HWND window, Kind kind) {
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  if (std::wstring(className) != L"#32770") return false;
  const bool main = hasChild(window, 1002) && hasChild(window, 1000);
  const bool editor = hasChild(window, 1103);
  const bool why = hasChild(window, 1151);
  const bool teach = hasChild(window, 1160);
  switch (kind) {
    case Kind::main:
      return main;
    case Kind::editor:
      return editor;
    case Kind::why:
      return why;
    case Kind::teach:
      return teach;
    case Kind::msgbox:
      return !main && !editor && !why && !teach && IsWindowVisible(window);
  }
  return false;
}

HWND findDialog(Kind kind = Kind::main) {
  struct Search {
    Kind kind;
    HWND found;
  } search = {kind, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        if (!isKind(window, search->kind)) return TRUE;
        search->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void print(const std::string& text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
}

std::string textOf(HWND window) {
  // Sent, not GetWindowText: that gives only captions across processes, and
  // the input box keeps its text to itself.
  DWORD_PTR length = 0;
  SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 5000, &copied);
  text.resize(copied);
  std::string utf8 = zorvan::win32::utf16ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
  std::string plain;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    plain.push_back(utf8[i]);
  }
  return plain;
}

// The cue banner of an edit box of another process: EM_GETCUEBANNER writes
// into memory of the box's own process, which is read back from there.
std::string cueBannerOf(HWND edit) {
  constexpr std::size_t kChars = 4096;
  DWORD processId = 0;
  GetWindowThreadProcessId(edit, &processId);
  HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
  if (process == nullptr) return {};
  void* remote = VirtualAllocEx(process, nullptr, kChars * sizeof(wchar_t),
                                MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  std::wstring text(kChars, L'\0');
  if (remote != nullptr) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(edit, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(remote), kChars,
                        SMTO_ABORTIFHUNG, 5000, &result);
    SIZE_T read = 0;
    ReadProcessMemory(process, remote, text.data(), kChars * sizeof(wchar_t), &read);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  text.resize(std::wcslen(text.c_str()));
  return zorvan::win32::utf16ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

// The pixels of a control's client area as the screen shows them now, row
// by row, each 0xRRGGBB.
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// A rectangle of the screen as it shows it now.
Capture captureScreen(const RECT& area) {
  Capture capture;
  capture.width = area.right - area.left;
  capture.height = area.bottom - area.top;
  if (capture.width <= 0 || capture.height <= 0) return capture;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = capture.width;
  info.bmiHeader.biHeight = -capture.height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, capture.width, capture.height, screen, area.left, area.top, SRCCOPY);
    GdiFlush();
    const auto* from = static_cast<const std::uint32_t*>(bits);
    capture.pixels.assign(from, from + static_cast<std::size_t>(capture.width) * capture.height);
    for (std::uint32_t& pixel : capture.pixels) pixel &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return capture;
}

Capture captureClient(HWND control) {
  RECT client;
  GetClientRect(control, &client);
  MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return captureScreen(client);
}

// Which pixels of a capture are drawn on the background (the colour most
// of them have); those of the rectangle left out (a caret, which blinks)
// never count.
std::vector<bool> inkOf(const Capture& capture, const RECT& leftOut = {0, 0, 0, 0}) {
  std::vector<bool> ink(capture.pixels.size(), false);
  if (capture.pixels.empty()) return ink;
  std::vector<std::uint32_t> sorted = capture.pixels;
  std::sort(sorted.begin(), sorted.end());
  std::uint32_t background = sorted.front();
  std::size_t best = 0;
  for (std::size_t i = 0; i < sorted.size();) {
    std::size_t j = i;
    while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
    if (j - i > best) {
      best = j - i;
      background = sorted[i];
    }
    i = j;
  }
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * capture.width + x;
      const POINT point = {x, y};
      ink[at] = capture.pixels[at] != background && !PtInRect(&leftOut, point);
    }
  }
  return ink;
}

// The control's caret, with a pixel round it; empty when it has none.
RECT caretOf(HWND control) {
  RECT caret = {0, 0, 0, 0};
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (GetGUIThreadInfo(GetWindowThreadProcessId(control, nullptr), &info) &&
      info.hwndCaret == control) {
    caret = info.rcCaret;
    InflateRect(&caret, 1, 1);
  }
  return caret;
}

// Runs of columns with ink, split by at least `gap` columns without.
struct InkRun {
  int left, right, top, bottom;
};
std::vector<InkRun> inkRuns(const Capture& capture, const std::vector<bool>& ink, int gap) {
  std::vector<InkRun> runs;
  int blank = gap;
  for (int x = 0; x < capture.width; ++x) {
    int top = capture.height;
    int bottom = -1;
    for (int y = 0; y < capture.height; ++y) {
      if (!ink[static_cast<std::size_t>(y) * capture.width + x]) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
    if (bottom < 0) {
      ++blank;
      continue;
    }
    if (blank >= gap) runs.push_back({x, x, top, bottom});
    InkRun& run = runs.back();
    run.right = x;
    run.top = std::min(run.top, top);
    run.bottom = std::max(run.bottom, bottom);
    blank = 0;
  }
  return runs;
}

bool anyInk(const std::vector<bool>& ink) {
  return std::find(ink.begin(), ink.end(), true) != ink.end();
}

// "text fresh", "blank stale", ...: see drawn in the usage above.
// The control's ink once its window has done what it had to and the screen
// holds still: its thread is waited for (idle, then a message sent through
// it), then the screen is read until two readings 200 ms apart agree.
std::vector<bool> settledInk(HWND control, const RECT& caret) {
  DWORD processId = 0;
  GetWindowThreadProcessId(control, &processId);
  if (HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId)) {
    WaitForInputIdle(process, 5000);
    CloseHandle(process);
  }
  DWORD_PTR result = 0;
  SendMessageTimeoutW(control, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
  std::vector<bool> ink = inkOf(captureClient(control), caret);
  for (int i = 0; i < 25; ++i) {
    Sleep(200);
    std::vector<bool> again = inkOf(captureClient(control), caret);
    if (again == ink) break;
    ink = std::move(again);
  }
  return ink;
}

std::string drawnState(HWND control) {
  // The caret blinks: it is left out of both readings.
  const RECT caret = caretOf(control);
  const std::vector<bool> shown = settledInk(control, caret);
  RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  const std::vector<bool> repainted = settledInk(control, caret);
  const std::string drawn = anyInk(shown) ? "text" : "blank";
  return drawn + (shown == repainted ? " fresh\n" : " stale\n");
}

// "dots", "letters" or "blank": see ending in the usage above. The ink is
// taken as runs of columns with ink, split by empty columns; an ellipsis is
// three last runs each at most 3 pixels square, their feet level.
std::string endingOf(HWND control) {
  const Capture shown = captureClient(control);
  const std::vector<InkRun> runs = inkRuns(shown, inkOf(shown), 1);
  if (runs.empty()) return "blank\n";
  if (runs.size() < 3) return "letters\n";
  const InkRun& last = runs.back();
  for (std::size_t i = runs.size() - 3; i < runs.size(); ++i) {
    const InkRun& run = runs[i];
    if (run.right - run.left > 2 || run.bottom - run.top > 2 ||
        std::abs(run.bottom - last.bottom) > 1) {
      return "letters\n";
    }
  }
  return "dots\n";
}

// A point on item INDEX of the menu bar among those that show a text, found
// in the screen's pixels of the bar: menus of another process cannot be
// asked for their items. Words of an item lie closer than items do.
bool menuBarItem(HWND dialog, int index, POINT* point) {
  RECT window;
  GetWindowRect(dialog, &window);
  POINT corner = {0, 0};
  ClientToScreen(dialog, &corner);
  const RECT bar = {window.left, corner.y - GetSystemMetrics(SM_CYMENU), window.right, corner.y};
  const Capture shown = captureScreen(bar);
  const std::vector<InkRun> runs = inkRuns(shown, inkOf(shown), 8);
  if (index < 0 || static_cast<std::size_t>(index) >= runs.size()) return false;
  const InkRun& run = runs[static_cast<std::size_t>(index)];
  point->x = bar.left + (run.left + run.right) / 2;
  point->y = bar.top + (run.top + run.bottom) / 2;
  return true;
}

// The tooltip of the program shown now; empty when none is.
std::string shownTooltip(HWND dialog) {
  struct Search {
    DWORD process;
    HWND found;
  } search = {0, nullptr};
  GetWindowThreadProcessId(dialog, &search.process);
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        wchar_t className[64] = {};
        GetClassNameW(window, className, 64);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != search->process || !IsWindowVisible(window) ||
            lstrcmpiW(className, TOOLTIPS_CLASSW) != 0) {
          return TRUE;
        }
        search->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found == nullptr ? std::string() : textOf(search.found);
}

// Memory in the process of another window, for messages whose lParam
// points at a structure: written there, sent, and read back.
class RemoteBlock {
 public:
  RemoteBlock(HWND window, std::size_t size) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    process_ =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process_ != nullptr) {
      base_ = static_cast<char*>(
          VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    }
  }
  ~RemoteBlock() {
    if (base_ != nullptr) VirtualFreeEx(process_, base_, 0, MEM_RELEASE);
    if (process_ != nullptr) CloseHandle(process_);
  }
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;

  bool ok() const { return base_ != nullptr; }
  char* at(std::size_t offset) const { return base_ + offset; }
  void write(std::size_t offset, const void* data, std::size_t size) const {
    WriteProcessMemory(process_, base_ + offset, data, size, nullptr);
  }
  void read(std::size_t offset, void* data, std::size_t size) const {
    ReadProcessMemory(process_, base_ + offset, data, size, nullptr);
  }

 private:
  HANDLE process_ = nullptr;
  char* base_ = nullptr;
};

std::string utf8Of(std::wstring text) {
  text.resize(std::wcslen(text.c_str()));
  return zorvan::win32::utf16ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::string listCell(HWND list, int row, int column) {
  constexpr std::size_t kChars = 1024;
  RemoteBlock block(list, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
  if (!block.ok()) return {};
  LVITEMW item = {};
  item.mask = LVIF_TEXT;
  item.iSubItem = column;
  item.cchTextMax = static_cast<int>(kChars);
  item.pszText = reinterpret_cast<wchar_t*>(block.at(sizeof(LVITEMW)));
  block.write(0, &item, sizeof item);
  DWORD_PTR result = 0;
  SendMessageTimeoutW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                      reinterpret_cast<LPARAM>(block.at(0)), SMTO_ABORTIFHUNG, 5000, &result);
  std::wstring text(kChars, L'\0');
  block.read(sizeof(LVITEMW), text.data(), kChars * sizeof(wchar_t));
  return utf8Of(text);
}

// The centre of a row of the list, in screen pixels; false when the row
// does not exist.
bool listRowCentre(HWND list, int row, POINT* centre) {
  RemoteBlock block(list, sizeof(RECT));
  if (!block.ok()) return false;
  RECT bounds = {LVIR_BOUNDS, 0, 0, 0};
  block.write(0, &bounds, sizeof bounds);
  DWORD_PTR found = 0;
  SendMessageTimeoutW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                      reinterpret_cast<LPARAM>(block.at(0)), SMTO_ABORTIFHUNG, 5000, &found);
  if (found == 0) return false;
  block.read(0, &bounds, sizeof bounds);
  centre->x = (bounds.left + bounds.right) / 2;
  centre->y = (bounds.top + bounds.bottom) / 2;
  ClientToScreen(list, centre);
  return true;
}

std::string rectangleOf(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + "+" +
         std::to_string(r.left) + "+" + std::to_string(r.top) + "\n";
}

// The texts of the static controls of a message box, one a line.
std::string messageBoxText(HWND box) {
  std::string text;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM data) -> BOOL {
        wchar_t className[64] = {};
        GetClassNameW(child, className, 64);
        if (lstrcmpiW(className, L"Static") != 0) return TRUE;
        const std::string line = textOf(child);
        if (!line.empty()) *reinterpret_cast<std::string*>(data) += line + "\n";
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&text));
  return text;
}

// TEXT of "editor paste", its escapes turned into the characters.
std::wstring unescaped(const std::wstring& text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const wchar_t kind = text[++i];
    if (kind == L'r') {
      out += L'\r';
    } else if (kind == L'n') {
      out += L'\n';
    } else if (kind == L'a') {
      out += L'\a';
    } else if (kind == L'u' && i + 4 < text.size()) {
      out += static_cast<wchar_t>(std::wcstoul(text.substr(i + 1, 4).c_str(), nullptr, 16));
      i += 4;
    } else {
      out += kind;
    }
  }
  return out;
}

// Puts text on the clipboard, owned by a window of this process (the
// clipboard takes no data without an owner).
bool setClipboardText(const std::wstring& text) {
  HWND owner =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  if (owner == nullptr || !OpenClipboard(owner)) return false;
  EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
  bool set = false;
  if (data != nullptr) {
    std::memcpy(GlobalLock(data), text.c_str(), bytes);
    GlobalUnlock(data);
    set = SetClipboardData(CF_UNICODETEXT, data) != nullptr;
  }
  CloseClipboard();
  return set;
}

// The editor's controls that the tests click or type into, by name.
struct NamedControl {
  const wchar_t* name;
  int id;
};
constexpr NamedControl kEditorControls[] = {
    {L"search", 1101},    {L"list", 1103},     {L"answer", 1105}, {L"questions", 1107},
    {L"directive", 1108}, {L"save", 1110},     {L"delete", 1111}, {L"add", 1112},
    {L"undo", 1113},      {L"close", IDCANCEL}};

int editorCommand(int argc, wchar_t** argv) {
  HWND editor = findDialog(Kind::editor);
  if (editor == nullptr || argc < 3) return 1;
  const std::wstring what = argv[2];
  HWND list = GetDlgItem(editor, 1103);
  const struct {
    const wchar_t* name;
    int id;
  } texts[] = {{L"search", 1101},
               {L"count", 1102},
               {L"answer", 1105},
               {L"questions", 1107},
               {L"message", 1109}};
  for (const auto& text : texts) {
    if (what == text.name) {
      print(textOf(GetDlgItem(editor, text.id)));
      return 0;
    }
  }
  if (what == L"directive") {
    DWORD_PTR checked = 0;
    SendMessageTimeoutW(GetDlgItem(editor, 1108), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000,
                        &checked);
    print(checked == BST_CHECKED ? "1\n" : "0\n");
  } else if (what == L"rows") {
    DWORD_PTR count = 0;
    DWORD_PTR selected = 0;
    SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count);
    SendMessageTimeoutW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED,
                        SMTO_ABORTIFHUNG, 5000, &selected);
    print(std::to_string(count) + " " + std::to_string(static_cast<int>(selected)) + "\n");
  } else if (what == L"cell" && argc == 5) {
    print(listCell(list, _wtoi(argv[3]), _wtoi(argv[4])));
  } else if (what == L"row" && argc == 4) {
    POINT centre;
    if (!listRowCentre(list, _wtoi(argv[3]), &centre)) return 1;
    print(std::to_string(centre.x) + " " + std::to_string(centre.y) + "\n");
  } else if (what == L"at" && argc == 4) {
    // The centre of a control, to click it.
    const std::wstring name = argv[3];
    for (const auto& control : kEditorControls) {
      if (name != control.name) continue;
      RECT r;
      GetWindowRect(GetDlgItem(editor, control.id), &r);
      print(std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2) +
            "\n");
      return 0;
    }
    return 2;
  } else if (what == L"paste" && argc == 5) {
    const std::wstring name = argv[3];
    const int id = name == L"answer" ? 1105 : name == L"questions" ? 1107 : 0;
    if (id == 0) return 2;
    if (!setClipboardText(unescaped(argv[4]))) return 1;
    DWORD_PTR result = 0;
    SendMessageTimeoutW(GetDlgItem(editor, id), WM_PASTE, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
  } else if (what == L"window") {
    print(rectangleOf(editor));
  } else {
    return 2;
  }
  return 0;
}

// «Чему научить?»: its list (1160), answer line (1162), status (1163) and
// buttons.
constexpr NamedControl kTeachControls[] = {
    {L"list", 1160},    {L"answer", 1162}, {L"teach", 1164},  {L"editor", 1165},
    {L"dismiss", 1166}, {L"accept", 1167}, {L"reject", 1168}, {L"close", IDCANCEL}};

int teachCommand(int argc, wchar_t** argv) {
  HWND teach = findDialog(Kind::teach);
  if (teach == nullptr || argc < 3) return 1;
  const std::wstring what = argv[2];
  HWND list = GetDlgItem(teach, 1160);
  if (what == L"answer") {
    print(textOf(GetDlgItem(teach, 1162)));
  } else if (what == L"status") {
    print(textOf(GetDlgItem(teach, 1163)));
  } else if (what == L"rows") {
    // Each row as shown: a check mark for a marked one, then its cells
    // joined by " | ".
    DWORD_PTR count = 0;
    SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count);
    std::string text;
    for (int row = 0; row < static_cast<int>(count); ++row) {
      DWORD_PTR state = 0;
      SendMessageTimeoutW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK,
                          SMTO_ABORTIFHUNG, 5000, &state);
      text += (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2) ? "[x] " : "";
      for (int column = 0; column < 4; ++column) {
        std::string cell = listCell(list, row, column);
        cell.resize(std::strlen(cell.c_str()));
        text += (column > 0 ? " | " : "") + cell;
      }
      text += "\n";
    }
    print(text);
  } else if (what == L"row" && argc == 4) {
    POINT centre;
    if (!listRowCentre(list, _wtoi(argv[3]), &centre)) return 1;
    print(std::to_string(centre.x) + " " + std::to_string(centre.y) + "\n");
  } else if (what == L"at" && argc == 4) {
    const std::wstring name = argv[3];
    for (const auto& control : kTeachControls) {
      if (name != control.name) continue;
      RECT r;
      GetWindowRect(GetDlgItem(teach, control.id), &r);
      print(std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2) +
            "\n");
      return 0;
    }
    return 2;
  } else if (what == L"window") {
    print(rectangleOf(teach));
  } else {
    return 2;
  }
  return 0;
}

int whyCommand(int argc, wchar_t** argv) {
  HWND why = findDialog(Kind::why);
  if (why == nullptr || argc < 3) return 1;
  const std::wstring what = argv[2];
  if (what == L"text") {
    print(textOf(GetDlgItem(why, 1150)));
  } else if (what == L"records") {
    DWORD_PTR count = 0;
    SendMessageTimeoutW(GetDlgItem(why, 1151), LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count);
    print(std::to_string(count) + "\n");
  } else if (what == L"window") {
    print(rectangleOf(why));
  } else {
    return 2;
  }
  return 0;
}

// Whether a key sent now reaches the window: it is the foreground window,
// no menu is tracking the keyboard, and the keyboard focus is on the
// control (anywhere in the window when control is 0). Between a message box
// closing and its owner taking the keyboard back there is a moment when
// none of this holds, and a key sent then is lost.
bool holdsKeyboard(HWND window, int control) {
  if (window == nullptr || GetForegroundWindow() != window) return false;
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return false;
  if (info.hwndMenuOwner != nullptr || info.hwndFocus == nullptr) return false;
  if (control != 0) return info.hwndFocus == GetDlgItem(window, control);
  return info.hwndFocus == window || IsChild(window, info.hwndFocus);
}

// Whether a menu of the window (its menu bar or a drop-down of it) is
// tracking the keyboard.
bool menuHoldsKeyboard(HWND window) {
  if (window == nullptr) return false;
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return false;
  return info.hwndMenuOwner == window;
}

// A window as the tests name it: main, editor, why or msgbox, a control of
// one by its class and id, or another window by its class.
std::string describe(HWND window) {
  if (window == nullptr) return "none";
  for (const auto& [kind, name] : {std::pair{Kind::main, "main"}, std::pair{Kind::editor, "editor"},
                                   std::pair{Kind::why, "why"}, std::pair{Kind::teach, "teach"},
                                   std::pair{Kind::msgbox, "msgbox"}}) {
    if (isKind(window, kind)) return name;
  }
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  std::string text = utf8Of(className);
  if (HWND parent = GetParent(window);
      parent != nullptr && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) {
    text += " " + std::to_string(GetDlgCtrlID(window)) + " of " + describe(parent);
  }
  return text;
}

// Where the keyboard is, for a test that waited for it in vain.
std::string keyboardState(HWND window) {
  std::string text = "foreground " + describe(GetForegroundWindow());
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (window != nullptr && GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) {
    text += ", active " + describe(info.hwndActive) + ", focus " + describe(info.hwndFocus) +
            ", menu " + describe(info.hwndMenuOwner);
  }
  return text + "\n";
}

int focusedCommand(int argc, wchar_t** argv) {
  const DWORD limit = GetTickCount() + 1000 * static_cast<DWORD>(argc > 2 ? _wtoi(argv[2]) : 30);
  const std::wstring window = argc > 3 ? argv[3] : L"main";
  const std::wstring controlName = argc > 4 ? argv[4] : L"";
  Kind kind = Kind::main;
  int control = 0;
  bool menu = false;
  if (window == L"editor") {
    kind = Kind::editor;
    for (const auto& named : kEditorControls) {
      if (controlName == named.name) control = named.id;
    }
  } else if (window == L"why") {
    kind = Kind::why;
  } else if (window == L"teach") {
    kind = Kind::teach;
    for (const auto& named : kTeachControls) {
      if (controlName == named.name) control = named.id;
    }
  } else if (window == L"msgbox") {
    kind = Kind::msgbox;
  } else if (window == L"menu") {
    menu = true;
  } else if (window == L"main") {
    if (controlName == L"input") control = 1000;
  } else {
    return 2;
  }
  if (!controlName.empty() && control == 0) return 2;
  for (;;) {
    HWND dialog = findDialog(kind);
    if (menu ? menuHoldsKeyboard(dialog) : holdsKeyboard(dialog, control)) return 0;
    if (static_cast<LONG>(GetTickCount() - limit) >= 0) {
      print(keyboardState(dialog != nullptr ? dialog : findDialog()));
      return 1;
    }
    Sleep(5);
  }
}

long long nowMilliseconds() {
  FILETIME time;
  GetSystemTimeAsFileTime(&time);
  const unsigned long long ticks =
      (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return static_cast<long long>(ticks / 10000 - 11644473600000ULL);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  const std::wstring what = argv[1];
  if (what == L"wait" || what == L"closed") {
    const DWORD limit = GetTickCount() + 1000 * static_cast<DWORD>(argc > 2 ? _wtoi(argv[2]) : 30);
    Kind kind = Kind::main;
    if (argc > 3) {
      const std::wstring name = argv[3];
      if (name == L"editor")
        kind = Kind::editor;
      else if (name == L"why")
        kind = Kind::why;
      else if (name == L"teach")
        kind = Kind::teach;
      else if (name == L"msgbox")
        kind = Kind::msgbox;
      else if (name != L"main")
        return 2;
    }
    for (;;) {
      HWND dialog = findDialog(kind);
      const bool shown = dialog != nullptr && IsWindowVisible(dialog);
      if (what == L"wait" && shown) {
        print(std::to_string(nowMilliseconds()) + "\n");
        return 0;
      }
      if (what == L"closed" && dialog == nullptr) return 0;
      if (static_cast<LONG>(GetTickCount() - limit) >= 0) return 1;
      Sleep(5);
    }
  }
  if (what == L"focused") return focusedCommand(argc, argv);
  if (what == L"hold" && argc == 4) {
    HANDLE file = CreateFileW(argv[2], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    print("held\n");
    Sleep(static_cast<DWORD>(_wtoi(argv[3])));
    CloseHandle(file);
    return 0;
  }
  if (what == L"editor") return editorCommand(argc, argv);
  if (what == L"teach") return teachCommand(argc, argv);
  if (what == L"popups") {
    int count = 0;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          wchar_t className[16] = {};
          GetClassNameW(window, className, 16);
          if (IsWindowVisible(window) && lstrcmpW(className, L"#32768") == 0) {
            ++*reinterpret_cast<int*>(data);
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    print(std::to_string(count) + "\n");
    return 0;
  }
  if (what == L"why") return whyCommand(argc, argv);
  if (what == L"msgbox") {
    HWND box = findDialog(Kind::msgbox);
    if (box == nullptr) return 1;
    if (argc >= 4 && std::wstring(argv[2]) == L"at") {
      const std::wstring name = argv[3];
      const int id = name == L"yes"      ? IDYES
                     : name == L"no"     ? IDNO
                     : name == L"cancel" ? IDCANCEL
                                         : 0;
      HWND button = id == 0 ? nullptr : GetDlgItem(box, id);
      if (button == nullptr || !IsWindowVisible(button)) return 2;
      RECT r;
      GetWindowRect(button, &r);
      print(std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2) +
            "\n");
      return 0;
    }
    if (argc >= 3 && std::wstring(argv[2]) == L"buttons") {
      for (const int id : {IDYES, IDNO, IDCANCEL, IDOK}) {
        HWND button = GetDlgItem(box, id);
        if (button == nullptr || !IsWindowVisible(button)) continue;
        const LONG style = GetWindowLongW(button, GWL_STYLE);
        const bool byDefault = (style & 0x0F) == BS_DEFPUSHBUTTON;
        print(textOf(button) + (byDefault ? "*" : "") + "\n");
      }
      return 0;
    }
    if (argc >= 3 && std::wstring(argv[2]) == L"offset") {
      HWND owner = GetWindow(box, GW_OWNER);
      RECT b;
      RECT o;
      if (owner == nullptr || !GetWindowRect(box, &b) || !GetWindowRect(owner, &o)) return 2;
      print(std::to_string((b.left + b.right) / 2 - (o.left + o.right) / 2) + " " +
            std::to_string((b.top + b.bottom) / 2 - (o.top + o.bottom) / 2) + "\n");
      return 0;
    }
    print(messageBoxText(box));
    return 0;
  }
  HWND dialog = findDialog();
  if (dialog == nullptr) return 1;
  if (what == L"caption") {
    print(textOf(dialog));
  } else if (what == L"pane") {
    print(textOf(GetDlgItem(dialog, 1002)));
  } else if (what == L"status") {
    print(textOf(GetDlgItem(dialog, 1003)));
  } else if (what == L"input") {
    print(textOf(GetDlgItem(dialog, 1000)));
  } else if (what == L"cuebanner") {
    print(cueBannerOf(GetDlgItem(dialog, 1000)));
  } else if ((what == L"drawn" || what == L"ending") && argc == 3) {
    const std::wstring name = argv[2];
    const int id = name == L"input" ? 1000 : name == L"status" ? 1003 : 0;
    if (id == 0) return 2;
    HWND control = GetDlgItem(dialog, id);
    print(what == L"drawn" ? drawnState(control) : endingOf(control));
  } else if (what == L"tooltip") {
    print(shownTooltip(dialog));
  } else if (what == L"window") {
    print(rectangleOf(dialog));
  } else if (what == L"resize" && argc == 4) {
    if (!SetWindowPos(dialog, nullptr, 0, 0, _wtoi(argv[2]), _wtoi(argv[3]),
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE)) {
      return 2;
    }
  } else if (what == L"control" && argc == 3) {
    const std::wstring name = argv[2];
    const int id = name == L"pane" ? 1002 : name == L"status" ? 1003 : name == L"input" ? 1000 : 0;
    HWND control = id == 0 ? nullptr : GetDlgItem(dialog, id);
    if (control == nullptr) return 2;
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    print(std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + "+" +
          std::to_string(r.left) + "+" + std::to_string(r.top) + "\n");
  } else if (what == L"inputbox" || what == L"statusbox") {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, what == L"inputbox" ? 1000 : 1003), &r);
    print(std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2) +
          "\n");
  } else if (what == L"menubar" && argc == 3) {
    POINT point;
    if (!menuBarItem(dialog, _wtoi(argv[2]), &point)) return 1;
    print(std::to_string(point.x) + " " + std::to_string(point.y) + "\n");
  } else if (what == L"menubar") {
    // A point on the first item of the menu bar, which lies above the
    // client area: menus of another process cannot be asked for their items.
    RECT client;
    GetClientRect(dialog, &client);
    POINT corner = {0, 0};
    ClientToScreen(dialog, &corner);
    const int x = corner.x + 2 * GetSystemMetrics(SM_CXMENUCHECK);
    const int y = corner.y - GetSystemMetrics(SM_CYMENU) / 2;
    print(std::to_string(x) + " " + std::to_string(y) + "\n");
  } else if (what == L"popup" && argc == 4) {
    // The centre of item INDEX of the open drop-down menu of COUNT items,
    // all one text line high.
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (popup == nullptr || !IsWindowVisible(popup)) return 1;
    RECT r;
    GetWindowRect(popup, &r);
    const int index = _wtoi(argv[2]);
    const int count = _wtoi(argv[3]);
    if (count <= 0 || index < 0 || index >= count) return 2;
    const int border = (r.bottom - r.top) % count / 2;
    const int itemHeight = (r.bottom - r.top - 2 * border) / count;
    print(std::to_string((r.left + r.right) / 2) + " " +
          std::to_string(r.top + border + index * itemHeight + itemHeight / 2) + "\n");
  } else {
    return 2;
  }
  return 0;
}
