// zorvan_probe.exe: what the window of zorvan.exe shows, read from another
// process, for the end-to-end tests under Wine. Prints UTF-8 to standard
// output; exits with 1 when there is no such window (or no such item).
//
//   zorvan_probe wait SECONDS   waits until the window is shown; prints the
//                               time then, in milliseconds since 1970
//   zorvan_probe caption|pane|status|input
//   zorvan_probe cuebanner      the input box's cue banner
//   zorvan_probe window         the window's rectangle: WIDTHxHEIGHT+LEFT+TOP
//   zorvan_probe inputbox       the centre of the input box (screen pixels)
//   zorvan_probe menubar        a point on the first item of the menu bar
//   zorvan_probe popup INDEX COUNT
//                               centre of item INDEX of the open drop-down
//                               menu of COUNT items (screen pixels)
//   zorvan_probe closed SECONDS waits until the window is gone
//   zorvan_probe hold FILE MILLISECONDS
//                               holds FILE open for reading without letting
//                               others rename or delete it, as a virus
//                               scanner may; prints "held" once it is open
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "app/win32/wide_text.h"

namespace {

HWND findDialog() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND window, LPARAM result) -> BOOL {
        wchar_t className[64] = {};
        GetClassNameW(window, className, 64);
        if (std::wstring(className) == L"#32770" && GetDlgItem(window, 1002) != nullptr &&
            GetDlgItem(window, 1000) != nullptr) {
          *reinterpret_cast<HWND*>(result) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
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
    for (;;) {
      HWND dialog = findDialog();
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
  if (what == L"hold" && argc == 4) {
    HANDLE file = CreateFileW(argv[2], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    print("held\n");
    Sleep(static_cast<DWORD>(_wtoi(argv[3])));
    CloseHandle(file);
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
  } else if (what == L"window") {
    RECT r;
    GetWindowRect(dialog, &r);
    print(std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + "+" +
          std::to_string(r.left) + "+" + std::to_string(r.top) + "\n");
  } else if (what == L"inputbox") {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, 1000), &r);
    print(std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2) +
          "\n");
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
