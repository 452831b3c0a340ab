/*
 * Finds places on the screen for the game's windows, off the card and off one another where there
 * is room. PlaceWindow does the geometry on plain rectangles; the other functions gather the
 * screen area and the frames of the shown windows for it. MoveFrame notes on a window where it was
 * put, and MovedByPlayer later compares that with where it stands, so that a place the player
 * chose is respected. Placer acts when its window is shown or hidden, while BesideCard also
 * follows moves and resizes and places its window again when needed.
 */
#include "dialogs/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace velkaro {

void CentreOnScreen(QWidget* window) {
    const QRect available = AvailableArea(window);
    if (available.isEmpty()) return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(available.center());
    window->move(frame.topLeft());
}

namespace {

constexpr int kGap = 8;

// The area `a` and `b` have in common.
qint64 Overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64{common.width()} * common.height();
}

// `frame` moved as little as it takes to lie inside `available` (its top-left corner inside
// where the frame is larger).
QRect Inside(QRect frame, const QRect& available) {
    // The left and top edges are set last and so win: a frame 1200 wide on a screen 1000 wide
    // starts at the screen's left edge and runs off at the right.
    frame.moveLeft(std::min(frame.left(), available.right() + 1 - frame.width()));
    frame.moveLeft(std::max(frame.left(), available.left()));
    frame.moveTop(std::min(frame.top(), available.bottom() + 1 - frame.height()));
    frame.moveTop(std::max(frame.top(), available.top()));
    return frame;
}

}  // namespace

// Lists candidate places in order of preference and returns the first that is on the screen, off
// the card and clear of `taken`. Failing that, it returns the one off the card that covers least
// of the other windows, and as a last resort the one that covers least of the card once moved onto
// the screen. The result is never larger than `available`.
QRect PlaceWindow(const QRect& available, const QRect& card, std::span<const QRect> taken, QSize size, Fit fit,
                  Near near, std::optional<QPoint> last) {
    size = size.boundedTo(available.size());
    std::vector<QRect> others;
    for (const QRect& other : taken)
        if (other.isValid()) others.push_back(other);
    // QRect::right() is the last column inside, so the difference is the width left over. On a
    // screen spanning 0..999 with the card at 100..599 there are 392 pixels to the right and 92 to
    // the left, and Fit::Shrink narrows a window 500 wide to 392.
    const int roomRight = available.right() - (card.right() + kGap);
    const int roomLeft = card.left() - kGap - available.left();
    if (fit == Fit::Shrink && size.width() > roomRight && size.width() > roomLeft)
        size.setWidth(std::max({roomRight, roomLeft, 1}));

    std::vector<QRect> tried;
    const auto vertically = [&](QRect frame) {
        frame.moveBottom(std::min(frame.bottom(), available.bottom()));
        frame.moveTop(std::max(frame.top(), available.top()));
        return frame;
    };
    const auto horizontally = [&](QRect frame) {
        frame.moveRight(std::min(frame.right(), available.right()));
        frame.moveLeft(std::max(frame.left(), available.left()));
        return frame;
    };
    const auto beside = [&] {
        std::vector<int> tops{card.top()};
        // Besides the card's own top, the window may start just below another window, so that
        // several stack up beside the card.
        for (const QRect& other : others) tops.push_back(other.bottom() + 1 + kGap);
        for (int left : {card.right() + 1 + kGap, card.left() - kGap - size.width()})
            for (int top : tops) tried.push_back(vertically(QRect(QPoint(left, top), size)));
    };
    const auto belowAndAbove = [&] {
        const int left = card.center().x() - size.width() / 2;
        tried.push_back(horizontally(QRect(QPoint(left, card.bottom() + 1 + kGap), size)));
        tried.push_back(horizontally(QRect(QPoint(left, card.top() - kGap - size.height()), size)));
    };
    // The last place, when there is one, is the first candidate, so a window whose place is still
    // clear does not jump when it is placed again.
    const std::size_t lastAt = tried.size();
    if (last) tried.emplace_back(*last, size);
    if (near == Near::Below) belowAndAbove();
    beside();
    if (near == Near::Beside) belowAndAbove();
    for (const QRect& other : others) {
        tried.push_back(vertically(QRect(QPoint(other.right() + 1 + kGap, other.top()), size)));
        tried.push_back(vertically(QRect(QPoint(other.left() - kGap - size.width(), other.top()), size)));
    }

    const auto covered = [&](const QRect& frame) {
        qint64 area = 0;
        for (const QRect& other : others) area += Overlap(frame, other);
        return area;
    };
    std::optional<QRect> offCard;
    qint64 least = 0;
    for (std::size_t i = 0; i < tried.size(); ++i) {
        const QRect& frame = tried[i];
        if (!available.contains(frame) || frame.intersects(card)) continue;
        const qint64 area = covered(frame);
        if (area == 0) return frame;
        if (last && i == lastAt) continue;  // the last place only where it is clear
        // Strictly less, so that among equals the preferred candidate stays.
        if (!offCard || area < least) {
            offCard = frame;
            least = area;
        }
    }
    if (offCard) return *offCard;
    // No room off the card: inside the screen where the least of the card is covered, on the
    // side with more room.
    std::optional<QRect> best;
    qint64 bestCard = 0;
    qint64 bestOthers = 0;
    for (std::size_t i = 0; i < tried.size(); ++i) {
        if (last && i == lastAt) continue;
        const QRect frame = Inside(tried[i], available);
        const qint64 onCard = Overlap(frame, card);
        const qint64 onOthers = covered(frame);
        if (!best || onCard < bestCard || (onCard == bestCard && onOthers < bestOthers)) {
            best = frame;
            bestCard = onCard;
            bestOthers = onOthers;
        }
    }
    return best ? *best : Inside(QRect(card.topLeft(), size), available);
}

