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

#include "base/knowledge.h"
#include "core/data_files.h"

namespace zorvan {

// Reads "Baza.bzk" in folder and parses every record held. Holds the first
// 10000 lines and returns how many more the file has (counted, not held); a
// missing or unreadable file gives an empty base. Never creates the file.
std::size_t loadKnowledgeBase(KnowledgeBase* base, const DataFolder& folder);

// Places in the records that a change of the records keeps on the same
// records, by their texts: the learning walk's position and the latest
// reply's two records (-1: none).
struct RecordPlaces {
  int walk = -1;
  int best = -1;
  int given = -1;
};

// Reads "Baza.bzk" again after it was changed as a whole (by the knowledge
// editor, or by forgetting), so that memory holds what a fresh start would:
// every record counts as loaded at start, and *places stay on the same
// records (the walk on the nearest earlier one that is left when its own is
// gone; the reply's records -1 when gone). The near-miss index is built
// afresh when next needed. What others hold about the old records (the
// matcher's scores) is theirs to drop.
void reloadKnowledgeBase(KnowledgeBase* base, const DataFolder& folder, RecordPlaces* places);

// Makes memory hold records (the file's records, as a change of the whole
// file left them) as reloadKnowledgeBase would, parsing only from the first
// record that differs from what memory holds. Returns that record.
int followBaseRecords(KnowledgeBase* base, const std::vector<std::string>& records,
                      RecordPlaces* places);

// The text of record i as its line of the base holds it (for a parsed
// record: the answer, then "#" and the question part when there is one).
std::string recordTextAt(const KnowledgeBase& base, int i);

// Parses records from .. recordCount - 1, each holding its whole record text
// in answers: answer, question part, variants and their words. What the
// tables and the word index held for records from `from` on is dropped.
void parseRecords(KnowledgeBase* base, int from = 0);

}  // namespace zorvan
