#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <functional>
#include <span>
#include <vector>

class QTimer;
class QWidget;

namespace velkaro {

// Moves the top-level `window` so that its frame is centred on the available area of its screen
// (the primary screen when it has none yet).
void CentreOnScreen(QWidget* window);

// Where a window whose frame is `size` stands beside the card, whose frame is `keepClear`, on
// the screen's `available` area: right of the card, else left of it, level with the card's top
// or just below one of `avoid` (other windows beside the card), raised as far as the screen's
// bottom needs. The first such place that covers none of `avoid` is taken, else the first that
// fits. When neither side has room for the whole width, the side with more room takes the frame
// narrowed to that room; a frame taller than `available` is shortened to it. The frame returned
// covers the card only when neither side has room at all.
QRect PlaceBeside(QSize size, const QRect& keepClear, const QRect& available, std::span<const QRect> avoid = {});

// Keeps a tool window beside the card by PlaceBeside, clear of other windows beside the card.
// It places the window again when the platform gives the window its frame (known only once it
// is shown), and when the card or one of the other windows moves, grows or appears onto it.
class BesideCard : public QObject {
public:
    // `wanted` is the client size the window would like; `apply` gives it `frame` (its frame's
    // place and size, the frame's borders `decoration` included), moving and perhaps resizing it.
    using Apply = std::function<void(const QRect& frame, const QSize& decoration)>;
    BesideCard(QWidget* window, QWidget* card, std::function<QSize()> wanted, Apply apply);

    // Places the window now, clear of `others` where they are shown; they are watched from now on.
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
    // Placed before the platform knew the window's frame: no event says when the window manager
    // has framed it, so the frame is looked at a few times over the next second.
    QTimer* frameWatch_;
    int frameLooks_ = 0;
};

}  // namespace velkaro
