// ChatState: the one record of all the dialogue's state, passed to every
// operation of the dialogue. It is composed of parts each owned by the layer
// that works on it: the controls and the data folder (core), the knowledge
// base and the latest teaching's trail (base), the matcher's working state
// (reply), and the flags that steer the dialogue, held here. Functions below
// this layer take only the parts they work on; a ChatState converts to each.
#pragma once

#include <string>
#include <vector>

#include "base/knowledge.h"
#include "core/controls.h"
#include "core/data_files.h"
#include "reply/matcher_state.h"

namespace zorvan {

// «Учиться в разговоре»: who may teach in the conversation.
enum LearnInTalk : int {
  kLearnAtOnce = 0,      // «сразу»: the design's teaching
  kLearnWithReview = 1,  // «с проверкой»: what is taught waits as a proposal
  kLearnNever = 2,       // «нет»: nothing said in the conversation is taught
};

// Dialogue flags (0 or 1) and markers.
struct DialogueFlags {
  int awaitingAnswer = 0;
  std::string lastPhrase;
  int commandInserted = 0;
  int learningMode = 0;
  int learningCursor = -1;
  int taughtSinceStart = 0;
  int lastTeachingForgotten = 0;
  int learnInTalk = kLearnAtOnce;
};

struct ChatState : Controls,
                   DialogueFlags,
                   KnowledgeBase,
                   TeachingTrail,
                   MatcherState,
                   DataFolder {};

// reloadKnowledgeBase and followBaseRecords on the whole state: the learning
// walk (learningCursor) and the latest reply (lastReplyBest, lastReplyGiven)
// stay on their records, and the matcher's scores of the records parsed
// afresh go (after a reload, every score and working table of the latest
// reply: clearMatcherWork).
void reloadKnowledgeBase(ChatState* state);
void followBaseRecords(ChatState* state, const std::vector<std::string>& records);

}  // namespace zorvan
