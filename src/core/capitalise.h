// Sentence-casing of the person's phrases.
#pragma once

#include <string>

namespace zorvan {

// Gives the first letter (the second, after a leading ".") and every letter
// two places after ".", "!" or "?" its capital, and adds "." when the phrase
// does not end in one of those. Only Cyrillic letters change case.
// The phrase must not be empty.
void capitalisePhrase(std::string* phrase);

}  // namespace zorvan
