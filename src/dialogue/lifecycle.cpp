#include "dialogue/lifecycle.h"

#include <string>

#include "base/forbidden_words.h"
#include "base/knowledge_base.h"
#include "base/reorder.h"
#include "base/stop_words.h"
#include "dialogue/settings.h"
#include "log/log_files.h"
#include "teach/learning_mode.h"
#include "text/cp1251.h"
#include "text/host_file.h"
#include "text/safe_rewrite.h"
#include "text/text_file.h"

namespace zorvan {
namespace {
using namespace literals;
constexpr std::string_view kBaseOverCapacity =
    "В базе больше 10000 записей, я помню только первые 10000."_cp;
constexpr std::string_view kLinksNotWritten = "Не пишу в "_cp;
constexpr std::string_view kLinksNotWrittenWhy =
    ": это ссылки, а заменить их своими файлами в этой папке я не могу."_cp;

// The log, the history and par.ini are never written through a link; a link
// is replaced by a file of the folder's own. Where the folder does not let
// the person do that, those files are not written at all, and the person
// is told so now, once: most of them are written only at closing.
std::string linksNotReplaceable(const ChatState& state) {
  if (host::mayWrite(hostPath(state.programFolder))) return "";
  std::string names;
  for (const char* name : {kLogFileName, kHistoryFileName, kParamFileName}) {
    if (!isLinked(hostPath(dataFilePath(state, name)))) continue;
    if (!names.empty()) names += ", ";
    names += name + 1;  // without its "/"
  }
  if (names.empty()) return "";
  return std::string(kLinksNotWritten) + names + std::string(kLinksNotWrittenWhy);
}
}  // namespace

void startUp(ChatState* state, std::string_view programFolder) {
  state->programFolder = programFolder;
  // A run killed while it rewrote a file leaves its temporary file, as large
  // as the file; a young one may be another running copy's.
  removeStaleTemporaries(dataFilePath(*state, kBaseFileName), kStaleTemporaryAge);
  for (const char* name : {kLogFileName, kHistoryFileName, kParamFileName, kSettingsFileName}) {
    removeStaleTemporaries(dataFilePath(*state, name), kStaleTemporaryAge, LinkRule::replaceLinks);
  }
  const std::size_t recordsNotHeld = loadKnowledgeBase(state, *state);
  loadStopWords(state, *state);
  loadForbiddenWords(&state->forbiddenWords, *state);
  state->initialRecordCount = state->recordCount;
  loadLearningCursor(state, *state);
  // The second look's index is built by the first phrase it looks at, not
  // here: start-up stays as quick as without it.
  loadSettings(state);
  // Said once, in the status line only; the dialog shows it (onInitDialog).
  if (recordsNotHeld > 0) state->statusText = " " + std::string(kBaseOverCapacity);
  const std::string links = linksNotReplaceable(*state);
  if (!links.empty()) state->statusText += " " + links;
}

void shutDown(ChatState* state) {
  // The log and the history hold the whole conversation, the lines still in
  // the pane included.
  state->logBuffer += state->displayText;
  writeLog(*state, *state);
  appendHistory(*state, *state);
  if (state->taughtSinceStart == 1) reorderKnowledgeBase(state, *state);
  saveLearningCursor(*state, *state);
}

}  // namespace zorvan
