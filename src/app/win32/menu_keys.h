// Escape in a drop-down menu of the menu bar closes the whole menu. The
// system's own Escape closes only the drop-down and leaves the menu bar
// holding the keyboard, its item lit: the letters typed next, meant for the
// input box, would open a menu of the bar (its access key) and Enter would
// choose the item lit in it. Closed whole, the menu gives the keyboard back
// to the control that had it. Escape in a submenu still closes the submenu
// alone, and Escape on the menu bar leaves it as it always does.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace zorvan::win32 {

class MenuKeys {
 public:
  // Watches the menus of the calling thread while it lives.
  MenuKeys();
  ~MenuKeys();
  MenuKeys(const MenuKeys&) = delete;
  MenuKeys& operator=(const MenuKeys&) = delete;

 private:
  HHOOK filter_ = nullptr;
};

}  // namespace zorvan::win32
