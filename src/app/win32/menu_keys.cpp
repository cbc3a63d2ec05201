#include "app/win32/menu_keys.h"

namespace zorvan::win32 {
namespace {

// The drop-down menus of the thread that are open now: the menu windows of
// the system's own class "#32768".
int openDropDowns() {
  int count = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        if (IsWindowVisible(window) && lstrcmpW(className, L"#32768") == 0) {
          ++*reinterpret_cast<int*>(data);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

// The menu's loop offers every message to the thread's filter before it
// handles it; TRUE takes the message away from the menu.
LRESULT CALLBACK filterMenuMessage(int code, WPARAM wParam, LPARAM lParam) {
  if (code == MSGF_MENU) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE && openDropDowns() == 1) {
      EndMenu();
      return TRUE;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

MenuKeys::MenuKeys()
    : filter_(SetWindowsHookExW(WH_MSGFILTER, &filterMenuMessage, nullptr, GetCurrentThreadId())) {}

MenuKeys::~MenuKeys() {
  if (filter_ != nullptr) UnhookWindowsHookEx(filter_);
}

}  // namespace zorvan::win32
