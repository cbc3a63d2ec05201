#include "teach/learning_mode.h"

namespace zorvan {
// Not built yet: learning mode arrives with its own change.
void toggleLearningMode(ChatState*, Platform*) {}
void askNextQuestion(ChatState*, Platform*) {}
void learningTurn(ChatState*, Platform*) {}
void loadLearningCursor(ChatState*) {}
void saveLearningCursor(const ChatState&) {}
}  // namespace zorvan
