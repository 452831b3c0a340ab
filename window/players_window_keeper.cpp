/*
 * Passes the game's players' views on to a single players' window: Show and Refresh first run the
 * view through Labelled, then reach the window through Window(), which makes it if needed, while
 * Close leaves a window that was never made alone.
 */
#include "window/players_window_keeper.h"

#include <QMainWindow>
#include <QString>
#include <utility>

#include "dialogs/players_window.h"
#include "window/card_host.h"

namespace velkaro {

PlayersWindowKeeper::PlayersWindowKeeper(Context context) : context_(std::move(context)) {}

void PlayersWindowKeeper::Show(const PlayersView& players) {
    if (!context_.tableViewShown())
        Window().ShowPlayers(Labelled(players), context_.window.CardWindow().frameGeometry());
    context_.shown();
}

void PlayersWindowKeeper::Close() {
    if (players_ != nullptr) players_->ClosePlayers();
}

// Only Show asks tableViewShown; a refresh that comes before any Show makes the window here.
void PlayersWindowKeeper::Refresh(const PlayersView& players) { Window().Refresh(Labelled(players)); }

TPlayers& PlayersWindowKeeper::Window() {
    if (players_ == nullptr) {
        players_ = new TPlayers(&context_.window.CardWindow());
        // The zoom is read just this once, so a later change of step has to reach the window
        // through Made().
        players_->SetZoom(context_.zoom());
        context_.shareGameKeys(players_);
    }
    return *players_;
}

PlayersView PlayersWindowKeeper::Labelled(PlayersView players) const {
    // Seats count from 1 but names from 0, so seat 1 fills names[0]; all kMaxPlayers entries are
    // overwritten, in the by-value copy, not in the caller's view.
    for (int k = 1; k <= kMaxPlayers; ++k)
        players.names[static_cast<std::size_t>(k - 1)] = context_.window.ShownSeatName(k).toStdString();
    return players;
}

}  // namespace velkaro
