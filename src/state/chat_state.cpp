/*
 * Wraps the knowledge base's reload and follow operations for the whole state, carrying the
 * learning walk and the latest reply's records across as RecordPlaces.
 */
#include "state/chat_state.h"

#include "base/knowledge_base.h"

namespace zorvan {
namespace {

RecordPlaces placesOf(const ChatState& s) {
  return {s.learningCursor, s.lastReplyBest, s.lastReplyGiven};
}

void placeAt(ChatState* state, const RecordPlaces& places) {
  state->learningCursor = places.walk;
  state->lastReplyBest = places.best;
  state->lastReplyGiven = places.given;
}

}  // namespace

void reloadKnowledgeBase(ChatState* state) {
  RecordPlaces places = placesOf(*state);
  clearMatcherWork(state);
  reloadKnowledgeBase(state, *state, &places);
  placeAt(state, places);
}

void followBaseRecords(ChatState* state, const std::vector<std::string>& records) {
  RecordPlaces places = placesOf(*state);
  state->candidates.clear();
  // The scores can be cut only now, since the call returns the first record whose scores no longer
  // hold.
  const int from = followBaseRecords(state, records, &places);
  dropScoresFrom(state, from);
  placeAt(state, places);
}

}  // namespace zorvan
