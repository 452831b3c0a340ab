#pragma once
// PlayersWindowKeeper: the players' window (TPlayers) beside the card while two or more play, made
// at its first use and kept. It shows, refreshes and closes the window as the game tells the main
// window to, with every seat named as the windows name it (CardHost::ShownSeatName).

#include <functional>

#include "game/display.h"

class QWidget;

namespace velkaro {

class CardHost;
class TPlayers;

class PlayersWindowKeeper {
public:
    // What the players' window follows: the main window (its parent, whose frame it keeps clear
    // of), the step the card is drawn at, whether the table view is shown in place of the card
    // (the players' window stays closed then), and the game's keys, shared with it once it is made.
    // `shown` runs after each Show, shown or not.
    struct Context {
        CardHost& window;
        std::function<int()> zoom;  // the step the card is drawn at
        std::function<bool()> tableViewShown;
        std::function<void(QWidget*)> shareGameKeys;
        std::function<void()> shown;
    };
    explicit PlayersWindowKeeper(Context context);

    void Show(const PlayersView& players);
    void Close();
    void Refresh(const PlayersView& players);
    // The window; null until its first use.
    TPlayers* const& Made() const { return players_; }
    // `players` with every seat named as the windows name it.
    PlayersView Labelled(PlayersView players) const;

private:
    TPlayers& Window();

    Context context_;
    TPlayers* players_ = nullptr;  // a child of the main window
};

}  // namespace velkaro
