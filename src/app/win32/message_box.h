// Message boxes of the windows: Russian buttons on any system, centred on
// the window that asks.
#pragma once

#include <windows.h>

#include <string>

namespace zorvan::win32 {

// MessageBoxW with the buttons named «Да», «Нет», «Отмена» and «ОК» and the
// box centred on owner (kept on owner's monitor); style as MessageBoxW's.
int messageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style);

}  // namespace zorvan::win32
