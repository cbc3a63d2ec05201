#include "dialogue/lifecycle.h"

#include <string>

#include "base/knowledge_base.h"
#include "base/reorder.h"
#include "base/stop_words.h"
#include "dialogue/settings.h"
#include "log/log_files.h"
#include "teach/learning_mode.h"
#include "text/cp1251.h"
#include "text/safe_rewrite.h"

namespace zorvan {
namespace {
using namespace literals;
constexpr std::string_view kBaseOverCapacity =
    "В базе больше 10000 записей, я помню только первые 10000."_cp;
}  // namespace

void startUp(ChatState* state, std::string_view programFolder) {
  state->programFolder = programFolder;
  // A run killed while it rewrote a file leaves its temporary file, as large
  // as the file; a young one may be another running copy's.
  for (const char* name :
       {kBaseFileName, kLogFileName, kHistoryFileName, kParamFileName, kSettingsFileName}) {
    removeStaleTemporaries(dataFilePath(*state, name), kStaleTemporaryAge);
  }
  const std::size_t recordsNotHeld = loadKnowledgeBase(state);
  loadStopWords(state);
  state->initialRecordCount = state->recordCount;
  loadLearningCursor(state);
  // The second look's index is built by the first phrase it looks at, not
  // here: start-up stays as quick as without it.
  loadSettings(state);
  // Said once, in the status line only; the dialog shows it (onInitDialog).
  if (recordsNotHeld > 0) state->statusText = " " + std::string(kBaseOverCapacity);
}

void shutDown(ChatState* state) {
  // The log and the history hold the whole conversation, the lines still in
  // the pane included.
  state->logBuffer += state->displayText;
  writeLog(*state);
  appendHistory(*state);
  if (state->taughtSinceStart == 1) reorderKnowledgeBase(state);
  saveLearningCursor(*state);
}

}  // namespace zorvan
