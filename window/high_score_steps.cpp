#include "window/high_score_steps.h"

#include <QCoreApplication>
#include <vector>

#include "config/configuration.h"
#include "dialogs/messages.h"
#include "dialogs/players_set.h"
#include "dialogs/yat_highscore.h"
#include "dialogs/yat_inmat.h"
#include "game/game_session.h"
#include "window/online_game.h"

namespace velkaro {

HighScoreSteps::HighScoreSteps(Context context) : c_(std::move(context)) {}

bool HighScoreSteps::Own() const {
    const OnlineGame* table = c_.tableGame();
    return table == nullptr || table->LocalPerson(entrySeat_ != 0 ? entrySeat_ : c_.state.CurrentPlayer);
}

void HighScoreSteps::TableEntries() {
    if (c_.tableGame() == nullptr || !c_.state.GameOver) return;
    std::vector<int> own;
    for (int p = 1; p <= c_.state.PlayerCount; ++p)
        if (c_.tableGame()->LocalPerson(p)) own.push_back(p);
    for (std::size_t i = 0; i < own.size() && c_.tableGame() != nullptr; ++i) {
        entrySeat_ = own[i];
        c_.session.HighScoreEntry(own[i], i + 1 == own.size());
    }
    entrySeat_ = 0;
}

THighscore& HighScoreSteps::Dialog() {
    if (highscore_ == nullptr) {
        highscore_ = new THighscore(
            c_.state, [this] { c_.config.SaveHighScores(c_.state); },
            [this] {
                c_.session.ClearHighScores();
                c_.config.TableCleared(c_.state.ActiveRules);
            },
            c_.parent);
    }
    return *highscore_;
}

std::optional<std::string> HighScoreSteps::AskName(const std::optional<std::string>& prefill) {
    // At a table each machine enters only its own persons.
    if (!Own()) return std::nullopt;
    if (nameInput_ == nullptr) nameInput_ = new TNamnInput(c_.parent);
    // Among several players a seat without a name is "Player N" in every window, and the entry
    // offers it so: the box's last text may be another player's name. A lone player's box keeps
    // the name typed at the previous entry.
    std::optional<std::string> offered = prefill;
    const int p = entrySeat_ != 0 ? entrySeat_ : c_.state.CurrentPlayer;
    if (!offered && c_.state.PlayerCount > 1 && c_.state.PlayerName[p].empty())
        offered = TPlayerSettings::SeatName(c_.state, p).toStdString();
    return nameInput_->Ask(offered);
}

// A new entry is stored at once: an earlier player's entry would otherwise live in memory only
// until the high-score dialog is next shown, and be lost if the program ended before that.
void HighScoreSteps::Inserted() {
    try {
        c_.config.SaveHighScores(c_.state);
    } catch (const ConfigWriteError& error) {
        c_.reportWriteError(error);
    }
}

void HighScoreSteps::ShowTable() { Dialog().exec(); }

void HighScoreSteps::ShowDialog() {
    if (Own()) Dialog().exec();
}

void HighScoreSteps::ShowNone() {
    if (Own())
        ShowMessage(c_.parent,
                    QCoreApplication::translate("velkaro::TForm1", "Sorry, no high score... Better luck next time!"));
}

}  // namespace velkaro
