// What every modal dialog of the Windows window shares: the dialog
// procedure that hands each message to the dialog's object, the move to a
// monitor of another DPI, and a device context for measuring a control's
// text.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace zorvan::win32 {

// A change of the window's DPI: from one to the other.
struct DpiChange {
  UINT from;
  UINT to;

  // pixels at the old DPI, at the new one.
  int scale(int pixels) const {
    return MulDiv(pixels, static_cast<int>(to), static_cast<int>(from));
  }
};

// A dialog of the resource script whose messages go to an object. The
// object must outlive the dialog's window, which runModal ensures. The
// dialog's own messages are numbered from WM_APP below WM_APP + 7, which the
// base posts to itself.
class DialogBase {
 public:
  DialogBase() = default;
  virtual ~DialogBase() = default;
  DialogBase(const DialogBase&) = delete;
  DialogBase& operator=(const DialogBase&) = delete;

 protected:
  // Shows the dialog of the template modally over owner (none: a window of
  // its own); returns once it has closed, with EndDialog's result (-1 or 0
  // when it could not be made).
  INT_PTR runModal(HINSTANCE instance, int templateId, HWND owner);

  // The window's DPI as the dialog knows it: at its start, and after each
  // change.
  UINT dpi() const { return dpi_; }

  // The dialog's window, from WM_INITDIALOG on; none before.
  HWND window_ = nullptr;

 private:
  // WM_INITDIALOG, with window_ set. Sets the focus itself.
  virtual void onInitDialog() = 0;
  // Every later message but a change of DPI: TRUE when handled, FALSE to
  // leave it to the dialog manager, as a dialog procedure answers.
  virtual INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // The window moves to a monitor of another DPI (or its scale changed):
  // called, when the DPI differs from dpi()'s before, ahead of the move to
  // the place and size the system suggests, while the controls are still as
  // they were. The dialog manager then scales the controls and their fonts
  // by the template.
  virtual void dpiChanging(const DpiChange& change);
  // Called once the dialog manager has scaled the controls after any
  // WM_DPICHANGED: what the dialog lays out itself follows.
  virtual void dpiSettled();

  static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void onDpiChanged(WPARAM wParam, LPARAM lParam);

  UINT dpi_ = 96;
};

// A device context of a control with the control's font selected, for
// measuring its text; the font is taken out and the context given back when
// it goes. control must outlive it.
class FontDc {
 public:
  explicit FontDc(HWND control);
  ~FontDc();
  FontDc(const FontDc&) = delete;
  FontDc& operator=(const FontDc&) = delete;

  operator HDC() const { return dc_; }

 private:
  HWND control_;
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace zorvan::win32
