// Learning mode: the bot walks through its records, shows each question with
// the answers it knows, and takes the person's replies as further answers.
// The position of the walk is kept in "par.ini" from one run to the next.
#pragma once

#include "core/chat_state.h"
#include "core/platform.h"

namespace zorvan {

// Switches learning mode on (message, log written, caption, first question)
// or off (caption only). Pages the pane and adds 0.5 either way.
void toggleLearningMode(ChatState* state, Platform* platform);

// Asks about the next record of the walk that represents its question group,
// listing the group's answers; ends the walk past the records loaded at start.
void askNextQuestion(ChatState* state, Platform* platform);

// A turn while learning mode is on: an empty phrase skips the question,
// anything else is taught as an answer to it; then the next question.
void learningTurn(ChatState* state, Platform* platform);

// Reads learningCursor from "par.ini"; a missing or blank file keeps it.
void loadLearningCursor(ChatState* state);

// Writes learningCursor to "par.ini" in decimal.
void saveLearningCursor(const ChatState& state);

}  // namespace zorvan
