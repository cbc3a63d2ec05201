// Text between the window and the dialogue. The window is Unicode (UTF-16,
// the W functions of Win32); the dialogue holds Windows-1251. Written with
// char16_t, which is what wchar_t is on Windows, so the conversions are also
// tested where they are built for another system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvan::win32 {

// Windows-1251 to UTF-16: every byte has a character.
std::u16string cp1251ToUtf16(std::string_view cp1251);
// UTF-16 to Windows-1251. A character the code page has no byte for becomes
// one '?', a pair of surrogates (one character) included; a lone surrogate
// is also '?'.
std::string utf16ToCp1251(std::u16string_view utf16);
// UTF-16 to Windows-1251 exactly: nothing when a character (or a lone
// surrogate) has no byte in the code page, for text that is saved.
std::optional<std::string> utf16ToCp1251Exact(std::u16string_view utf16);
// Windows-1251 with "\n" line breaks to UTF-16 with "\r\n", where the edit
// and static controls break their lines.
std::u16string cp1251ToUtf16Lines(std::string_view cp1251);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);
// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);

}  // namespace zorvan::win32
