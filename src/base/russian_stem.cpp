#include "base/russian_stem.h"

#include <span>

#include "text/cp1251.h"

namespace zorvan {
namespace {

using namespace literals;

constexpr char kYo = static_cast<char>(0xB8);  // ё
constexpr char kYe = static_cast<char>(0xE5);  // е
constexpr char kA = static_cast<char>(0xE0);   // а
constexpr char kYa = static_cast<char>(0xFF);  // я

bool isVowel(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 0xE0:  // а
    case 0xE5:  // е
    case 0xE8:  // и
    case 0xEE:  // о
    case 0xF3:  // у
    case 0xFB:  // ы
    case 0xFD:  // э
    case 0xFE:  // ю
    case 0xFF:  // я
      return true;
    default:
      return false;
  }
}

// An ending, and whether it is taken only after "а" or "я" (which stay).
struct Ending {
  std::string_view text;
  bool afterAOrYa;
};

constexpr Ending kPerfectiveGerund[] = {
    {"в"_cp, true},   {"вши"_cp, true},   {"вшись"_cp, true},
    {"ив"_cp, false}, {"ивши"_cp, false}, {"ившись"_cp, false},
    {"ыв"_cp, false}, {"ывши"_cp, false}, {"ывшись"_cp, false},
};
constexpr Ending kReflexive[] = {{"ся"_cp, false}, {"сь"_cp, false}};
constexpr Ending kAdjective[] = {
    {"ее"_cp, false},  {"ие"_cp, false},  {"ые"_cp, false},  {"ое"_cp, false}, {"ими"_cp, false},
    {"ыми"_cp, false}, {"ей"_cp, false},  {"ий"_cp, false},  {"ый"_cp, false}, {"ой"_cp, false},
    {"ем"_cp, false},  {"им"_cp, false},  {"ым"_cp, false},  {"ом"_cp, false}, {"его"_cp, false},
    {"ого"_cp, false}, {"ему"_cp, false}, {"ому"_cp, false}, {"их"_cp, false}, {"ых"_cp, false},
    {"ую"_cp, false},  {"юю"_cp, false},  {"ая"_cp, false},  {"яя"_cp, false}, {"ою"_cp, false},
    {"ею"_cp, false},
};
constexpr Ending kParticiple[] = {
    {"ем"_cp, true}, {"нн"_cp, true},   {"вш"_cp, true},   {"ющ"_cp, true},
    {"щ"_cp, true},  {"ивш"_cp, false}, {"ывш"_cp, false}, {"ующ"_cp, false},
};
constexpr Ending kVerb[] = {
    {"ла"_cp, true},    {"на"_cp, true},    {"ете"_cp, true},  {"йте"_cp, true},  {"ли"_cp, true},
    {"й"_cp, true},     {"л"_cp, true},     {"ем"_cp, true},   {"н"_cp, true},    {"ло"_cp, true},
    {"но"_cp, true},    {"ет"_cp, true},    {"ют"_cp, true},   {"ны"_cp, true},   {"ть"_cp, true},
    {"ешь"_cp, true},   {"нно"_cp, true},   {"ила"_cp, false}, {"ыла"_cp, false}, {"ена"_cp, false},
    {"ейте"_cp, false}, {"уйте"_cp, false}, {"ите"_cp, false}, {"или"_cp, false}, {"ыли"_cp, false},
    {"ей"_cp, false},   {"уй"_cp, false},   {"ил"_cp, false},  {"ыл"_cp, false},  {"им"_cp, false},
    {"ым"_cp, false},   {"ен"_cp, false},   {"ило"_cp, false}, {"ыло"_cp, false}, {"ено"_cp, false},
    {"ят"_cp, false},   {"ует"_cp, false},  {"уют"_cp, false}, {"ит"_cp, false},  {"ыт"_cp, false},
    {"ены"_cp, false},  {"ить"_cp, false},  {"ыть"_cp, false}, {"ишь"_cp, false}, {"ую"_cp, false},
    {"ю"_cp, false},
};
constexpr Ending kNoun[] = {
    {"а"_cp, false},  {"ев"_cp, false},   {"ов"_cp, false},  {"ие"_cp, false},  {"ье"_cp, false},
    {"е"_cp, false},  {"иями"_cp, false}, {"ями"_cp, false}, {"ами"_cp, false}, {"еи"_cp, false},
    {"ии"_cp, false}, {"и"_cp, false},    {"ией"_cp, false}, {"ей"_cp, false},  {"ой"_cp, false},
    {"ий"_cp, false}, {"й"_cp, false},    {"иям"_cp, false}, {"ям"_cp, false},  {"ием"_cp, false},
    {"ем"_cp, false}, {"ам"_cp, false},   {"ом"_cp, false},  {"о"_cp, false},   {"у"_cp, false},
    {"ах"_cp, false}, {"иях"_cp, false},  {"ях"_cp, false},  {"ы"_cp, false},   {"ь"_cp, false},
    {"ию"_cp, false}, {"ью"_cp, false},   {"ю"_cp, false},   {"ия"_cp, false},  {"ья"_cp, false},
    {"я"_cp, false},
};
constexpr Ending kDerivational[] = {{"ост"_cp, false}, {"ость"_cp, false}};
constexpr Ending kSuperlative[] = {{"ейш"_cp, false}, {"ейше"_cp, false}};

// The word being stemmed: nothing before rv is ever taken off, and the
// endings of the last step only from r2 on.
struct Stemming {
  std::string word;
  std::size_t rv;
  std::size_t r2;

