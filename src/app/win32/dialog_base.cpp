#include "app/win32/dialog_base.h"

namespace zorvan::win32 {
namespace {

// Posted to itself after a change of DPI: the dialog manager goes on to
// scale the controls once the message has been handled, and this comes
// after.
constexpr UINT kDpiSettled = WM_APP + 7;

}  // namespace

INT_PTR DialogBase::runModal(HINSTANCE instance, int templateId, HWND owner) {
  return DialogBoxParamW(instance, MAKEINTRESOURCEW(templateId), owner, &DialogBase::dialogProc,
                         reinterpret_cast<LPARAM>(this));
}

void DialogBase::dpiChanging(const DpiChange&) {}

void DialogBase::dpiSettled() {}

INT_PTR CALLBACK DialogBase::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<DialogBase*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, lParam);
    dialog->window_ = window;
    dialog->dpi_ = GetDpiForWindow(window);
    dialog->onInitDialog();
    return FALSE;  // the focus is set
  }
  auto* dialog = reinterpret_cast<DialogBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (dialog == nullptr) return FALSE;
  switch (message) {
    case WM_DPICHANGED:
      dialog->onDpiChanged(wParam, lParam);
      // The dialog manager goes on to scale the controls and their fonts.
      return FALSE;
    case kDpiSettled:
      dialog->dpiSettled();
      return TRUE;
    default:
      return dialog->handle(message, wParam, lParam);
  }
}

void DialogBase::onDpiChanged(WPARAM wParam, LPARAM lParam) {
  // The window takes the place and size the system suggests, which keep it
  // under the mouse and the client area in proportion; what is measured in
  // pixels follows first, as the move resizes the window.
  const auto* suggested = reinterpret_cast<const RECT*>(lParam);
  const UINT dpi = LOWORD(wParam);
  if (dpi_ > 0 && dpi != dpi_) {
    const DpiChange change = {dpi_, dpi};
    dpi_ = dpi;
    dpiChanging(change);
  }
  PostMessageW(window_, kDpiSettled, 0, 0);
  SetWindowPos(window_, nullptr, suggested->left, suggested->top,
               suggested->right - suggested->left, suggested->bottom - suggested->top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

FontDc::FontDc(HWND control)
    : control_(control),
      dc_(GetDC(control)),
      old_(SelectObject(dc_, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)))) {}

FontDc::~FontDc() {
  SelectObject(dc_, old_);
  ReleaseDC(control_, dc_);
}

}  // namespace zorvan::win32
