/*
 * Finds the two "#" boundaries of a record's text and returns views between them.
 */
#include "base/record_text.h"

#include <algorithm>

namespace zorvan {

RecordTextParts splitRecordText(std::string_view text) {
  // Taking the smaller turns "not found" into the text's end, so "###" gives an empty answer.
  const std::size_t answerStart = std::min(text.find_first_not_of('#'), text.size());
  const std::size_t answerEnd = std::min(text.find('#', answerStart), text.size());
  return {text.substr(answerStart, answerEnd - answerStart),
          answerEnd < text.size() ? text.substr(answerEnd + 1) : std::string_view()};
}

}  // namespace zorvan
