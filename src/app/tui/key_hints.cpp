/*
 * Keeps a fixed list of hints for each state of the screen and cuts a list to the columns there
 * are. The cut keeps a leading run, so the order within a list decides what a narrow terminal
 * loses.
 */
#include "app/tui/key_hints.h"

namespace zorvan::tui {

const std::vector<KeyHint>& keyHints(HintSet set) {
  static const std::vector<KeyHint> conversation = {
      {L"F9", L"меню"},       {L"Esc", L"выход"},           {L"F4", L"база"},
      {L"F3", L"почему?"},    {L"PgUp/PgDn", L"прокрутка"}, {L"↑↓", L"прежние фразы"},
      {L"Enter", L"сказать"},
  };
  static const std::vector<KeyHint> scrolled = {
      {L"End", L"к концу"}, {L"Home", L"к началу"}, {L"PgUp/PgDn", L"прокрутка"},
      {L"F9", L"меню"},     {L"Esc", L"выход"},
  };
  static const std::vector<KeyHint> menu = {
      {L"Enter", L"выбрать"}, {L"Esc", L"назад"},       {L"↑↓", L"пункт"},
      {L"←→", L"меню"},       {L"F9", L"закрыть меню"},
  };
  static const std::vector<KeyHint> prompt = {
      {L"Enter", L"выбрать файл"},
      {L"Esc", L"отмена"},
  };
  // There is no default, so a compiler that warns about unhandled enumerators points here when a
  // set is added.
  switch (set) {
    case HintSet::scrolled:
      return scrolled;
    case HintSet::menu:
      return menu;
    case HintSet::prompt:
      return prompt;
    case HintSet::conversation:
      break;
  }
  return conversation;
}

// Counts one column per wchar_t, so hints must avoid double-width characters.
int hintColumns(const KeyHint& hint) {
  return static_cast<int>(hint.keys.size() + 1 + hint.action.size());
}

std::vector<KeyHint> fittingHints(const std::vector<KeyHint>& hints, int columns) {
  std::vector<KeyHint> shown;
  int used = 0;
  for (const KeyHint& hint : hints) {
    const int needed = (shown.empty() ? 0 : kHintGap) + hintColumns(hint);
    // Stops at the first hint that doesn't fit, even if a shorter one follows.
    if (used + needed > columns) break;
    shown.push_back(hint);
    used += needed;
  }
  if (shown.empty() && !hints.empty()) shown.push_back(hints.front());
  return shown;
}

}  // namespace zorvan::tui
