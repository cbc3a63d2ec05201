// A record's text as a line of the base holds it after its marker: the
// answer, then "#" and the question variants. The one place that says where
// the answer ends, for the loading of the base, the editor and its views.
#pragma once

#include <string_view>

namespace zorvan {

struct RecordTextParts {
  // The answer: from the first character that is not "#" (the "#"s a text
  // begins with are left out) to the next "#" or the end.
  std::string_view answer;
  // Everything after the "#" that ends the answer: the variants with the
  // "#"s between them, as stored. Empty when no "#" ends the answer.
  std::string_view questions;

  bool operator==(const RecordTextParts&) const = default;
};

// Both parts are views into text.
RecordTextParts splitRecordText(std::string_view text);

}  // namespace zorvan
