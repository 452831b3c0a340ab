#pragma once
// TableViewSwitch: puts the card or the whole table (TableView) in the main window. The table
// view is made at its first use; while it is shown in place of the card (the card panel) the
// players' window and the Score Sheet are closed, and a shown coach is its panel.

#include <functional>

class QMainWindow;

namespace velkaro {

class CardHost;
class CardPanel;
class CellKeys;
class MainMenu;
class TableView;
class ToolWindows;
struct GameState;

class TableViewSwitch {
public:
    // What the switch moves between, each made before the first Show and outliving the switch;
    // the pointers are the window's own members, read at each switch.
    struct Context {
        QMainWindow& window;
        CardHost& host;
        const GameState& state;
        CellKeys* const& cellKeys;
        CardPanel* const& card;
        ToolWindows* const& tools;
        MainMenu* const& menu;
        // The players' window closed, or shown with the players as they stand.
        std::function<void()> closePlayers;
        std::function<void()> showPlayers;
    };
    explicit TableViewSwitch(Context context) : c_(std::move(context)) {}

    // The whole table (true) or the card (false) in the window; nothing when it is there already.
    void Show(bool table);
    bool Shown() const;
    // The table view; null until it is first shown.
    TableView* const& View() const { return view_; }

private:
    Context c_;
    TableView* view_ = nullptr;
};

}  // namespace velkaro
