// Drawing the whole terminal screen from what the controls hold.
#pragma once

#include <string>
#include <string_view>

#include "app/tui/line_editor.h"
#include "app/tui/menu_navigator.h"

namespace zorvan::tui {

// A question asked in a box over the pane, with a line to answer in.
struct PromptView {
  std::string_view title;  // Windows-1251
  std::string_view hint;   // Windows-1251
  LineEditor* answer = nullptr;
};

// What the screen shows; the texts are Windows-1251.
struct ScreenView {
  std::string_view caption;
  std::string_view pane;
  std::string_view status;
  LineEditor* input = nullptr;
  const MenuNavigator* menu = nullptr;
  const PromptView* prompt = nullptr;  // none while no question is asked
  int normalAttribute = 0;
};

// Draws the screen for the terminal's current size and shows it at once. A
// terminal too small for the layout gets a one-line notice instead.
void drawScreen(const ScreenView& view);

// Text shown for Windows-1251 bytes: every byte is one character on screen;
// control characters (the line feed that ends the time text in the status
// line, a stray tab or CR from a data file) show as blanks.
std::wstring screenText(std::string_view cp1251);

}  // namespace zorvan::tui
