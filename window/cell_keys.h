#pragma once
// CellKeys: booking from the keyboard, in the card and in the table view alike. The arrow keys
// and Tab move a mark over the free cells of the player on turn (CellCursor), Enter or Space
// books the marked cell through the main window's move path (CardHost::ApplyMove, as a click on
// the cell would), Escape takes the mark away. With no cell marked Enter throws and Space
// presses the control with the focus, as before: the main window goes on with the key.

#include <QObject>
#include <optional>

#include "game/move.h"
#include "window/cell_cursor.h"

class QKeyEvent;

namespace velkaro {

class CardHost;
class ScoreCell;

class CellKeys : public QObject {
    Q_OBJECT
public:
    // `window` outlives the keys (it is their parent).
    explicit CellKeys(CardHost& window);

    // Whether the key was taken. Keys act only on a person's turn of a game that goes on, with no
    // modal dialog open; the caller has already left keys typed into a text field alone.
    bool Key(QKeyEvent* event);
    // After every change of the game: a mark that no longer names a free cell of the player on
    // turn goes.
    void Follow();

    const std::optional<Cell>& Marked() const { return cursor_.Marked(); }

signals:
    // The mark moved, came or went; the card's cell is drawn marked already.
    void MarkChanged();

private:
    void ShowMark();
    CardHost& window_;
    CellCursor cursor_;
    ScoreCell* cardCell_ = nullptr;  // the card's cell drawn marked
};

}  // namespace velkaro
