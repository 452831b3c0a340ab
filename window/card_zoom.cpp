/*
 * Turns a chosen zoom step into a card drawn at a step that fits the screen. A choice goes into
 * the settings, then through applyLayout, which comes back to LayOut; there the step is fitted,
 * the card scaled if the step changed, and the rows placed. Neighbouring windows and listeners
 * hear of it last. The chosen and the shown step may differ, so each comparison has to use the
 * right one.
 */
#include "window/card_zoom.h"

#include <QMainWindow>
#include <QScreen>
#include <QWindow>

#include "dialogs/players_window.h"
#include "window/card_font.h"
#include "window/card_panel.h"
#include "window/coach_window.h"
#include "window/main_menu.h"
#include "window/tool_windows.h"

namespace velkaro {

// fit_ is built from window_, as the parameter has been moved from by then; window_ must therefore
// stay declared before fit_.
CardZoom::CardZoom(Window window)
    : QObject(&window.window),
      window_(std::move(window)),
      fit_(window_.window, window_.state, window_.sumCaptions, window_.belowCard) {}

void CardZoom::ZoomIn() {
    const int larger = ZoomInFrom(step_);
    if (larger != step_ && fit_.Fits(larger)) {
        Choose(larger);
    } else {
        UpdateItems();  // by its key, before the menu has shown why not
    }
}

// From the step shown, which may be below the one chosen when the card does not fit the screen.
void CardZoom::ZoomOut() { Choose(ZoomOutFrom(step_)); }

void CardZoom::ActualSize() { Choose(kActualSize); }

void CardZoom::Choose(int step) {
    // Compared with the chosen step, not the one shown: with 150 chosen but 100 shown, ActualSize
    // still stores 100, though the card is not rescaled.
    if (step == window_.settings.Zoom) return;
    window_.settings.Zoom = step;
    window_.applyLayout();
    // A failed write is only reported; the new zoom stays in force for this run.
    try {
        window_.config.StoreZoom(step);
    } catch (const ConfigWriteError& error) {
        window_.reportWriteError(error);
    }
}

void CardZoom::LayOut(const std::function<void()>& layOut) {
    const int step = fit_.Fitting(window_.settings.Zoom);
    const bool rescaled = step != step_;
    // Scaling comes before layOut because CardPanel::Layout places the rows at the zoom of the
    // last Scale. Followed comes after it, when the window has its new size.
    if (rescaled) {
        step_ = step;
        ScaleCard();
    }
    layOut();
    if (rescaled) Followed();
    // Before the first frame the platform's frame is not known; the items are set after it.
    if (window_.window.isVisible() && shown_) UpdateItems();
}

void CardZoom::FirstShown() {
    shown_ = true;
    if (window_.settings.Zoom != kActualSize) QMetaObject::invokeMethod(this, &CardZoom::Refit, Qt::QueuedConnection);
    // Each call adds a connection, so this is to run once per window.
    if (QWindow* handle = window_.window.windowHandle(); handle != nullptr)
        connect(handle, &QWindow::screenChanged, this, &CardZoom::Refit);
}

void CardZoom::Refit() {
    if (fit_.Fitting(window_.settings.Zoom) != step_) {
        window_.applyLayout();
    } else {
        // The step stands, but another screen may have room for a larger one, which the menu items
        // must show.
        UpdateItems();
    }
}

void CardZoom::ScaleCard() {
    window_.window.setFont(CardFont(window_.sumCaptions, step_));
    // The dice need pixels for both the screen and the zoom: a ratio of 2 at step 150 gives 2 *
    // 1.5 = 3.
    window_.panel->Scale(step_, window_.window.devicePixelRatioF() * Factor());
}

void CardZoom::Followed() {
    QMainWindow& window = window_.window;
    // The window is moved first, so that the frame geometry handed on below is its final one.
    if (window.isVisible()) CardFit::KeepOnScreen(window);
    if (window_.players != nullptr) window_.players->SetZoom(step_, window.frameGeometry());
    if (CoachWindow* coach = window_.tools->Coach(); coach != nullptr) {
        coach->SetZoom(step_, window.font());
        if (coach->isVisible()) window_.tools->PlaceCoach();
    }
    emit Changed(Factor());
}

void CardZoom::UpdateItems() {
    MainMenu::State items = window_.menu->Shown();
    fit_.SetItems(step_, window_.settings.Zoom, items);
    window_.menu->Refresh(items);
}

}  // namespace velkaro
