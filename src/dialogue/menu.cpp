/*
 * Builds the fixed tree of menu items that a front end draws, and answers two questions about a
 * command number: which key to print beside it and whether its mark is on. The tree is constant
 * and holds no settings, so marks are worked out from ChatState on each query. The command number
 * is the link between the three functions, and nothing here runs a command or changes the state.
 */
#include "dialogue/menu.h"

namespace zorvan {
namespace {

// These views own no text. Being constexpr, they point at storage that lasts for the whole run, so
// the menu can keep them; a label taken from a temporary string would dangle.
constexpr std::string_view kControl = "Управление"_cp;
constexpr std::string_view kInsertCommand = "Вставить команду"_cp;
constexpr std::string_view kInsertTime = "Вставит время"_cp;
constexpr std::string_view kCloseProgram = "Закрыть программу"_cp;
constexpr std::string_view kInsertFolder = "Вставить местонахождение программы"_cp;
constexpr std::string_view kLaunch = "Запустить программу или файл"_cp;
constexpr std::string_view kLastPhrase = "Последняя фраза"_cp;
constexpr std::string_view kReorder = "Упорядочить базу"_cp;
constexpr std::string_view kLearningMode = "Режим обучения"_cp;
constexpr std::string_view kUnderstandSimilar = "Понимать похожие слова"_cp;
constexpr std::string_view kSureAnswersOnly = "Отвечать только уверенно"_cp;
constexpr std::string_view kRussianTime = "Время по-русски"_cp;
constexpr std::string_view kLearnInTalk = "Учиться в разговоре"_cp;
constexpr std::string_view kLearnAtOnceItem = "сразу"_cp;
constexpr std::string_view kLearnWithReviewItem = "с проверкой"_cp;
constexpr std::string_view kLearnNeverItem = "нет"_cp;
constexpr std::string_view kWhatToTeach = "Чему научить?"_cp;
constexpr std::string_view kEditor = "Редактор"_cp;
constexpr std::string_view kForget = "Отменить (запомнил)"_cp;
constexpr std::string_view kEditBase = "Править базу..."_cp;
constexpr std::string_view kWhy = "Почему такой ответ?"_cp;

}  // namespace

const std::vector<MenuItem>& menuBar() {
  // Built on the first call and shared by reference afterwards. A row that opens a submenu has
  // command 0, and a row without a fourth value is not checkable. Each row marked true needs a
  // case in menuItemChecked, or its mark stays off.
  static const std::vector<MenuItem> kMenuBar = {
      {kControl,
       0,
       {
           {kInsertCommand,
            0,
            {
                {kInsertTime, kCommandInsertTime, {}},
                {kCloseProgram, kCommandInsertExit, {}},
                {kInsertFolder, kCommandInsertFolder, {}},
                {kLaunch, kCommandInsertLaunch, {}},
            }},
           {kLastPhrase, kCommandLastPhrase, {}},
           {kReorder, kCommandReorder, {}},
           {kLearningMode, kCommandLearningMode, {}},
           {kUnderstandSimilar, kCommandUnderstandSimilar, {}, true},
           {kSureAnswersOnly, kCommandSureAnswersOnly, {}, true},
           {kLearnInTalk,
            0,
            {
                {kLearnAtOnceItem, kCommandLearnAtOnce, {}, true},
                {kLearnWithReviewItem, kCommandLearnWithReview, {}, true},
                {kLearnNeverItem, kCommandLearnNever, {}, true},
            }},
           {kRussianTime, kCommandRussianTime, {}, true},
       }},
      {"", kCommandEmptyItem, {}},
      {kEditor,
       0,
       {
           {kForget, kCommandForget, {}},
           {kEditBase, kCommandEditBase, {}},
           {kWhy, kCommandWhy, {}},
           {kWhatToTeach, kCommandWhatToTeach, {}},
       }},
  };
  return kMenuBar;
}

std::string_view menuShortcut(int command) {
  switch (command) {
    case kCommandEditBase:
      return "F4";
    case kCommandWhy:
      return "F3";
    case kCommandWhatToTeach:
      return "F5";
    default:
      // Also the result for 0, the command of a submenu row.
      return {};
  }
}

bool menuItemChecked(const ChatState& state, int command) {
  switch (command) {
    case kCommandUnderstandSimilar:
      // Only 1 counts as on; any other value leaves the item unmarked.
      return state.understandSimilar == 1;
    case kCommandSureAnswersOnly:
      return state.sureAnswersOnly == 1;
    case kCommandRussianTime:
      return state.russianTime == 1;
    case kCommandLearnAtOnce:
      // The three learning items compare one field, so a change of learnInTalk moves the mark
      // without clearing the old one.
      return state.learnInTalk == kLearnAtOnce;
    case kCommandLearnWithReview:
      return state.learnInTalk == kLearnWithReview;
    case kCommandLearnNever:
      return state.learnInTalk == kLearnNever;
    default:
      return false;
  }
}

}  // namespace zorvan
