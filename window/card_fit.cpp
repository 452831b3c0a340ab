#include "window/card_fit.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>
#include <limits>

#include "window/card_font.h"
#include "window/card_layout.h"
#include "window/card_note.h"

namespace velkaro {

namespace {

// The part of the window's screen that windows may take.
WindowExtent AvailableExtent(const QWidget* window) {
    const QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    const QRect area = screen->availableGeometry();
    return {area.width(), area.height()};
}

}  // namespace

int CardFit::Fitting(int chosen) const {
    return FittingZoom(chosen, AvailableExtent(&window_), [this](int step) { return FrameAt(step); });
}

bool CardFit::Fits(int step) const {
    return FittingZoom(step, AvailableExtent(&window_), [this](int at) { return FrameAt(at); }) == step;
}

// The frame the window would have at `step` for the rule set in force. The card and the menu bar's
// font grow with the zoom; the menu bar's padding and the platform's frame do not.
WindowExtent CardFit::FrameAt(int step) const {
    const DiceArea& area = LayoutOf(state_.ActiveRules).dice;
    const int menu = window_.menuBar()->sizeHint().height() - QFontMetrics(window_.font()).height() +
                     QFontMetrics(CardFont(sumCaptions_, step)).height();
    int frameWidth = window_.frameGeometry().width() - window_.geometry().width();
    int frameHeight = window_.frameGeometry().height() - window_.geometry().height();
    if (!window_.isVisible()) {
        // Not yet known: a title bar as the style draws one.
        frameWidth = 0;
        frameHeight = window_.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window_);
    }
    const int status = belowCard_.Shown() ? window_.statusBar()->sizeHint().height() : 0;
    return {ScaledLength(area.clientWidth, step) + frameWidth,
            ScaledLength(area.clientHeight, step) + menu + status + frameHeight};
}

void CardFit::SetItems(int shown, int chosen, MainMenu::State& items) const {
    const int larger = ZoomInFrom(shown);
    const bool fits = larger == shown || Fits(larger);
    items.zoomIn = larger != shown && fits;
    items.zoomInTip.clear();
    // The items' texts are the main window's.
    if (chosen > shown) {
        items.zoomInTip = QCoreApplication::translate("velkaro::TForm1",
                                                      "The card is shown at %1%: at %2% it would not fit the screen.")
                              .arg(shown)
                              .arg(chosen);
    } else if (!fits) {
        items.zoomInTip =
            QCoreApplication::translate("velkaro::TForm1", "At %1% the card would not fit the screen.").arg(larger);
    }
    items.zoomOut = shown > kActualSize;
    items.actualSize = chosen > kActualSize;
}

void CardFit::KeepOnScreen(QMainWindow& window) {
    if (const QScreen* screen = window.screen(); screen != nullptr) {
        const QRect area = screen->availableGeometry();
        const QRect frame = window.frameGeometry();
        QPoint corner = frame.topLeft();
        corner.setX(std::max(area.left(), std::min(corner.x(), area.right() + 1 - frame.width())));
        corner.setY(std::max(area.top(), std::min(corner.y(), area.bottom() + 1 - frame.height())));
        if (corner != frame.topLeft()) window.move(corner);
    }
}

}  // namespace velkaro
