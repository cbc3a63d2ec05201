// The buttons of the windows' questions, named in Russian whatever language
// the system speaks.
#pragma once

#include <string_view>

#include "text/cp1251.h"

namespace zorvan::question_buttons {

using namespace zorvan::literals;

inline constexpr std::string_view kYes = "Да"_cp;
inline constexpr std::string_view kNo = "Нет"_cp;
inline constexpr std::string_view kCancel = "Отмена"_cp;
inline constexpr std::string_view kOk = "ОК"_cp;

}  // namespace zorvan::question_buttons
