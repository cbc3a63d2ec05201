// Keys of an accelerator table for a modal dialog. A modal dialog's message
// loop is the system's own; before it handles a message it offers it to the
// thread's message filter, and there a key of the table of the dialog the
// message is for becomes that dialog's WM_COMMAND (HIWORD 1), before the
// focused control sees the key.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace zorvan::win32 {

class DialogKeys {
 public:
  // dialog must live until this is destroyed; keys is loaded from the
  // resources and needs no freeing. The first table of the thread installs
  // the filter and the last one removes it.
  DialogKeys(HWND dialog, HACCEL keys);
  ~DialogKeys();
  DialogKeys(const DialogKeys&) = delete;
  DialogKeys& operator=(const DialogKeys&) = delete;

 private:
  HWND dialog_;
};

}  // namespace zorvan::win32
