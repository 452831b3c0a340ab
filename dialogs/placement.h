#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class QTimer;
class QWidget;

namespace velkaro {

// Moves the top-level `window` so that its frame is centred on the available area of its main
// window's screen (AvailableArea).
void CentreOnScreen(QWidget* window);

// Where a window of the game whose frame is `size` goes on the screen's `available` area, given
// the card's frame `card` and the frames `taken` by the game's other windows shown (invalid
// frames are skipped). The places tried, in order (`near` puts the row below and above the card
// first):
//   1. right of the card, else left of it, level with the card's top or just below one of
//      `taken`, raised as far as the screen's bottom needs;
//   2. below the card, else above it, centred on the card as far as the screen lets it;
//   3. right of one of `taken`, else left of it, level with its top.
// Before them all, `last` (where the window stood when it was last placed), so that a window
// keeps its place from one opening to the next. The first place inside `available` that covers
// neither the card nor any of `taken` is returned; where none is clear, the place inside `available` and off the card
// that covers the least of `taken`; where no place is off the card, the frame pushed inside `available` where it covers
// the least of the card. A frame taller or wider than `available` is shortened or narrowed to it. With `Fit::Shrink` (a
// window that scrolls), a frame too wide for either side of the card is first narrowed to the wider side's room.
// Whatever is given, the frame returned lies inside `available` as far as its size allows.
enum class Fit { Move, Shrink };
enum class Near { Beside, Below };
QRect PlaceWindow(const QRect& available, const QRect& card, std::span<const QRect> taken, QSize size,
                  Fit fit = Fit::Move, Near near = Near::Beside, std::optional<QPoint> last = {});

// PlaceWindow for a window that scrolls, beside the card (`keepClear`), clear of `avoid`.
QRect PlaceBeside(QSize size, const QRect& keepClear, const QRect& available, std::span<const QRect> avoid = {});

// The frames of the windows of the game shown on the screen beside `card` (the main window): its
// top-level children other than `except`, as `taken` for PlaceWindow.
std::vector<QRect> GameWindowsShown(const QWidget* card, const QWidget* except);

// The part of the screen that windows may take, of the main window that `window` belongs to
// (`window` itself when it has no parent; the primary screen's while it has none).
QRect AvailableArea(const QWidget* window);

// Moves `window`'s frame to `topLeft` as the game's own placement; MovedByPlayer tells a later
// move by the player (or the window manager on the player's behalf) from it.
void MoveFrame(QWidget* window, QPoint topLeft);

// Where MoveFrame last put `window`'s frame, if it has.
std::optional<QPoint> LastPlace(const QWidget* window);

// Whether `window` stands somewhere other than where MoveFrame last put it (beyond the size of its
// borders, which the window manager may add around a placed window). False before any MoveFrame.
bool MovedByPlayer(const QWidget* window);

// Places a window of the game each time it is shown: where the player last moved it in this run
// (also a window made anew at each opening, remembered under its object name on `card`) while that
// place is still on the screen, else by PlaceWindow clear of the card and of the game's other
// windows shown. The window may be a dialog that its parent would centre over the card.
void KeepPlaced(QWidget* window, QWidget* card, Near near = Near::Beside);

// Keeps a tool window beside the card by PlaceBeside, clear of other windows beside the card.
// Once the player has moved it, it stays where the player put it while that is on the screen. It places the window
// again when the platform gives the window its frame (known only once it is shown), and when the card or one of the
// other windows moves, grows or appears onto it.
class BesideCard : public QObject {
public:
    // `wanted` is the client size the window would like; `apply` gives it `frame` (its frame's
    // place and size, the frame's borders `decoration` included), moving and perhaps resizing it.
    using Apply = std::function<void(const QRect& frame, const QSize& decoration)>;
    BesideCard(QWidget* window, QWidget* card, std::function<QSize()> wanted, Apply apply);

    // Places the window now, clear of `others` and of the card's other windows where they are
    // shown; `others` are watched from now on.
    void Place(const std::vector<QWidget*>& others);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(QWidget* widget);
    void CheckLater();
    void Check();

    QWidget* window_;
    QPointer<QWidget> card_;
    std::function<QSize()> wanted_;
    Apply apply_;
    std::vector<QPointer<QWidget>> others_;
    std::vector<QPointer<QWidget>> watched_;
    QSize decoration_;
    bool checkQueued_ = false;
    // The player has moved the window: it stays where the player put it.
    bool byPlayer_ = false;
    // Placed before the platform knew the window's frame: no event says when the window manager
    // has framed it, so the frame is looked at a few times over the next second.
    QTimer* frameWatch_;
    int frameLooks_ = 0;
};

}  // namespace velkaro
