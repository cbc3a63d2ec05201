/*
 * Turns the arguments after the program's name into a decision: go on, or print a text and end
 * with a status. handleCommandLine makes the choice and picks the stream, while usageText and
 * versionText only build strings. The usage serves both as the answer to --help and as the second
 * half of an error message.
 */
#include "app/common/usage.h"

namespace zorvan {

std::string usageText(FrontEnd frontEnd, std::string_view programName,
                      std::string_view programFolder) {
  std::string text;
  text.append("Использование: ").append(programName).append(" [--help | --version]\n\n");
  text.append(frontEnd == FrontEnd::window ? "Гомбрик — русскоязычный чат-бот в окне"
                                           : "Гомбрик — русскоязычный чат-бот в терминале");
  text.append(
      ".\nОн отвечает по своей базе знаний, а если не понял фразу, просит научить:\n"
      "следующая фраза станет ответом и сразу запишется в базу.\n\n");
  text.append(
          "Папка программы (в ней файлы знаний Baza.bzk, Iskluchenie.txt, Log.txt,\n"
          "Log_Istoriya.txt и par.ini):\n  ")
      .append(programFolder)
      .append("\n\nКлавиши:\n");
  // Only this key list and the product line above depend on the front end. The columns are padded
  // by characters, not bytes, since an arrow takes three bytes in UTF-8 but counts as one
  // character.
  if (frontEnd == FrontEnd::window) {
    text.append(
        "  Enter            сказать фразу\n"
        "  ↑ ↓              прежние фразы\n"
        "  PgUp PgDn, End   прокрутка разговора, к последним строкам\n"
        "  F4               править базу: найти, поправить, удалить выученное\n"
        "  F3               почему такой ответ\n"
        "  Esc, Alt+F4      выход с сохранением\n");
  } else {
    text.append(
        "  Enter                 сказать фразу\n"
        "  ↑ ↓                   прежние фразы\n"
        "  ← →, Home End         по строке ввода (и Ctrl+A, Ctrl+E)\n"
        "  Ctrl+← Ctrl+→         по словам\n"
        "  Ctrl+U Ctrl+K Ctrl+W  стереть до начала, до конца, слово\n"
        "  PgUp PgDn, Home End   прокрутка разговора, к первой и последней строке\n"
        "  F4                    править базу: найти, поправить, удалить выученное\n"
        "  F3                    почему такой ответ\n"
        "  F9                    меню\n"
        "  Esc, Ctrl+C           выход с сохранением\n");
  }
  text.append(
      "\nПараметры:\n"
      "  --help     эта справка\n"
      "  --version  версия программы\n");
  return text;
}

std::string versionText(std::string_view programName) {
  std::string text(programName);
  text.append(" ").append(ZORVAN_VERSION).append("\n");
  return text;
}

std::optional<int> handleCommandLine(FrontEnd frontEnd, std::string_view programName,
                                     std::span<const char* const> arguments,
                                     std::string_view programFolder, std::FILE* out,
                                     std::FILE* err) {
  // This test has to come first: front() on an empty span is undefined.
  if (arguments.empty()) return std::nullopt;
  const std::string_view first = arguments.front();
  // The size check sends --help followed by anything else to the error path, even a second --help.
  if (arguments.size() == 1 && first == "--help") {
    std::fputs(usageText(frontEnd, programName, programFolder).c_str(), out);
    return 0;
  }
  if (arguments.size() == 1 && first == "--version") {
    std::fputs(versionText(programName).c_str(), out);
    return 0;
  }
  // Only the first unknown argument is named: --help foo bar reports foo. With --help --version
  // each one is known, so wrong stays empty and the message asks for a single parameter instead.
  std::string wrong;
  for (const char* argument : arguments) {
    const std::string_view known = argument;
    if (known != "--help" && known != "--version") {
      wrong = argument;
      break;
    }
  }
  std::string message(programName);
  if (wrong.empty()) {
    message.append(": укажите один параметр\n\n");
  } else {
    message.append(": неизвестный параметр «").append(wrong).append("»\n\n");
  }
  message.append(usageText(frontEnd, programName, programFolder));
  std::fputs(message.c_str(), err);
  return kUsageError;
}

}  // namespace zorvan
