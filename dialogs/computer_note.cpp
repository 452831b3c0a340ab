/*
 * Builds and updates a fixed-width note of three rows: a wrapped text, a progress bar and the time
 * left. The Show methods set the text, show or hide the lower rows, fit the height and only then
 * show the note; two of them first place it against the main window's frame, which has to follow
 * the fitting because the place depends on the size. SetProgress changes the lower rows alone.
 */
#include "dialogs/computer_note.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "dialogs/placement.h"

namespace velkaro {

ComputerNote::ComputerNote(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("ComputerNote"));
    setWindowTitle(tr("Computer player"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    Text = new QLabel(this);
    Text->setObjectName(QStringLiteral("Text"));
    Text->setWordWrap(true);
    Bar = new QProgressBar(this);
    Bar->setObjectName(QStringLiteral("Bar"));
    Bar->setRange(0, 100);
    TimeLeft = new QLabel(this);
    TimeLeft->setObjectName(QStringLiteral("TimeLeft"));
    layout->addWidget(Text);
    layout->addWidget(Bar);
    layout->addWidget(TimeLeft);
    setFixedWidth(300);
}

void ComputerNote::ShowEstimating(const QString& rulesName, const QRect& mainFrame, bool withProgress) {
    Text->setText(tr("The computer is working out how to play %1, playing by a quick estimate until the table "
                     "is ready. This happens once; later games use the table from the start.")
                      .arg(rulesName));
    Bar->setAccessibleName(tr("Preparing the computer's play for %1").arg(rulesName));
    // A hidden note still holds the figures of its last use, so it starts again at 0 with the time
    // unknown; a note already shown keeps what SetProgress last gave it.
    if (!isVisible()) SetProgress(0, -1, withProgress);
    Bar->setVisible(withProgress);
    TimeLeft->setVisible(withProgress);
    FitText();
    PlaceBelow(mainFrame);
    show();
}

void ComputerNote::ShowStopped(const QRect& mainFrame) {
    Text->setText(tr("The demonstration is stopped. New Game starts another one."));
    TimeLeft->hide();
    Bar->hide();
    FitText();
    PlaceBelow(mainFrame);
    show();
}

void ComputerNote::PlaceBelow(const QRect& mainFrame) {
    const QRect available = AvailableArea(this);
    if (available.isEmpty()) return;
    // A note the player has dragged stays put while it is wholly on the screen; otherwise it is
    // placed afresh.
    if (MovedByPlayer(this) && available.contains(frameGeometry())) return;
    const QRect frame = PlaceWindow(available, mainFrame, GameWindowsShown(parentWidget(), this),
                                    frameGeometry().size(), Fit::Move, Near::Below, LastPlace(this));
    MoveFrame(this, frame.topLeft());
}

// A wrapped label's own size hint is for some other width: it gets the height of its text at
// the note's width, and the note the height of its rows.
void ComputerNote::FitText() {
    const QMargins margins = layout()->contentsMargins();
    Text->setFixedHeight(Text->heightForWidth(width() - margins.left() - margins.right()));
    adjustSize();
}

void ComputerNote::ShowFailed(const QString& rulesName) {
    Text->setText(tr("The computer could not work out how to play %1, and does not play. It tries again "
                     "with the next new game.")
                      .arg(rulesName));
    TimeLeft->hide();
    Bar->hide();
    FitText();
    show();
}

void ComputerNote::SetProgress(double fraction, double secondsLeft, bool withProgress) {
    // Qt reports the children of a hidden note as not visible, so the comparison says something
    // only while the note itself is shown.
    if (Bar->isVisible() != withProgress && isVisible()) {
        Bar->setVisible(withProgress);
        TimeLeft->setVisible(withProgress);
        adjustSize();
    }
    // Clamped, then rounded to a whole percent: 0.456 gives 46, and 1.2 gives 100.
    Bar->setValue(static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * 100)));
    if (secondsLeft < 0) {
        TimeLeft->setText(tr("Estimating the time left..."));
    } else {
        // Rounded up: 12.1 seconds read as 13.
        TimeLeft->setText(tr("About %1 s left").arg(static_cast<long>(std::ceil(secondsLeft))));
    }
}

}  // namespace velkaro
