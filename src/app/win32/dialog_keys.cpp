/*
 * Lets accelerator tables work in modal dialogs through one message hook per thread: an object
 * keeps its dialog's table listed while it lives, and the hook finds it by the message's root
 * window.
 */
#include "app/win32/dialog_keys.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zorvan::win32 {
namespace {

// The filter is called with no data of its own: the tables of the thread's
// open dialogs are kept here, the newest last.
struct ThreadKeys {
  HHOOK filter = nullptr;
  std::vector<std::pair<HWND, HACCEL>> tables;
};
thread_local ThreadKeys threadKeys;

LRESULT CALLBACK filterMessage(int code, WPARAM wParam, LPARAM lParam) {
  if (code == MSGF_DIALOGBOX) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (message->hwnd != nullptr) {
      // GA_ROOT follows parents but not owners, so a message box owned by the dialog is its own
      // root and its keys match no table here.
      const HWND dialog = GetAncestor(message->hwnd, GA_ROOT);
      for (const auto& [window, keys] : threadKeys.tables) {
        if (window == dialog && TranslateAcceleratorW(window, keys, message) != 0) return TRUE;
      }
    }
  }
  return CallNextHookEx(threadKeys.filter, code, wParam, lParam);
}

}  // namespace

DialogKeys::DialogKeys(HWND dialog, HACCEL keys) : dialog_(dialog) {
  if (keys == nullptr) return;
  if (threadKeys.tables.empty()) {
    threadKeys.filter =
        SetWindowsHookExW(WH_MSGFILTER, &filterMessage, nullptr, GetCurrentThreadId());
  }
  threadKeys.tables.emplace_back(dialog, keys);
}

DialogKeys::~DialogKeys() {
  auto& tables = threadKeys.tables;
  const auto before = tables.size();
  tables.erase(std::remove_if(tables.begin(), tables.end(),
                              [this](const auto& table) { return table.first == dialog_; }),
               tables.end());
  // An object given no table added none, so the list may have been empty already; of two listed
  // dialogs, the first to go leaves one table and the filter stays.
  if (before != 0 && tables.empty() && threadKeys.filter != nullptr) {
    UnhookWindowsHookEx(threadKeys.filter);
    threadKeys.filter = nullptr;
  }
}

}  // namespace zorvan::win32
