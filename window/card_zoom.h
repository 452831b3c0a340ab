#pragma once
// CardZoom: the zoom of the main window's card. It keeps the step the player chose
// (WindowSettings::Zoom, which it alone changes, and stores at once) and the step the card is
// drawn at: the chosen one, or the largest smaller step at which the window fits its screen
// (CardFit). It draws the card's fonts and sizes at that step, lets the windows beside the card
// follow, and says in the menu's zoom items what a step larger or smaller would do.

#include <QObject>
#include <QStringList>
#include <functional>

#include "config/configuration.h"
#include "config/window_settings.h"
#include "config/zoom.h"
#include "game/game_state.h"
#include "window/card_fit.h"

class QMainWindow;

namespace velkaro {

class BelowCard;
class CardPanel;
class MainMenu;
class TPlayers;
class ToolWindows;

class CardZoom : public QObject {
    Q_OBJECT
public:
    // What the zoom follows. The pointers are the main window's, null until it makes them; none is
    // read before the window's start-up has made the card panel and the menu.
    struct Window {
        QMainWindow& window;     // the zoom's parent, drawn with the card's font at the step shown
        const GameState& state;  // the rule set in force, whose card the window must fit
        WindowSettings& settings;
        Configuration& config;
        const QStringList& sumCaptions;  // CardPanel::SumCaptions, which the card's font fits
        const BelowCard& belowCard;      // what stands below the card takes room on the screen
        CardPanel* const& panel;
        MainMenu* const& menu;
        TPlayers* const& players;
        ToolWindows* const& tools;  // the coach's window
        // The main window's ApplyLayout, which lays the card out through LayOut.
        std::function<void()> applyLayout;
        std::function<void(const ConfigWriteError&)> reportWriteError;
    };
    explicit CardZoom(Window window);

    // The step the card is drawn at, in percent; the card's own size until the first LayOut.
    const int& Step() const { return step_; }
    // The same as a factor: 1 at the card's own size, up to 2.
    double Factor() const { return step_ / 100.0; }

    // The zoom items: one step larger than the card is drawn now (when the window fits its screen
    // there; otherwise only the items are set, which then say why not), one step smaller, or its
    // own size. Each choice is stored at once; a step already chosen changes nothing.
    void ZoomIn();
    void ZoomOut();
    void ActualSize();
    // The zoom items' state, for the step shown and the one chosen (as the menu opens).
    void UpdateItems();

    // The card laid out by `layOut` at the step that fits now: the card's fonts and sizes drawn at
    // that step first when it is another, and the windows beside the card following it after.
    void LayOut(const std::function<void()>& layOut);
    // The window's first frame has been shown, and the platform's frame around it is known: a
    // chosen zoom is fitted again once the event in hand is done (the card's own size always
    // fits), and again whenever the window moves to another screen.
    void FirstShown();

signals:
    // The card is now drawn at `factor` (Factor).
    void Changed(double factor);

private:
    void Choose(int step);
    void Refit();
    // Sizes, fonts and the places that do not depend on the rule set, at the step shown; the
    // card's layout places the rest.
    void ScaleCard();
    // The windows beside the card follow a new step, and the card stays on its screen.
    void Followed();

    Window window_;
    CardFit fit_;
    int step_ = kActualSize;
    bool shown_ = false;  // since FirstShown
};

}  // namespace velkaro
