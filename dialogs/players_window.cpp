#include "dialogs/players_window.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <algorithm>

#include "config/zoom.h"
#include "dialogs/placement.h"
#include "dialogs/players_set.h"
#include "game/checked_array.h"

namespace velkaro {
namespace {

constexpr int kRowTops[kMaxPlayers] = {16, 34, 51, 69, 86, 104};
constexpr int kRowHeight = 18;
constexpr int kWidth = 236;
constexpr int kNameLeft = 8;
constexpr int kScoreRight = 219;  // right edge of the right-aligned totals
constexpr int kScoreWidth = 44;
// Below the box the window ends as far from it as the box stands from the window's left edge.
constexpr int kBottomMargin = 5;

void SetBold(QLabel* label, bool bold) {
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

// Centred on the screen, unless that would cover the main window's card (`keepClear`) or another
// of the game's windows: then where PlaceWindow finds room. The main window is centred too, so a
// centred players' window would stand in the middle of the card, over the cells the player is
// about to click, and it cannot be moved out of the way by hand. Once the player has moved it
// anyway, it stays there while that is on the screen.
void Place(QWidget* window, const QRect& keepClear) {
    const QRect available = AvailableArea(window);
    if (available.isEmpty()) return;
    if (MovedByPlayer(window) && available.contains(window->frameGeometry())) return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(available.center());
    const std::vector<QRect> taken = GameWindowsShown(window->parentWidget(), window);
    const bool covers =
        std::any_of(taken.begin(), taken.end(), [&](const QRect& other) { return frame.intersects(other); });
    if ((keepClear.isValid() && frame.intersects(keepClear)) || covers)
        frame = PlaceWindow(available, keepClear, taken, frame.size(), Fit::Move, Near::Beside, LastPlace(window));
    MoveFrame(window, frame.topLeft());
}

}  // namespace

TPlayers::TPlayers(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Players"));
    setWindowTitle(tr("Players Score"));

    PlayersBox = new QGroupBox(tr("Player scores"), this);
    PlayersBox->setObjectName(QStringLiteral("PlayersBox"));

    QLabel** names[kMaxPlayers] = {&Namn1, &Namn2, &Namn3, &Namn4, &Namn5, &Namn6};
    QLabel** scores[kMaxPlayers] = {&Score1, &Score2, &Score3, &Score4, &Score5, &Score6};
    for (int i = 0; i < kMaxPlayers; ++i) {
        const QString number = QString::number(i + 1);
        auto* name = new QLabel(PlayersBox);
        name->setObjectName(QStringLiteral("Namn") + number);
        name->setTextFormat(Qt::PlainText);  // a name is never markup
        auto* score = new QLabel(QStringLiteral("0"), PlayersBox);
        score->setObjectName(QStringLiteral("Score") + number);
        score->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        name->setVisible(i == 0);
        score->setVisible(i == 0);
        *names[i] = names_[i] = name;
        *scores[i] = scores_[i] = score;
    }
    SetBold(Namn1, true);
    Arrange();
}

int TPlayers::Z(int length) const { return ScaledLength(length, zoom_); }

void TPlayers::Arrange() {
    PlayersBox->setGeometry(Z(5), 0, Z(225), Z(kRowHeight * rows_ + 21));
    // The rows are placed for a box whose frame line runs through its title. Where the style draws
    // the title above the line, the first row would touch the line: move the rows below it.
    // The last row still ends inside the box, whose height leaves three pixels below it.
    const int shift = std::clamp(PlayersBox->contentsRect().top() - Z(kRowTops[0]), 0, Z(3));
    const int scoreLeft = kScoreRight - kScoreWidth;
    for (int i = 0; i < kMaxPlayers; ++i) {
        names_[i]->setGeometry(Z(kNameLeft), Z(kRowTops[i]) + shift, Z(scoreLeft - 4 - kNameLeft), Z(kRowHeight - 1));
        scores_[i]->setGeometry(Z(scoreLeft), Z(kRowTops[i]) + shift, Z(kScoreWidth), Z(kRowHeight - 1));
    }
    // The box sits at the top. The designed 18 × n + 51 is the height of the whole window, title
    // bar and borders included; the client area ends a small margin below the box.
    setFixedSize(Z(kWidth), PlayersBox->y() + PlayersBox->height() + Z(kBottomMargin));
}

void TPlayers::SetZoom(int percent, const QRect& keepClear) {
    if (percent == zoom_) return;
    zoom_ = percent;
    // A window does not take the main window's font: the application's, at the zoom.
    QFont font = QApplication::font(this);
    if (font.pixelSize() > 0) {
        font.setPixelSize(Z(font.pixelSize()));
    } else {
        font.setPointSizeF(font.pointSizeF() * percent / 100.0);
    }
    setFont(font);
    // The bold name has a font of its own, which takes the new size with its look.
    for (QLabel* name : names_) {
        QFont own = font;
        own.setBold(name->font().bold());
        name->setFont(own);
    }
    Arrange();
    if (isVisible()) Place(this, keepClear);
}

void TPlayers::PlaceAgain(const QRect& keepClear) {
    if (!isVisible() || MovedByPlayer(this)) return;
    const QRect frame = frameGeometry();
    const std::vector<QRect> taken = GameWindowsShown(parentWidget(), this);
    if (std::any_of(taken.begin(), taken.end(), [&](const QRect& other) { return frame.intersects(other); }))
        Place(this, keepClear);
}

void TPlayers::ShowPlayers(const PlayersView& players, const QRect& keepClear) {
    FormShow(players);
    Refresh(players);
    Place(this, keepClear);
    show();
}

void TPlayers::FormShow(const PlayersView& players) {
    const int n = players.playerCount;
    VELKARO_CHECK(n >= 1 && n <= kMaxPlayers, "player count outside 1..6");
    rows_ = n;
    Arrange();
    for (int i = 0; i < kMaxPlayers; ++i) {
        SetName(i, players.names[static_cast<std::size_t>(i)]);
        names_[i]->setVisible(i < n);
        scores_[i]->setVisible(i < n);
    }
}

void TPlayers::Refresh(const PlayersView& players) {
    VELKARO_CHECK(players.boldPlayer >= 1 && players.boldPlayer <= kMaxPlayers, "bold player outside 1..6");
    for (int i = 0; i < kMaxPlayers; ++i) {
        const auto k = static_cast<std::size_t>(i);
        SetName(i, players.names[k]);
        scores_[i]->setText(QString::fromStdString(players.totals[k]));
        SetBold(names_[i], i + 1 == players.boldPlayer);
    }
}

void TPlayers::ClosePlayers() { hide(); }

void TPlayers::SetName(int row, const std::string& name) {
    QLabel* label = names_[row];
    const QString whole = name.empty() ? tr("Player %1").arg(row + 1) : QString::fromStdString(name);
    // A name too long for its row ends in "…"; the bold font of the player whose turn it is
    // is the wider one, so a name keeps its length when the turn passes.
    QFont bold = label->font();
    bold.setBold(true);
    const QString shown = TPlayerSettings::FittedName(whole, QFontMetrics(bold), label->width());
    label->setText(shown);
    label->setToolTip(shown == whole ? QString() : whole);
    label->setAccessibleName(whole);
}

}  // namespace velkaro
