/*
 * Centres windows and keeps a companion window beside the card without covering it. PlaceBeside is
 * the pure geometry; BesideCard feeds it the live frames and hands the result to apply_. Move,
 * resize and show events of the watched widgets queue a Check, which calls Place again when the
 * window covers something or its decoration has changed. The constructor only sets up the
 * watching, and the other windows become known through Place.
 */
#include "dialogs/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <vector>

namespace velkaro {

void CentreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect frame = window->frameGeometry();
    // The frame is centred, not the contents, so that the title bar counts as well.
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

// Tries the right side of keepClear and then the left, on each side first level with its top and
// then below each valid rectangle in `avoid`. The first frame that covers nothing wins.
QRect PlaceBeside(QSize size, const QRect& keepClear, const QRect& available, std::span<const QRect> avoid) {
    constexpr int kGap = 8;
    size.setHeight(std::min(size.height(), available.height()));
    // With available.right() at 1919 and keepClear.right() at 1499 the room is 412 pixels: 1508 to
    // 1919, both included.
    const int roomRight = available.right() - (keepClear.right() + kGap);
    const int roomLeft = keepClear.left() - kGap - available.left();
    // Narrowed only when neither side can take the full width, and then to the roomier side, but
    // to no less than 1.
    if (size.width() > roomRight && size.width() > roomLeft) size.setWidth(std::max({roomRight, roomLeft, 1}));
    const auto lefts = {keepClear.right() + 1 + kGap, keepClear.left() - kGap - size.width()};
    std::vector<int> tops{keepClear.top()};
    for (const QRect& other : avoid)
        if (other.isValid()) tops.push_back(other.bottom() + 1 + kGap);

    std::optional<QRect> fitting;
    for (int left : lefts) {
        for (int top : tops) {
            QRect frame(QPoint(left, top), size);
            // Bottom first, top last: the frame is pushed up from the lower edge, and the upper
            // edge has the final say.
            frame.moveBottom(std::min(frame.bottom(), available.bottom()));
            frame.moveTop(std::max(frame.top(), available.top()));
            if (!available.contains(frame) || frame.intersects(keepClear)) continue;
            const bool coversOther = std::any_of(avoid.begin(), avoid.end(), [&](const QRect& other) {
                return other.isValid() && frame.intersects(other);
            });
            if (!coversOther) return frame;
            // Clear of the card but over another window: kept as second best, used only when no
            // candidate is clear of both.
            if (!fitting) fitting = frame;
        }
    }
    if (fitting) return *fitting;
    // No room on either side: against the screen's right edge.
    QRect frame(QPoint(available.right() + 1 - size.width(), keepClear.top()), size);
    frame.moveBottom(std::min(frame.bottom(), available.bottom()));
    frame.moveTop(std::max(frame.top(), available.top()));
    return frame;
}

// As a child of the window, this object is deleted along with it.
BesideCard::BesideCard(QWidget* window, QWidget* card, std::function<QSize()> wanted, Apply apply)
    : QObject(window), window_(window), card_(card), wanted_(std::move(wanted)), apply_(std::move(apply)) {
    Watch(window);
    Watch(card);
    frameWatch_ = new QTimer(this);
    frameWatch_->setInterval(50);
    // A window system may add the frame some time after the window is shown. The timer looks for
    // it up to 20 times at 50 ms, about one second, and a frame that turns up leads to a new
    // check.
    connect(frameWatch_, &QTimer::timeout, this, [this] {
        const bool framed = window_->frameGeometry().size() != window_->size();
        if (framed || ++frameLooks_ >= 20) frameWatch_->stop();
        if (framed) CheckLater();
    });
}

// Each widget is listed once. One that later drops out of others_ stays watched, but its events
// only lead to a Check, which no longer looks at it.
void BesideCard::Watch(QWidget* widget) {
    if (widget == nullptr) return;
    for (const QPointer<QWidget>& known : watched_)
        if (known == widget) return;
    widget->installEventFilter(this);
    watched_.emplace_back(widget);
}

void BesideCard::Place(const std::vector<QWidget*>& others) {
    others_.clear();
    for (QWidget* other : others) {
        if (other == nullptr) continue;
        others_.emplace_back(other);
        Watch(other);
    }
    const QScreen* screen = window_->screen() != nullptr ? window_->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr || card_ == nullptr) return;
    std::vector<QRect> avoid;
    for (const QPointer<QWidget>& other : others_)
        if (other != nullptr && other->isVisible()) avoid.push_back(other->frameGeometry());
    // What the frame adds around the contents; Check compares against this value to notice a frame
    // that came or changed later.
    decoration_ = window_->frameGeometry().size() - window_->size();
    if (decoration_.isEmpty() && window_->isVisible() && !frameWatch_->isActive()) {
        frameLooks_ = 0;
        frameWatch_->start();
    }
    // wanted_ gives a size without decoration, so it is added here: the rectangle passed on is the
    // outer frame.
    apply_(PlaceBeside(wanted_() + decoration_, card_->frameGeometry(), screen->availableGeometry(), avoid),
           decoration_);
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

// A burst of events leads to a single check, and queueing it lets the current move or resize
// finish first.
void BesideCard::CheckLater() {
    if (checkQueued_) return;
    checkQueued_ = true;
    QMetaObject::invokeMethod(this, &BesideCard::Check, Qt::QueuedConnection);
}

void BesideCard::Check() {
    // Cleared before anything else, so that events caused by placing the window can queue the next
    // check.
    checkQueued_ = false;
    if (!window_->isVisible() || card_ == nullptr) return;
    const QRect frame = window_->frameGeometry();
    bool covers = frame.intersects(card_->frameGeometry());
    for (const QPointer<QWidget>& other : others_)
        covers = covers || (other != nullptr && other->isVisible() && frame.intersects(other->frameGeometry()));
    if (covers || frame.size() - window_->size() != decoration_) {
        // Place clears others_, so it gets a list of its own; widgets deleted meanwhile are null
        // in it and are skipped there.
        std::vector<QWidget*> others;
        for (const QPointer<QWidget>& other : others_) others.push_back(other);
        Place(others);
    }
}

}  // namespace velkaro
