#pragma once
// How the main window fits its screen at a zoom step: the frame it would have for the rule set in
// force, the step the card is drawn at for the step chosen, and what the zoom items say about it.

#include <QStringList>

#include "config/zoom.h"
#include "game/game_state.h"
#include "window/main_menu.h"

class QMainWindow;

namespace velkaro {

class BelowCard;

class CardFit {
public:
    // `sumCaptions` are those the card's font fits (CardPanel::SumCaptions).
    CardFit(const QMainWindow& window, const GameState& state, const QStringList& sumCaptions,
            const BelowCard& belowCard)
        : window_(window), state_(state), sumCaptions_(sumCaptions), belowCard_(belowCard) {}

    // `chosen`, or the largest smaller step at which the window fits its screen (FittingZoom).
    int Fitting(int chosen) const;
    bool Fits(int step) const;
    // Zoom In (and why not), Zoom Out and Actual Size, with the card shown at `shown` for the
    // step `chosen`.
    void SetItems(int shown, int chosen, MainMenu::State& items) const;
    // The window's frame moved back onto its screen where it reaches beyond it.
    static void KeepOnScreen(QMainWindow& window);

private:
    WindowExtent FrameAt(int step) const;

    const QMainWindow& window_;
    const GameState& state_;
    const QStringList& sumCaptions_;
    const BelowCard& belowCard_;
};

}  // namespace velkaro
