// A view's keys as a table, key to action, as htop's and tig's panels keep
// them: the table says what each key asks for, the view's code says what
// the action does.
#pragma once

#include <optional>
#include <span>

#include "app/tui/keys.h"

namespace zorvan::tui {

// One key: a character or a function key.
struct KeyName {
  KeyEvent::Kind kind = KeyEvent::Kind::character;
  unsigned code = 0;

  bool matches(const KeyEvent& key) const { return key.kind == kind && key.code == code; }
};

constexpr KeyName characterName(char32_t c) { return {KeyEvent::Kind::character, c}; }
constexpr KeyName functionName(unsigned code) { return {KeyEvent::Kind::function, code}; }

template <typename Action>
struct KeyBinding {
  KeyName key;
  Action action;
};

// The action of the first binding of key, or nothing.
template <typename Action>
std::optional<Action> actionFor(std::span<const KeyBinding<Action>> table, const KeyEvent& key) {
  for (const KeyBinding<Action>& binding : table) {
    if (binding.key.matches(key)) return binding.action;
  }
  return std::nullopt;
}

}  // namespace zorvan::tui
