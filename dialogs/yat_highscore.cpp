#include "dialogs/yat_highscore.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <string>

#include "config/ini_file.h"
#include "dialogs/captions.h"
#include "dialogs/messages.h"
#include "dialogs/placement.h"
#include "game/rules.h"

namespace velkaro {
namespace {

constexpr int kRowTops[kHighScoreRanks] = {22, 47, 71, 96, 120, 145, 169, 194, 218, 243};
constexpr int kNrLeft = 14;   // "1." to "9."
constexpr int kNr10Left = 7;  // "10."
constexpr int kNrRight = 24;  // where both end: "10." is 17 wide
constexpr int kNameLeft = 28;
constexpr int kNameWidth = 135;
constexpr int kDateLeft = 167;
constexpr int kDateWidth = 70;
constexpr int kScoreLeft = 245;
constexpr int kScoreWidth = 21;
constexpr int kScoreRight = kScoreLeft + kScoreWidth;  // the right-aligned totals end here

// The widest total the tables hold in practice: Triple grand totals reach four digits.
int WidestScore(const QFontMetrics& metrics) {
    int digit = 0;
    for (char c = '0'; c <= '9'; ++c) digit = std::max(digit, metrics.horizontalAdvance(QLatin1Char(c)));
    return 4 * digit;
}

// The widest text a date can be ("dd-mmm-yy", the month by the system's short names).
int WidestDate(const QFontMetrics& metrics) {
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        const QString date = QStringLiteral("00-%1-00").arg(QLocale::system().monthName(month, QLocale::ShortFormat));
        widest = std::max(widest, metrics.horizontalAdvance(date));
    }
    return widest;
}

// The rows' font: the dialog's, a pixel or two smaller where a date would not fit its column or
// a four-digit total would not fit between the date column and the totals' right edge.
QFont RowFont(QFont font) {
    for (int pixels = QFontInfo(font).pixelSize(); pixels > 8; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        if (WidestDate(metrics) <= kDateWidth && WidestScore(metrics) <= kScoreRight - (kDateLeft + kDateWidth)) break;
    }
    return font;
}

QLabel* MakeLabel(QWidget* parent, const QFont& font, const QString& name, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

}  // namespace

THighscore::THighscore(const GameState& state, std::function<void()> save, std::function<void()> clear, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      state_(state),
      save_(std::move(save)),
      clear_(std::move(clear)) {
    setObjectName(QStringLiteral("Highscore"));
    setWindowTitle(tr("Highscores"));
    setFixedSize(285, 316);

    HiscoreBox = new QGroupBox(this);
    HiscoreBox->setObjectName(QStringLiteral("HiscoreBox"));
    HiscoreBox->setGeometry(8, 8, 273, 273);

    // The labels stand where they were designed. A text wider than its label (a four-digit Triple
    // total is wider than the totals' 21 pixels in most fonts) grows the label only as far as the
    // text needs: leftwards in the right-aligned columns, so that their right edges stay aligned,
    // and never into the next column.
    const QFont rowFont = RowFont(font());
    const QFontMetrics metrics(rowFont);
    const int lineHeight = metrics.height();
    const int scoreWidth = std::max(kScoreWidth, WidestScore(metrics));
    const int scoreLeft = kScoreRight - scoreWidth;
    const int dateWidth = std::max(kDateWidth, std::min(WidestDate(metrics), scoreLeft - kDateLeft));
    for (int i = 0; i < kHighScoreRanks; ++i) {
        const QString number = QString::number(i + 1);
        const int top = kRowTops[i];

        Nr[i] = MakeLabel(HiscoreBox, rowFont, QStringLiteral("Nr") + number, number + QLatin1Char('.'));
        Nr[i]->setAlignment(Qt::AlignRight | Qt::AlignTop);
        const int designedNrWidth = kNrRight - (i + 1 < 10 ? kNrLeft : kNr10Left);
        const int nrWidth = std::max(designedNrWidth, metrics.horizontalAdvance(Nr[i]->text()));
        Nr[i]->setGeometry(kNrRight - nrWidth, top, nrWidth, lineHeight);

        // Fixed width and no wrapping or eliding: a long name is cut at the label's edge.
        Namn[i] = MakeLabel(HiscoreBox, rowFont, QStringLiteral("Namn") + number);
        Namn[i]->setGeometry(kNameLeft, top, kNameWidth, lineHeight);
        Namn[i]->setFixedWidth(kNameWidth);
        Namn[i]->setWordWrap(false);

        Date[i] = MakeLabel(HiscoreBox, rowFont, QStringLiteral("Date") + number);
        Date[i]->setGeometry(kDateLeft, top, dateWidth, lineHeight);

        HiScore[i] = MakeLabel(HiscoreBox, rowFont, QStringLiteral("HiScore") + number);
        HiScore[i]->setAlignment(Qt::AlignRight | Qt::AlignTop);
        HiScore[i]->setGeometry(scoreLeft, top, scoreWidth, lineHeight);
    }

    OK = new QPushButton(tr("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setGeometry(34, 287, 97, 25);
    connect(OK, &QPushButton::clicked, this, &THighscore::OKClick);

    Clear = new QPushButton(tr("Clear"), this);
    Clear->setObjectName(QStringLiteral("Clear"));
    Clear->setGeometry(154, 287, 97, 25);
    connect(Clear, &QPushButton::clicked, this, &THighscore::ClearClick);
}

bool THighscore::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) BecameActive();
    if (event->type() == QEvent::WindowDeactivate) activated_ = false;
    return QDialog::event(event);
}

void THighscore::showEvent(QShowEvent* event) {
    CentreOnScreen(this);
    QDialog::showEvent(event);
    activated_ = false;
    // Not every window system activates a dialog that opens (X without a window manager, focus
    // stealing prevention); the opening fills and saves all the same, once the dialog is on screen.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible()) BecameActive();
        },
        Qt::QueuedConnection);
}

void THighscore::hideEvent(QHideEvent* event) {
    saveFailed_ = false;
    QDialog::hideEvent(event);
}

void THighscore::BecameActive() {
    if (activated_) return;
    activated_ = true;
    FormActivate();
}

void THighscore::FormActivate() {
    // An activation while our own error box runs its event loop must not save again.
    if (saving_) return;
    if (saveFailed_) {
        Fill();
        return;
    }
    ShowHighScores();
}

void THighscore::ShowHighScores() {
    Fill();
    // The save merges in what another game has stored since, which is then shown too.
    if (Save()) Fill();
}

void THighscore::Fill() {
    const RuleSet rules = state_.ActiveRules;
    HiscoreBox->setTitle(HighScoreCaption(rules));
    for (int k = 1; k <= kHighScoreRanks; ++k) {
        const int i = k - 1;
        Namn[i]->setText(QString::fromStdString(state_.HighScoreName[k][rules]));
        Date[i]->setText(QString::fromStdString(state_.HighScoreDate[k][rules]));
        HiScore[i]->setText(QString::number(state_.HighScorePoints[k][rules]));
    }
}

bool THighscore::Save() {
    if (saving_) return false;
    saving_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{saving_};
    try {
        save_();
        saveFailed_ = false;
        return true;
    } catch (const ConfigWriteError& error) {
        saveFailed_ = true;
        ShowError(this, QString::fromUtf8(error.what()));
        return false;
    }
}

void THighscore::ClearClick() {
    if (!AskYesNo(this, tr("Are you sure?"))) return;
    clear_();
    ShowHighScores();
}

void THighscore::OKClick() { accept(); }

}  // namespace velkaro