  bool endsWith(std::string_view ending, std::size_t limit) const {
    return word.size() >= limit + ending.size() && std::string_view(word).ends_with(ending);
  }
  // The longest of the endings that the word ends with at or after rv; only
  // that one is tried, as a shorter one would split the same letters
  // otherwise.
  const Ending* longest(std::span<const Ending> endings) const {
    const Ending* found = nullptr;
    for (const Ending& ending : endings) {
      if (endsWith(ending.text, rv) &&
          (found == nullptr || ending.text.size() > found->text.size()))
        found = &ending;
    }
    return found;
  }
  // Takes off the longest ending found when its condition holds.
  bool takeOff(std::span<const Ending> endings) {
    const Ending* ending = longest(endings);
    if (ending == nullptr) return false;
    const std::size_t start = word.size() - ending->text.size();
    if (ending->afterAOrYa && (start <= rv || (word[start - 1] != kA && word[start - 1] != kYa)))
      return false;
    word.resize(start);
    return true;
  }
};

}  // namespace

std::string russianStem(std::string_view text) {
  Stemming s{std::string(text), 0, 0};
  for (char& c : s.word) {
    if (c == kYo) c = kYe;
  }
  // rv: after the first vowel; r2: after a vowel, a consonant, a vowel and a
  // consonant in turn from there.
  const std::size_t size = s.word.size();
  std::size_t at = 0;
  while (at < size && !isVowel(s.word[at])) ++at;
  s.rv = at < size ? at + 1 : size;
  at = s.rv;
  s.r2 = size;
  while (at < size && isVowel(s.word[at])) ++at;
  if (at < size) {
    ++at;
    while (at < size && !isVowel(s.word[at])) ++at;
    if (at < size) {
      ++at;
      while (at < size && isVowel(s.word[at])) ++at;
      if (at < size) s.r2 = at + 1;
    }
  }
  if (s.rv >= size) return s.word;

  if (!s.takeOff(kPerfectiveGerund)) {
    s.takeOff(kReflexive);
    if (s.takeOff(kAdjective)) {
      s.takeOff(kParticiple);
    } else if (!s.takeOff(kVerb)) {
      s.takeOff(kNoun);
    }
  }
  if (s.endsWith("и"_cp, s.rv)) s.word.pop_back();
  if (const Ending* ending = s.longest(kDerivational);
      ending != nullptr && s.word.size() - ending->text.size() >= s.r2) {
    s.word.resize(s.word.size() - ending->text.size());
  }
  // The last step: "нн" becomes "н"; or a superlative ending goes, and then
  // "нн" becomes "н"; or a final "ь" goes.
  const std::string_view nn = "нн"_cp;
  if (s.takeOff(kSuperlative)) {
    if (s.endsWith(nn, s.rv)) s.word.pop_back();
  } else if (s.endsWith(nn, s.rv)) {
    s.word.pop_back();
  } else if (s.endsWith("ь"_cp, s.rv)) {
    s.word.pop_back();
  }
  return s.word;
}

}  // namespace zorvan
