// Whether a path chosen for the launch command can be stored in the base.
// A record is one line split at "#", in Windows-1251: a path holding "#", a
// line break, or a character the code page has no byte for would be cut or
// changed on the way and later launch some other file.
#pragma once

#include <string_view>

namespace zorvan {

// path is UTF-8, as the front ends get it from the screen.
bool isStorableLaunchPath(std::string_view utf8Path);

// What the front ends tell the person when they refuse such a path (UTF-8).
inline constexpr std::string_view kUnstorablePathMessage =
    "Этот путь нельзя записать в базу: в нём есть «#», перевод строки или знаки, "
    "которых нет в кодировке Windows-1251. Переименуйте файл или выберите другой.";

}  // namespace zorvan
