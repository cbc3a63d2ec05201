/*
 * Keeps a queue of answer and question pairs as lines of one text file, with no list held in
 * memory between calls. Adding appends one line; removing parses the whole file, erases one entry
 * and writes back the rest. Both take the file's lock first and give up when it is busy, while
 * loading takes no lock.
 */
#include "teach/proposals.h"

#include <algorithm>
#include <string_view>

#include "text/file_lock.h"
#include "text/safe_rewrite.h"
#include "text/text_file.h"

namespace zorvan {
namespace {

std::string oneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

std::vector<Proposal> parseProposals(std::string_view text) {
  std::vector<Proposal> proposals;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    // The first "#" splits the line, so "a#b#c" gives the answer "a" and the question "b#c".
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
      proposals.push_back({std::string(line.substr(0, hash)), std::string(line.substr(hash + 1))});
    }
    // A last line without a line feed has end == text.size(), and end + 1 would then pass the end.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return proposals;
}

}  // namespace

std::vector<Proposal> loadProposals(const DataFolder& folder) {
  std::string text;
  if (readTextFile(dataFilePath(folder, kProposalsFileName), &text) != FileStatus::ok) return {};
  return parseProposals(text);
}

bool addProposal(const DataFolder& folder, const Proposal& proposal) {
  const std::string path = dataFilePath(folder, kProposalsFileName);
  const std::string line = oneLine(proposal.answer) + "#" + oneLine(proposal.question) + "\n";
  // A copy of the program taking a proposal out must not rewrite the file
  // over this one.
  const FileLock lock = lockDataFile(path);
  if (lock.busy()) return false;
  return appendTextFile(path, line, lock.held() ? AppendKind::wholeOrNone : AppendKind::oneWrite,
                        LinkRule::replaceLinks);
}

bool removeProposal(const DataFolder& folder, const Proposal& proposal) {
  const std::string path = dataFilePath(folder, kProposalsFileName);
  // Another copy adding a proposal meanwhile must not lose it to this
  // rewrite.
  const FileLock lock = lockDataFile(path);
  if (lock.busy()) return false;
  std::string text;
  const FileStatus status = readTextFile(path, &text);
  if (status == FileStatus::missing) return true;
  if (status != FileStatus::ok) return false;
  std::vector<Proposal> proposals = parseProposals(text);
  // Both parts must match exactly, so pass a proposal as loadProposals returns it: one added with
  // a line feed is stored with a blank.
  const auto found = std::find(proposals.begin(), proposals.end(), proposal);
  if (found == proposals.end()) return true;
  proposals.erase(found);
  std::string kept;
  for (const Proposal& each : proposals) kept += each.record() + "\n";
  return rewriteFile(path, kept, Durability::flushToDisk, LinkRule::replaceLinks);
}

}  // namespace zorvan