QRect PlaceBeside(QSize size, const QRect& keepClear, const QRect& available, std::span<const QRect> avoid) {
    return PlaceWindow(available, keepClear, avoid, size, Fit::Shrink);
}

std::vector<QRect> GameWindowsShown(const QWidget* card, const QWidget* except) {
    std::vector<QRect> frames;
    if (card == nullptr) return frames;
    for (const QWidget* child : card->findChildren<QWidget*>()) {
        // A menu or a list that drops down is gone again before the window it covers is used.
        const Qt::WindowType type = child->windowType();
        if (child == except || !child->isWindow() || !child->isVisible() || type == Qt::Popup || type == Qt::ToolTip)
            continue;
        frames.push_back(child->frameGeometry());
    }
    return frames;
}

QRect AvailableArea(const QWidget* window) {
    // A window of the game goes on the main window's screen, which its own may not know yet.
    while (window != nullptr && window->parentWidget() != nullptr) window = window->parentWidget();
    const QScreen* screen =
        window != nullptr && window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

namespace {

// Names the dynamic property with the frame corner MoveFrame last asked for; a window without it
// has not been placed by MoveFrame, or was put back where the player had it.
constexpr char kPlacedAt[] = "velkaroPlacedAt";

// Where the player left a window made anew at each opening, kept on the card for the run.
QByteArray RememberedKey(const QWidget* window) { return "velkaroPlace_" + window->objectName().toUtf8(); }

// Places its window at each Show, and at Hide stores the frame on the card if the player chose the
// place. It is a child of the window and is deleted with it; the card may go earlier, which is why
// it is held by a QPointer and tested before use.
class Placer : public QObject {
public:
    Placer(QWidget* window, QWidget* card, Near near) : QObject(window), window_(window), card_(card), near_(near) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::Show) {
            Place();
        } else if (event->type() == QEvent::Hide && card_ != nullptr && (restored_ || MovedByPlayer(window_))) {
            card_->setProperty(RememberedKey(window_).constData(), window_->frameGeometry());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Place() {
        if (card_ == nullptr) return;
        const QRect available = AvailableArea(card_);
        const QVariant remembered = card_->property(RememberedKey(window_).constData());
        if (remembered.isValid()) {
            const QRect frame(remembered.toRect().topLeft(), window_->frameGeometry().size());
            if (available.contains(frame)) {
                window_->move(frame.topLeft());
                // An invalid QVariant removes the property, so MovedByPlayer answers false from
                // here on; restored_ is what gets the place stored again at the next Hide.
                window_->setProperty(kPlacedAt, QVariant());
                restored_ = true;
                return;
            }
        }
        restored_ = false;
        const QRect frame = PlaceWindow(available, card_->frameGeometry(), GameWindowsShown(card_, window_),
                                        window_->frameGeometry().size(), Fit::Move, near_, LastPlace(window_));
        MoveFrame(window_, frame.topLeft());
    }

    QWidget* window_;
    QPointer<QWidget> card_;
    Near near_;
    // Shown where the player had left it: wherever it is at its hiding is the player's place.
    bool restored_ = false;
};

}  // namespace

std::optional<QPoint> LastPlace(const QWidget* window) {
    const QVariant placed = window->property(kPlacedAt);
    return placed.isValid() ? std::optional(placed.toPoint()) : std::nullopt;
}

void MoveFrame(QWidget* window, QPoint topLeft) {
    window->setProperty(kPlacedAt, topLeft);
    window->move(topLeft);
}

// The window system may put the window's corner rather than the frame's at the point asked for, so
// a shift of up to the borders' total width or height is not taken for the player's. With borders
// of 2 by 30 pixels, a shift of (2, 30) is ignored and one of (3, 0) counts.
bool MovedByPlayer(const QWidget* window) {
    const QVariant placed = window->property(kPlacedAt);
    if (!placed.isValid()) return false;
    const QPoint shift = window->frameGeometry().topLeft() - placed.toPoint();
    const QSize borders = window->frameGeometry().size() - window->size();
    return std::abs(shift.x()) > borders.width() || std::abs(shift.y()) > borders.height();
}

void KeepPlaced(QWidget* window, QWidget* card, Near near) { new Placer(window, card, near); }

BesideCard::BesideCard(QWidget* window, QWidget* card, std::function<QSize()> wanted, Apply apply)
    : QObject(window), window_(window), card_(card), wanted_(std::move(wanted)), apply_(std::move(apply)) {
    Watch(window);
    Watch(card);
    frameWatch_ = new QTimer(this);
    frameWatch_->setInterval(50);
    // The borders may be added some time after the window is shown, so their size is looked for
    // every 50 ms, at most 20 times (about a second), and a check is queued once they are there.
    connect(frameWatch_, &QTimer::timeout, this, [this] {
        const bool framed = window_->frameGeometry().size() != window_->size();
        if (framed || ++frameLooks_ >= 20) frameWatch_->stop();
        if (framed) CheckLater();
    });
}

// Place passes the same windows here again and again; the known ones are skipped, so the list does
// not grow with each call.
void BesideCard::Watch(QWidget* widget) {
    if (widget == nullptr) return;
    for (const QPointer<QWidget>& known : watched_)
        if (known == widget) return;
    widget->installEventFilter(this);
    watched_.emplace_back(widget);
}

// Replaces the list of named windows, works out the outer frame and hands it to `apply_` with the
// size of the borders. Once the player has moved the window, only its size and the screen's edges
// count, and it may cover the card.
void BesideCard::Place(const std::vector<QWidget*>& others) {
    others_.clear();
    for (QWidget* other : others) {
        if (other == nullptr) continue;
        others_.emplace_back(other);
        Watch(other);
    }
    if (card_ == nullptr) return;
    const QRect available = AvailableArea(card_);
    if (available.isEmpty()) return;
    // The other windows named, and every other window of the game shown.
    std::vector<QRect> avoid = GameWindowsShown(card_, window_);
    // Visible windows whose parent is the card are in the list already.
    for (const QPointer<QWidget>& other : others_)
        if (other != nullptr && other->isVisible() && other->parentWidget() != card_)
            avoid.push_back(other->frameGeometry());
    decoration_ = window_->frameGeometry().size() - window_->size();
    if (decoration_.isEmpty() && window_->isVisible() && !frameWatch_->isActive()) {
        frameLooks_ = 0;
        frameWatch_->start();
    }
    byPlayer_ = byPlayer_ || MovedByPlayer(window_);
    if (byPlayer_) {
        // Where the player put it, at the size it wants, as far onto the screen as it must.
        const QRect frame =
            Inside(QRect(window_->frameGeometry().topLeft(), (wanted_() + decoration_).boundedTo(available.size())),
                   available);
        apply_(frame, decoration_);
        return;
    }
    QSize wanted = wanted_() + decoration_;
    QRect frame =
        PlaceWindow(available, card_->frameGeometry(), avoid, wanted, Fit::Shrink, Near::Beside, LastPlace(window_));
    // `wanted` keeps its full width, so the second call narrows it afresh, and the greater height
    // may lead to another place.
    if (frame.width() < wanted.width()) {
        // Narrowed, it scrolls sideways, and its bar takes room below the rows.
        wanted.rheight() += window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        frame = PlaceWindow(available, card_->frameGeometry(), avoid, wanted, Fit::Shrink, Near::Beside,
                            LastPlace(window_));
    }
    apply_(frame, decoration_);
}

bool BesideCard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            CheckLater();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

// Queued, so that a burst of moves and resizes ends in one Check after the events have been
// handled, and the events that Place itself causes do not call back into it.
void BesideCard::CheckLater() {
    if (checkQueued_) return;
    checkQueued_ = true;
    QMetaObject::invokeMethod(this, &BesideCard::Check, Qt::QueuedConnection);
}

void BesideCard::Check() {
    // Cleared before anything else, so that changes made by Place below can queue a further check.
    checkQueued_ = false;
    if (!window_->isVisible() || card_ == nullptr) return;
    const QRect frame = window_->frameGeometry();
    byPlayer_ = byPlayer_ || MovedByPlayer(window_);
    if (byPlayer_) {
        // A window the player has placed is touched again only when it leaves the screen or its
        // borders change.
        if (!AvailableArea(window_).contains(frame) || frame.size() - window_->size() != decoration_) {
            std::vector<QWidget*> others;
            for (const QPointer<QWidget>& other : others_) others.push_back(other);
            Place(others);
        }
        return;
    }
    bool covers = frame.intersects(card_->frameGeometry());
    for (const QPointer<QWidget>& other : others_)
        covers = covers || (other != nullptr && other->isVisible() && frame.intersects(other->frameGeometry()));
    if (covers || frame.size() - window_->size() != decoration_) {
        // A copy, because Place clears others_ before it reads its argument; windows deleted
        // meanwhile are null in it and are skipped there.
        std::vector<QWidget*> others;
        for (const QPointer<QWidget>& other : others_) others.push_back(other);
        Place(others);
    }
}

}  // namespace velkaro
