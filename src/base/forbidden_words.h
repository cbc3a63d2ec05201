// Forbidden words ("Zapret.txt"): words no answer of the bot may hold. The
// person keeps them out of what is taught in the conversation, of what the
// knowledge editor saves, and of what the bot says.
//
// The file has the stop words' form: one marker byte and one entry a line,
// Windows-1251. An entry is a whole word ("дурак") or, ending in "*", a word
// start ("дурак*": every word that begins with "дурак"). Letters compare as
// the base compares words once it has normalised them, and a little more
// forgivingly: Cyrillic and Latin capitals are small letters, "ё" is "е".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/data_files.h"

namespace zorvan {

inline constexpr int kMaxForbiddenWords = 1000;
// Line buffer of the list's reader: an entry is at most 31 bytes.
inline constexpr std::size_t kForbiddenWordLineBuffer = 32;

struct ForbiddenWords {
  struct Entry {
    std::string word;  // folded (see foldForbidden), without the "*"
    bool wordStart = false;
  };
  std::vector<Entry> entries;

  bool empty() const { return entries.empty(); }
};

// Reads the list from the folder's "Zapret.txt", replacing what *list held;
// at most kMaxForbiddenWords entries. A missing or unreadable file gives an
// empty list. Entries that can match no word (empty, "*" alone, or holding a
// byte that is not a letter or a digit) are left out.
void loadForbiddenWords(ForbiddenWords* list, const DataFolder& folder);

// The list from the lines of a file's text as the reader would take them.
ForbiddenWords forbiddenWordsOf(const std::vector<std::string>& lines);

// The first word of text (runs of letters and digits) that an entry
// forbids, as it stands in text; empty when there is none or the list is
// empty.
std::string forbiddenWordIn(const ForbiddenWords& list, std::string_view text);

// A byte of a word's letters in the form the list compares: Cyrillic and
// Latin capitals lowered, "ё" and "Ё" read as "е".
char foldForbidden(char c);

}  // namespace zorvan
