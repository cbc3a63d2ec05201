// zorvan.exe: the chat bot «Гомбрик» in a Windows dialog. Its knowledge
// files live beside the program.
#include <memory>

#include "app/win32/zorvan_dialog.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // The dialogue's state is large; it lives on the heap, not on the stack.
  auto dialog = std::make_unique<zorvan::win32::ZorvanDialog>(instance);
  dialog->run();
  return 0;
}
