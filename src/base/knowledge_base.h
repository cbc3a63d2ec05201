// The knowledge base "Baza.bzk" and its records in memory.
//
// One record is one line: the marker "!", the answer, and for each question
// variant "#" and the variant. Lines are read whole, however long; in memory
// a record text is cut at 9999 bytes and its question part at 2999.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/chat_state.h"

namespace zorvan {

// Reads "Baza.bzk" and parses every record held. Holds the first 10000 lines
// and returns how many more the file has (counted, not held); a missing or
// unreadable file gives an empty base. Never creates the file.
std::size_t loadKnowledgeBase(ChatState* state);

// Reads "Baza.bzk" again after it was changed as a whole (by the knowledge
// editor, or by forgetting), so that memory holds what a fresh start would:
// every record counts as loaded at start, the learning walk's position stays
// on the same record (on the nearest earlier one that is left when its own
// is gone), and nothing of the latest reply's scores is kept.
void reloadKnowledgeBase(ChatState* state);

// Makes memory hold records (the file's records, as a change of the whole
// file left them) as reloadKnowledgeBase would, parsing only from the first
// record that differs from what memory holds.
void followBaseRecords(ChatState* state, const std::vector<std::string>& records);

// The text of record i as its line of the base holds it (for a parsed
// record: the answer, then "#" and the question part when there is one).
std::string recordTextAt(const ChatState& state, int i);

// Parses records parseFrom .. recordCount - 1, each holding its whole record
// text in answers: answer, question part, variants and their words.
// Leaves currentRecord at recordCount.
void parseRecords(ChatState* state);

// Steps of parseRecords on currentRecord: splits currentQuestions into
// variants and their words, and variantBuffer into words (the words of one
// variant, as splitVariants gives them).
void splitVariants(ChatState* state);
void splitWords(ChatState* state);

}  // namespace zorvan
