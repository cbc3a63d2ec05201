// Learning mode: the bot walks through its records, shows each question with
// the answers it knows, and takes the person's replies as further answers.
// The position of the walk is kept in "par.ini" from one run to the next.
#pragma once

#include <optional>
#include <string_view>

#include "core/platform.h"
#include "state/chat_state.h"

namespace zorvan {

// Switches learning mode on (message, log written, caption, first question)
// or off (caption only). Pages the pane and adds 0.5 either way.
void toggleLearningMode(ChatState* state, Platform* platform);

// The menu's switch: toggleLearningMode, and when it switched the mode off,
// the status line alone says so (" Режим обучения выключен."); the pane,
// the log and the input box stay as they are. While nothing said in the
// conversation may be taught (kLearnNever), the mode is not switched on: the
// bot says why instead.
void toggleLearningModeFromMenu(ChatState* state, Platform* platform);

// Asks about the next record of the walk that represents its question group,
// listing the group's answers; ends the walk past the records loaded at start.
void askNextQuestion(ChatState* state, Platform* platform);

// A turn while learning mode is on: an empty phrase skips the question,
// anything else is taught as an answer to it (or kept as a proposal, as
// teachAnswer decides); then the next question. A reply holding "#" or a
// forbidden word is refused and the same question stays open. When
// teachAnswer keeps nothing (kLearnNever), the mode is switched off.
void learningTurn(ChatState* state, Platform* platform);

// The cursor held by the text of "par.ini": after white space, an optional
// sign and decimal digits (leading zeros allowed, anything after them
// ignored). Nothing when the text is empty or blank; 0 when no number begins
// at the first non-blank character (a letter, or a sign without digits); -1
// for a number below -1 or one too large for an int, so that the walk starts
// from the first record.
std::optional<int> parseLearningCursor(std::string_view text);

// Reads learningCursor from "par.ini"; a missing, unreadable or blank file
// keeps it. Never creates the file.
void loadLearningCursor(DialogueFlags* flags, const DataFolder& folder);

// Rewrites "par.ini" safely with learningCursor in decimal, nothing else.
void saveLearningCursor(const DialogueFlags& flags, const DataFolder& folder);

}  // namespace zorvan
