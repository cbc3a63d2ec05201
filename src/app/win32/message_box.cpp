/*
 * Shows a system message box and alters it just before it appears: a hook on this thread sees the
 * box being activated, renames its buttons and moves it over its owner. The hook procedure has no
 * parameter for the caller's data, so messageBox leaves the owner and the hook handle in
 * thread-local variables. The hook removes itself at the first dialog it meets, so dialogs opened
 * later are left alone.
 */
#include "app/win32/message_box.h"

#include <algorithm>
#include <string_view>

#include "app/common/question_buttons.h"
#include "app/win32/wide_text.h"

namespace zorvan::win32 {
namespace {

// The box being opened on this thread: the hook sees its first activation.
thread_local HHOOK g_hook = nullptr;
thread_local HWND g_owner = nullptr;

void name(HWND box, int id, std::string_view cp1251) {
  HWND button = GetDlgItem(box, id);
  if (button == nullptr) return;
  // "&" makes the first letter the button's key, as on a Russian system.
  const std::u16string label = cp1251ToUtf16(cp1251);
  std::wstring text(label.begin(), label.end());
  if (id == IDYES || id == IDNO) text.insert(0, L"&");
  SetWindowTextW(button, text.c_str());
}

void centreOnOwner(HWND box) {
  RECT owner;
  RECT own;
  if (g_owner == nullptr || !GetWindowRect(g_owner, &owner) || !GetWindowRect(box, &own)) return;
  const LONG width = own.right - own.left;
  const LONG height = own.bottom - own.top;
  // Matches the centres: an owner from 100 to 500 and a box 200 wide give x = 200, so the box
  // spans 200 to 400.
  LONG x = (owner.left + owner.right - width) / 2;
  LONG y = (owner.top + owner.bottom - height) / 2;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (GetMonitorInfoW(MonitorFromWindow(g_owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& area = monitor.rcWork;
    // The lower bound is applied last, so a box larger than the work area still shows its left and
    // top edges.
    x = std::max(area.left, std::min(x, area.right - width));
    y = std::max(area.top, std::min(y, area.bottom - height));
  }
  SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK onBoxEvent(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && g_hook != nullptr) {
    HWND box = reinterpret_cast<HWND>(wParam);
    wchar_t className[16] = {};
    GetClassNameW(box, className, 16);
    // "#32770" is the system's dialog class; activation of another kind of window passes by and
    // leaves the hook waiting.
    if (lstrcmpW(className, L"#32770") == 0) {
      UnhookWindowsHookEx(g_hook);
      g_hook = nullptr;
      name(box, IDYES, question_buttons::kYes);
      name(box, IDNO, question_buttons::kNo);
      name(box, IDCANCEL, question_buttons::kCancel);
      name(box, IDOK, question_buttons::kOk);
      centreOnOwner(box);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

int messageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style) {
  g_owner = owner;
  g_hook = SetWindowsHookExW(WH_CBT, onBoxEvent, nullptr, GetCurrentThreadId());
  const int answer = MessageBoxW(owner, text.c_str(), caption.c_str(), style);
  // Still set when no dialog was activated, as when MessageBoxW fails; left in place, it would
  // alter the next dialog of this thread.
  if (g_hook != nullptr) {
    UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
  }
  g_owner = nullptr;
  return answer;
}

}  // namespace zorvan::win32
