// The main window on Windows: the dialog of the resource script (template
// 102) with the conversation pane, the status line, the input box, the
// hidden default button "Сказать" and the menu bar; F4 and the menu open
// the knowledge editor, F3 «Почему такой ответ?». It is the dialogue's
// platform: CZorvanDlg decides what to show, and this window shows it, reads
// it back, and routes Enter, the menu commands and closing to it.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <ctime>
#include <memory>
#include <string>

#include "app/common/conversation_view.h"
#include "app/common/look.h"
#include "app/common/phrase_recall.h"
#include "app/common/window_layout.h"
#include "app/win32/dialog_base.h"
#include "app/win32/dialog_keys.h"
#include "app/win32/menu_keys.h"
#include "app/win32/win32_launch.h"
#include "core/platform.h"
#include "dialogue/settings.h"
#include "dialogue/zorvan_dlg.h"
#include "state/chat_state.h"

namespace zorvan::win32 {

class ZorvanDialog : public Platform, public DialogBase {
 public:
  explicit ZorvanDialog(HINSTANCE instance);
  ~ZorvanDialog() override;
  ZorvanDialog(const ZorvanDialog&) = delete;
  ZorvanDialog& operator=(const ZorvanDialog&) = delete;

  // Shows the dialog modally; returns once it has closed and its window, and
  // with it the shut-down sequence, is gone.
  void run();

  // Platform.
  void refresh(const Controls& controls) override;
  void readControls(Controls* controls) override;
  void focusInput() override;
  void setCaption(const std::string& caption) override;
  void endDialog() override;
  void wait(int milliseconds) override;
  bool launchFile(const std::string& file, const std::string& folder) override;
  FileChoice chooseFileToLaunch() override;
  std::time_t now() override;

 private:
  static LRESULT CALLBACK inputProc(HWND input, UINT message, WPARAM wParam, LPARAM lParam);
  // DialogBase.
  void onInitDialog() override;
  INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The design's pixels follow the DPI; the layout and the zoom follow the
  // controls the dialog manager scaled.
  void dpiChanging(const DpiChange& change) override;
  void dpiSettled() override;
  // Handles the keys of the input box that the box itself has no use for;
  // true when the key was taken.
  bool inputKey(WPARAM key);
  // A paste into the input box: the clipboard's lines joined into one, cut
  // to the room the box has left.
  void pasteIntoInput();

  void onCommand(int id, int notification);
  void onPaint();
  void buildMenuBar();
  // The pane's width and how many lines it shows, as it is now; the
  // conversation is laid out again when they or the font changed.
  void measurePane();
  void fitConversation();
  // Moves the view of the conversation by a key, lines (negative: back) or
  // a wheel turn; drawn again when it moved.
  void pressConversation(PaneKey key);
  void scrollPane(long lines);
  void turnWheel(int delta);
  // Back to the pane and its newest lines.
  void showNewest();
  // How many leading bytes of a line fit into one line of the pane.
  std::size_t paneLineFit(std::string_view line) const;
  // Makes the window resizable at the design's size and smallest there.
  void allowResizing();
  // Places the controls for the client area's size and the zoom.
  void layOutControls();
  // Shows the pane, the status line and the input box at percent of the
  // design's font size; a change the person made (changeZoom) is also kept
  // for the next run.
  void applyZoom(int percent);
  void changeZoom(int percent);
  // Blanks as wide as a label, at most: a continuation's indent.
  std::wstring hangIndent(const std::string& label) const;
  void showPane();
  void setInputText(const std::wstring& text);
  // The input box's cue banner: what Enter does with the next phrase while
  // the box is empty. Changes nothing that the dialogue reads back.
  void showTeachingHint();
  // «Чему научить?», and the editor on a new record when it asks for one.
  void openWhatToTeach();
  // The status line's tooltip, which shows a text the line ends with "..."
  // whole; and whether the line's text is that wide now.
  void addStatusTip();
  bool statusCut() const;
  std::wstring inputTextW() const;

  HINSTANCE instance_;
  HWND pane_ = nullptr;
  HWND status_ = nullptr;
  HWND input_ = nullptr;
  HBRUSH backgroundBrush_ = nullptr;
  HICON icon_ = nullptr;
  HICON smallIcon_ = nullptr;
  WNDPROC inputDefaultProc_ = nullptr;
  // F4 and F3, while the window lives.
  std::unique_ptr<DialogKeys> keys_;
  // Escape closes a drop-down of the menu bar whole.
  std::unique_ptr<MenuKeys> menuKeys_;
  HWND statusTip_ = nullptr;
  // What the tooltip shows, while it is asked for it; the cue banner as set.
  std::wstring statusTipText_;
  std::wstring hintShown_;

  ChatState state_;
  CZorvanDlg dialogue_;
  PhraseRecall recall_;
  ConversationView conversation_;
  Win32Launcher launcher_;
  // The controls at the design's size and font (client pixels at dpi()),
  // the smallest window, and the zoom with its font (none at the design's
  // size: the dialog's own font).
  WindowDesign design_;
  POINT smallest_ = {0, 0};
  int zoom_ = kDesignZoom;
  HFONT zoomFont_ = nullptr;
  // Whole lines the pane shows, and its width in pixels; what the
  // conversation is laid out for.
  int linesShown_ = 1;
  int paneWidth_ = 1;
  int laidOutLines_ = 0;
  int laidOutWidth_ = 0;
  HFONT laidOutFont_ = nullptr;

  // The texts of the pane and the status line as last shown, in
  // Windows-1251: reading the controls back gives exactly these bytes.
  std::string paneText_;
  std::string statusText_;
  // The input box is being filled by the program, not typed into.
  bool fillingInput_ = false;
};

}  // namespace zorvan::win32
