// Teachings that wait for the person's review: with «Учиться в разговоре»
// set to «с проверкой», what the conversation would teach is kept in
// "Predlozheniya.txt" beside the base instead of "Baza.bzk", one proposal a
// line in the base's record form ("answer#question", Windows-1251, text
// mode), oldest first. «Чему научить?» shows them; accepting one teaches it
// (storeTaughtRecord), rejecting one only takes it out of this file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/data_files.h"

namespace zorvan {

struct Proposal {
  std::string answer;
  // The question as teaching would write it: its variants joined by "#".
  std::string question;

  // The line of "Baza.bzk" accepting it writes.
  std::string record() const { return answer + "#" + question; }
  bool operator==(const Proposal&) const = default;
};

// The proposals kept, oldest first; none when the file is missing or cannot
// be read. A line without "#" is not a proposal and is skipped.
std::vector<Proposal> loadProposals(const DataFolder& folder);

// Adds a proposal at the end of the file, in one write that is never mixed
// with another copy's; false when nothing was added. A line feed in either
// part becomes a blank.
bool addProposal(const DataFolder& folder, const Proposal& proposal);

// Takes out the first proposal equal to proposal, rewriting the file safely;
// true when it was taken out or was not there.
bool removeProposal(const DataFolder& folder, const Proposal& proposal);

}  // namespace zorvan
