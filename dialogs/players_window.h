#pragma once
// TPlayers, the players' score window: every player's name and total while two or more play,
// the player whose turn it is in bold. Not modal, and without title-bar buttons: the main
// window shows and closes it, the user cannot.

#include <QRect>
#include <QWidget>

#include "game/display.h"

class QGroupBox;
class QLabel;

namespace velkaro {

class TPlayers : public QWidget {
    Q_OBJECT
public:
    // `parent` is the main window, so that this tool window stays above it. Hidden until
    // ShowPlayers.
    explicit TPlayers(QWidget* parent = nullptr);

    // Sizes the window to players.playerCount rows (1..6; the box is 18 × n + 21 high and the
    // client area ends 5 pixels below it),
    // shows rows 1..n only, fills names, totals and the bold name, centres it on the screen and
    // shows it. The totals and the bold name are filled here too, so that a new game never
    // shows the previous game's until its first booking. When the centred window would cover
    // `keepClear` (the main window's frame), it stands beside it instead, where the screen has room.
    void ShowPlayers(const PlayersView& players, const QRect& keepClear = {});
    // After a booking or an undo: names and totals of all six rows, and only
    // players.boldPlayer (1..6) in bold. Sizes and visible rows stay as ShowPlayers left them.
    void Refresh(const PlayersView& players);
    // Hides the window; the next ShowPlayers shows it again.
    void ClosePlayers();
    // Draws the window at `percent` (a step of config/zoom.h; 100 at first): its geometry and its
    // font. Shown, it is placed again as ShowPlayers places it, clear of `keepClear`.
    void SetZoom(int percent, const QRect& keepClear = {});
    // Shown and covered by another window of the game (one placed after it), it is placed again
    // as ShowPlayers places it, unless the player has moved it.
    void PlaceAgain(const QRect& keepClear);

    // The controls, by their names.
    QGroupBox* PlayersBox;
    QLabel *Namn1, *Namn2, *Namn3, *Namn4, *Namn5, *Namn6;
    QLabel *Score1, *Score2, *Score3, *Score4, *Score5, *Score6;

private:
    void FormShow(const PlayersView& players);
    // Every control's place and size for zoom_ and rows_.
    void Arrange();
    int Z(int length) const;
    // Row 0..5's name; an empty one is "Player N". A name wider than its row ends in "…", with
    // the whole name in the tooltip; a screen reader always hears the whole name.
    void SetName(int row, const std::string& name);

    QLabel* names_[kMaxPlayers];
    QLabel* scores_[kMaxPlayers];
    int zoom_ = 100;
    int rows_ = kMaxPlayers;  // the rows the box is sized for
};

}  // namespace velkaro
