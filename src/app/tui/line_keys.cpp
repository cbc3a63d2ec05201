/*
 * Turns key events into edits of a LineEditor. A typed key is looked up in the binding table first
 * and otherwise inserted as a Windows-1251 byte. A pasted key goes through the joiner, and only
 * what that returns can reach the line.
 */
#include "app/tui/line_keys.h"

#include <array>
#include <optional>

#include "app/tui/key_table.h"
#include "text/cp1251.h"

namespace zorvan::tui {
namespace {

constexpr char32_t kCtrlA = 0x01;
constexpr char32_t kCtrlE = 0x05;
constexpr char32_t kCtrlK = 0x0B;
constexpr char32_t kCtrlU = 0x15;
constexpr char32_t kCtrlW = 0x17;

using LineAction = void (LineEditor::*)();

// The size must match the rows: if it were larger, the rest would be filled with value-initialized
// bindings.
constexpr std::array<KeyBinding<LineAction>, 15> kLineKeys = {{
    {functionName(kKeyLeft), &LineEditor::moveLeft},
    {functionName(kKeyRight), &LineEditor::moveRight},
    {functionName(kKeyHome), &LineEditor::moveHome},
    {functionName(kKeyEnd), &LineEditor::moveEnd},
    {functionName(kKeyBackspace), &LineEditor::backspace},
    {functionName(kKeyDelete), &LineEditor::deleteForward},
    {functionName(kKeyWordLeft), &LineEditor::moveWordLeft},
    {functionName(kKeyWordRight), &LineEditor::moveWordRight},
    // The keys of a shell's line editor.
    {characterName(kBackspaceCtrlH), &LineEditor::backspace},
    {characterName(kDeleteChar), &LineEditor::backspace},
    {characterName(kCtrlA), &LineEditor::moveHome},
    {characterName(kCtrlE), &LineEditor::moveEnd},
    {characterName(kCtrlU), &LineEditor::killToStart},
    {characterName(kCtrlK), &LineEditor::killToEnd},
    {characterName(kCtrlW), &LineEditor::killWordBefore},
}};

}  // namespace

bool editLine(LineEditor* editor, const KeyEvent& key, char unmappable) {
  // The lookup comes before the range check below, which would refuse control codes such as
  // Ctrl+U. False tells the caller that the key was not used here.
  if (const std::optional<LineAction> action = actionFor<LineAction>(kLineKeys, key)) {
    (editor->**action)();
    return true;
  }
  if (key.kind != KeyEvent::Kind::character) return false;
  if (key.code < 0x20 || (key.code >= 0x80 && key.code < 0xA0)) return false;
  const auto c = static_cast<char32_t>(key.code);
  const char byte = cp1251FromCodePoint(c);
  // A '?' from the conversion may be a real question mark or its substitute, so the source
  // character decides. A full line drops the byte, yet the key still counts as handled.
  editor->insert(byte == '?' && c != U'?' ? unmappable : byte);
  return true;
}

void pasteIntoLine(LineEditor* editor, const KeyEvent& key, char unmappable, LineJoiner* joiner) {
  std::optional<char32_t> c;
  if (isFunction(key, kKeyEnter)) {
    c = joiner->take(U'\n');
  } else if (key.kind == KeyEvent::Kind::character) {
    c = joiner->take(static_cast<char32_t>(key.code));
  }
  if (!c) return;
  // A tab has no width of its own in the line.
  if (*c == U' ' || *c == U'\t') {
    editor->insert(' ');
  } else if (*c >= 0x20) {
    // Codes below 0x20 are dropped first, so a pasted 0x15 does not clear the line as a typed
    // Ctrl+U would.
    editLine(editor, characterKey(*c), unmappable);
  }
}

}  // namespace zorvan::tui
