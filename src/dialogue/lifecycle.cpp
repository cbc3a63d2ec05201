#include "dialogue/lifecycle.h"

#include "base/knowledge_base.h"
#include "base/reorder.h"
#include "base/stop_words.h"
#include "core/program_folder.h"
#include "log/log_files.h"
#include "teach/learning_mode.h"

namespace zorvan {

void startUp(ChatState* state, std::string_view commandLine) {
  state->programFolder = deriveProgramFolder(commandLine);
  loadKnowledgeBase(state);
  loadStopWords(state);
  state->initialRecordCount = state->recordCount;
  loadLearningCursor(state);
}

void shutDown(ChatState* state) {
  // The history copies the log file, so the log must first hold the whole
  // conversation, the lines still in the pane included.
  state->logBuffer += state->displayText;
  writeLog(*state);
  appendHistory(*state);
  if (state->taughtSinceStart == 1) reorderKnowledgeBase(state);
  saveLearningCursor(*state);
}

}  // namespace zorvan
