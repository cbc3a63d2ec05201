#include "app/common/paste.h"

#include <algorithm>
#include <cstdio>

#include "text/cp1251.h"

namespace zorvan {
namespace {

// How many left-out characters a message names one by one.
constexpr std::size_t kNamedDropped = 8;

bool isLineBreak(char32_t c) {
  return c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == U'\u2028' || c == U'\u2029';
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The base holds the character: it has a Windows-1251 byte and is no
// control character.
bool storable(char32_t c) { return !isControl(c) && (cp1251FromCodePoint(c) != '?' || c == U'?'); }

// Characters that show nothing of their own between «»: format characters
// and joiners, byte order marks, and the marks that combine with the
// character before them.
bool isInvisible(char32_t c) {
  return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F) ||
         (c >= 0xD800 && c <= 0xDFFF);
}
bool isCombiningMark(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F);
}

std::string codeText(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  return code;
}

// "знак" in the form that goes with a count.
const char* signsWord(std::size_t n) {
  if (n % 10 == 1 && n % 100 != 11) return "знак";
  if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) return "знака";
  return "знаков";
}

}  // namespace

std::optional<char32_t> LineJoiner::take(char32_t c) {
  const bool lfOfPair = afterCr_ && c == U'\n';
  afterCr_ = c == U'\r';
  if (lfOfPair) return std::nullopt;
  return isLineBreak(c) ? U' ' : c;
}

std::u16string joinPastedLines(std::u16string_view text, std::size_t room) {
  LineJoiner joiner;
  std::u16string line;
  line.reserve(std::min(text.size(), room));
  for (std::size_t i = 0; i < text.size() && line.size() < room; ++i) {
    const char16_t unit = text[i];
    if (isHighSurrogate(unit) && i + 1 < text.size()) {
      // The pair goes in whole or not at all.
      if (line.size() + 2 > room) break;
      line.push_back(unit);
      line.push_back(text[++i]);
      joiner.reset();
      continue;
    }
    if (const std::optional<char32_t> c = joiner.take(unit))
      line.push_back(static_cast<char16_t>(*c));
  }
  return line;
}

std::optional<char32_t> FieldPaster::take(char32_t c) {
  const bool lfOfPair = afterCr_ && c == U'\n';
  afterCr_ = c == U'\r';
  if (lfOfPair) return std::nullopt;
  if (isLineBreak(c)) return field_ == PasteField::answer ? U' ' : U'\n';
  if (c == U'\t') return U' ';
  if (storable(c)) return c;
  if (seen_.insert(c).second) dropped_.push_back(c);
  return std::nullopt;
}

void FieldPaster::reset() {
  afterCr_ = false;
  dropped_.clear();
  seen_.clear();
}

FieldPaste pasteIntoField(std::u16string_view text, PasteField field,
                          std::u16string_view lineBreak) {
  FieldPaster paster(field);
  FieldPaste paste;
  paste.text.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      c = 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    const std::optional<char32_t> kept = paster.take(c);
    if (!kept) continue;
    // What is kept has a Windows-1251 byte, so one UTF-16 unit.
    if (*kept == U'\n') {
      paste.text.append(lineBreak);
    } else {
      paste.text.push_back(static_cast<char16_t>(*kept));
    }
  }
  paste.dropped = paster.dropped();
  return paste;
}

std::string droppedInPasteMessage(std::u32string_view dropped, bool glyphs) {
  if (dropped.empty()) return {};
  std::string message = "Пропущены знаки, которых база не хранит: ";
  const std::size_t named = std::min(dropped.size(), kNamedDropped);
  for (std::size_t i = 0; i < named; ++i) {
    const char32_t c = dropped[i];
    if (i > 0) message += ", ";
    if (isControl(c)) {
      message += "управляющий знак " + codeText(c);
    } else if (!glyphs || isInvisible(c)) {
      message += codeText(c);
    } else {
      message += "«";
      // A combining mark is shown on a dotted circle, not on the quote.
      if (isCombiningMark(c)) appendUtf8(&message, U'\u25CC');
      appendUtf8(&message, c);
      message += "» " + codeText(c);
    }
  }
  if (dropped.size() > named) {
    const std::size_t more = dropped.size() - named;
    message += " и ещё " + std::to_string(more) + " " + signsWord(more);
  }
  message += ".";
  return message;
}

}  // namespace zorvan
