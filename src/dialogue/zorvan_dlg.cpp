/*
 * Turns the window's events into calls on the free functions of the dialogue, which all work on
 * the one ChatState and Platform given to the constructor. A command id goes through onCommand
 * either to a member that forwards it or straight to a settings function. The class itself keeps
 * only the shut-down flag and the edit history, where a forgetting from the menu is stored so the
 * knowledge editor can undo it. onInitDialog has to come first, since it fills the state the
 * commands use.
 */
#include "dialogue/zorvan_dlg.h"

#include <optional>
#include <utility>

#include "dialogue/commands.h"
#include "dialogue/lifecycle.h"
#include "dialogue/menu.h"
#include "dialogue/reorder_command.h"
#include "dialogue/settings.h"
#include "dialogue/turn.h"
#include "teach/forgetting.h"
#include "teach/learning_mode.h"

namespace zorvan {

CZorvanDlg::CZorvanDlg(ChatState* state, Platform* platform) : state_(state), platform_(platform) {}

void CZorvanDlg::onInitDialog(std::string_view programFolder) {
  startUp(state_, programFolder);
  // The text is cleared only after the refresh, which would otherwise be handed an empty one.
  if (!state_->statusText.empty()) {
    platform_->refresh(*state_);
    state_->statusText.clear();
  }
  platform_->focusInput();
}

void CZorvanDlg::onDestroy() {
  if (shutDownDone_) return;
  // Set before the work starts, so a call arriving during shutDown returns at once.
  shutDownDone_ = true;
  shutDown(state_);
}

void CZorvanDlg::onCancel() { platform_->endDialog(); }

void CZorvanDlg::onCommand(int commandId) {
  switch (commandId) {
    case kCommandSay:
      processTurn();
      break;
    case kCommandInsertTime:
      insertDirective("_TIME_");
      break;
    case kCommandInsertExit:
      insertDirective("_EXIT_");
      break;
    case kCommandInsertFolder:
      insertDirective("_PYT_");
      break;
    case kCommandInsertLaunch:
      insertLaunchDirective();
      break;
    case kCommandLastPhrase:
      insertLastPhrase();
      break;
    case kCommandReorder:
      reorderKnowledgeBase();
      break;
    case kCommandLearningMode:
      toggleLearningMode();
      break;
    case kCommandForget:
      forgetLastTeaching();
      break;
    case kCommandUnderstandSimilar:
      toggleUnderstandSimilarFromMenu(state_, platform_);
      break;
    case kCommandSureAnswersOnly:
      // A value of 1 becomes 0; any other value becomes 1.
      keepSettingFromMenu(state_, platform_, Setting::sureAnswersOnly,
                          state_->sureAnswersOnly == 1 ? 0 : 1);
      break;
    case kCommandRussianTime:
      keepSettingFromMenu(state_, platform_, Setting::russianTime,
                          state_->russianTime == 1 ? 0 : 1);
      break;
    // These three commands set fixed values, so choosing the same one twice does not toggle it.
    case kCommandLearnAtOnce:
      keepSettingFromMenu(state_, platform_, Setting::learnInTalk, kLearnAtOnce);
      break;
    case kCommandLearnWithReview:
      keepSettingFromMenu(state_, platform_, Setting::learnInTalk, kLearnWithReview);
      break;
    case kCommandLearnNever:
      keepSettingFromMenu(state_, platform_, Setting::learnInTalk, kLearnNever);
      break;
    default:
      break;
  }
}

// Without the qualifier the name would find this member, which takes no arguments.
void CZorvanDlg::processTurn() { zorvan::processTurn(state_, platform_); }
void CZorvanDlg::toggleLearningMode() { toggleLearningModeFromMenu(state_, platform_); }
void CZorvanDlg::reorderKnowledgeBase() { reorderFromMenu(state_, platform_); }
void CZorvanDlg::forgetLastTeaching() {
  std::optional<Forgotten> forgotten = zorvan::forgetLastTeaching(state_, platform_);
  if (!forgotten) return;
  // The empty second text marks a removal. If undo must put back the record alone, row is capped
  // at the list's size: row 7 in a base of 5 records inserts at 5, the end.
  edit::Change change(std::move(forgotten->record), {}, forgotten->row);
  change.forgetting = true;
  change.fileBefore = std::move(forgotten->fileBefore);
  change.fileAfter = std::move(forgotten->fileAfter);
  editHistory_.push(std::move(change));
}
void CZorvanDlg::insertDirective(std::string_view directive) {
  zorvan::insertDirective(state_, platform_, directive);
}
void CZorvanDlg::insertLaunchDirective() { zorvan::insertLaunchDirective(state_, platform_); }
void CZorvanDlg::insertLastPhrase() { zorvan::insertLastPhrase(state_, platform_); }

}  // namespace zorvan
