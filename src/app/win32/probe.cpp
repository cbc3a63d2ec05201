// zorvan_probe.exe: what the window of zorvan.exe shows, read from another
// process, for the end-to-end tests under Wine. Prints UTF-8 to standard
// output; exits with 1 when there is no such window (or no such item).
//
//   zorvan_probe wait SECONDS   waits until the window is shown; prints the
//                               time then, in milliseconds since 1970
//   zorvan_probe caption|pane|status|input
//   zorvan_probe menu INDEX...  centre of a menu item in screen pixels: the
//                               item of the menu bar, or of an open submenu
//                               below it ("0 1": the second item of the first menu)
//   zorvan_probe closed SECONDS waits until the window is gone
#include <windows.h>

#include <cstdlib>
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
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  std::string utf8 = zorvan::win32::utf16ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
  std::string plain;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    plain.push_back(utf8[i]);
  }
  return plain;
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
  } else if (what == L"menu" && argc >= 3) {
    HMENU menu = GetMenu(dialog);
    HWND owner = dialog;
    for (int i = 2; i < argc - 1 && menu != nullptr; ++i) {
      menu = GetSubMenu(menu, _wtoi(argv[i]));
      owner = nullptr;  // an open submenu is found by its menu alone
    }
    RECT r;
    if (menu == nullptr || !GetMenuItemRect(owner, menu, _wtoi(argv[argc - 1]), &r)) return 1;
    print(std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2) +
          "\n");
  } else {
    return 2;
  }
  return 0;
}
