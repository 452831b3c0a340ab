#include "dialogs/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <vector>

namespace velkaro {

void CentreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

QRect PlaceBeside(QSize size, const QRect& keepClear, const QRect& available, std::span<const QRect> avoid) {
    constexpr int kGap = 8;
    size.setHeight(std::min(size.height(), available.height()));
    const int roomRight = available.right() - (keepClear.right() + kGap);
    const int roomLeft = keepClear.left() - kGap - available.left();
    if (size.width() > roomRight && size.width() > roomLeft) size.setWidth(std::max({roomRight, roomLeft, 1}));
    const auto lefts = {keepClear.right() + 1 + kGap, keepClear.left() - kGap - size.width()};
    std::vector<int> tops{keepClear.top()};
    for (const QRect& other : avoid)
        if (other.isValid()) tops.push_back(other.bottom() + 1 + kGap);

    std::optional<QRect> fitting;
    for (int left : lefts) {
        for (int top : tops) {
            QRect frame(QPoint(left, top), size);
            frame.moveBottom(std::min(frame.bottom(), available.bottom()));
            frame.moveTop(std::max(frame.top(), available.top()));
            if (!available.contains(frame) || frame.intersects(keepClear)) continue;
            const bool coversOther = std::any_of(avoid.begin(), avoid.end(), [&](const QRect& other) {
                return other.isValid() && frame.intersects(other);
            });
            if (!coversOther) return frame;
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

}  // namespace velkaro
