// zorvan: the chat bot «Гомбрик» in a desktop window.
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

#include "app/common/usage.h"
#include "app/qt/zorvan_app.h"
#include "core/program_folder.h"

namespace {

std::optional<int> answerCommandLine(int argc, char** argv) {
  const std::span<const char* const> arguments(argv + 1, argc > 1 ? argc - 1 : 0);
  return zorvan::handleCommandLine(zorvan::FrontEnd::window, "zorvan", arguments,
                                   zorvan::executableFolder(), stdout, stderr);
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version answer before Qt looks for a display, and touch no
  // file.
  if (argc == 2 &&
      (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "--version")) {
    return *answerCommandLine(argc, argv);
  }
  zorvan::qt::CZorvanApp app(argc, argv);
  // Qt has taken its own options (-platform and the like) out of argv; what
  // is left is no option of the program's.
  if (const std::optional<int> status = answerCommandLine(argc, argv)) return *status;
  return app.initInstance();
}
