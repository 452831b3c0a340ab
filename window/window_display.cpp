/*
 * Hands the game's display calls to the window parts that carry them out. Parts made later than
 * this object are reached through references to the window's own pointers, so each call finds the
 * current one. EnableUndo and PlaySound add a condition of their own before they pass anything on.
 */
#include "window/window_display.h"

#include <QString>

#include "window/card_controls.h"
#include "window/high_score_steps.h"
#include "window/main_menu.h"
#include "window/players_window_keeper.h"
#include "window/sound_player.h"
#include "window/table_play.h"

namespace velkaro {

void WindowDisplay::ShowCard(const CardView& card) { p_.card->ShowCard(card); }
void WindowDisplay::ShowHints(const HintMarks& bold) { p_.card->ShowHints(bold); }
void WindowDisplay::ClearHints() { p_.card->ClearHints(); }
void WindowDisplay::ShowDie(int die, int picture) { p_.card->ShowDie(die, picture); }
void WindowDisplay::EnableDice(bool enabled) { p_.card->EnableDice(enabled); }
void WindowDisplay::EnableThrow(bool enabled) { p_.card->EnableThrow(enabled); }

void WindowDisplay::EnableUndo(bool enabled) {
    // Starts from the items as they stand, so that the refresh changes Undo alone.
    MainMenu::State items = p_.menu->Shown();
    items.undo = enabled && p_.table->MayUndo();
    p_.menu->Refresh(items);
    // Comes after the refresh, so that the callback finds the new Undo item.
    p_.changed();
}

void WindowDisplay::PlaySound(SoundEvent event) {
    if (event == SoundEvent::HighScoreSound && !p_.highScores->Own()) return;
    // The event's number is the index into SoundFile, so the enum's order and the array must stay
    // in step.
    p_.sound->Play(QString::fromStdString(p_.settings.SoundFile[static_cast<int>(event)]));
}

void WindowDisplay::ShowPlayersWindow(const PlayersView& players) { p_.players.Show(players); }
void WindowDisplay::ClosePlayersWindow() { p_.players.Close(); }
void WindowDisplay::RefreshPlayersWindow(const PlayersView& players) { p_.players.Refresh(players); }

std::optional<std::string> WindowDisplay::AskHighScoreName(const std::optional<std::string>& prefill) {
    return p_.highScores->AskName(prefill);
}

void WindowDisplay::HighScoreInserted() { p_.highScores->Inserted(); }
void WindowDisplay::ShowHighScoreDialog() { p_.highScores->ShowDialog(); }
void WindowDisplay::ShowNoHighScore() { p_.highScores->ShowNone(); }

}  // namespace velkaro
