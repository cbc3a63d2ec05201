#include "dialogue/menu.h"

namespace zorvan {

const std::vector<MenuItem>& menuBar() {
  static const std::vector<MenuItem> kMenuBar = {
      {"Управление"_cp,
       0,
       {
           {"Вставить команду"_cp,
            0,
            {
                {"Вставит время"_cp, kCommandInsertTime, {}},
                {"Закрыть программу"_cp, kCommandInsertExit, {}},
                {"Вставить местонахождение программы"_cp, kCommandInsertFolder, {}},
                {"Запустить программу или файл"_cp, kCommandInsertLaunch, {}},
            }},
           {"Последняя фраза"_cp, kCommandLastPhrase, {}},
           {"Упорядочить базу"_cp, kCommandReorder, {}},
           {"Режим обучения"_cp, kCommandLearningMode, {}},
       }},
      {"", kCommandEmptyItem, {}},
      {"Редактор"_cp, 0, {{"Отменить (запомнил)"_cp, kCommandForget, {}}}},
  };
  return kMenuBar;
}

}  // namespace zorvan
