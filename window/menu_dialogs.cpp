/*
 * Opens the menu's dialogs, each made at its first use with the window as its parent, which
 * deletes it. Settings and PlayerSetup wait in exec(), so the lines after it work on the state as
 * the dialog left it.
 */
#include "window/menu_dialogs.h"

#include <QCoreApplication>

#include "config/configuration.h"
#include "dialogs/help_viewer.h"
#include "dialogs/messages.h"
#include "dialogs/players_set.h"
#include "dialogs/yat_settings.h"
#include "game/game_state.h"

namespace velkaro {

void MenuDialogs::Settings() {
    if (settings_ == nullptr) settings_ = new TSettings(c_.state, c_.settings, c_.config, &c_.parent);
    settings_->exec();
    // Hints switched on appear at the next throw or undo; switched off, they go at once.
    if (!c_.state.HintsOn) c_.clearHints();
}

void MenuDialogs::PlayerSetup() {
    GameState& state = c_.state;
    if (playerSettings_ == nullptr) playerSettings_ = new TPlayerSettings(state, &c_.parent);
    playerSettings_->OfferLastTable(c_.config.LoadLastTable());
    // A cancelled setup or a lone player's leaves the stored table alone, to be offered next time.
    if (playerSettings_->exec() != QDialog::Accepted || state.PlayerCount <= 1) return;
    LastTable table;
    table.count = state.PlayerCount;
    for (int i = 0; i < kMaxPlayers; ++i) {
        // Players count from 1 in the state and from 0 in the table: player 1 goes to names[0].
        // Entries beyond `count` are copied too.
        table.names[static_cast<std::size_t>(i)] = state.PlayerName[i + 1];
        table.seats[static_cast<std::size_t>(i)] = state.Seats[i + 1];
    }
    try {
        c_.config.StoreLastTable(table);
    } catch (const ConfigWriteError& error) {
        c_.reportWriteError(error);
    }
}

void MenuDialogs::Help() {
    if (help_ == nullptr) help_ = new HelpViewer(&c_.parent);
    help_->ShowContents(c_.helpFile);
}

bool MenuDialogs::HelpShown() const { return help_ != nullptr && help_->isVisible(); }

void MenuDialogs::About() {
    ShowMessage(&c_.parent, QCoreApplication::translate("velkaro::TForm1", "Velkaro 2.2\nReleased: 24th November 97"));
}

}  // namespace velkaro
