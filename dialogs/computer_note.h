#pragma once
// A small note that stands below the main window while a computer seat waits for its strategy
// table: what it waits for and how far the work has come. Not modal: the window stays usable,
// and the note goes as soon as the computer can play (or the game it waited in is gone).

#include <QRect>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace velkaro {

class ComputerNote : public QWidget {
    Q_OBJECT
public:
    explicit ComputerNote(QWidget* parent = nullptr);

    // Shows the note for the rule set called `rulesName`, placed below `mainFrame` (above it
    // when the screen has no room below), and brings it up to date.
    void ShowWaiting(const QString& rulesName, const QRect& mainFrame);
    // The table could not be made (the engine gave up, e.g. for want of memory).
    void ShowFailed(const QString& rulesName);
    // A game of computers alone was stopped by a menu command, placed as ShowWaiting places it.
    void ShowStopped(const QRect& mainFrame);
    // fraction 0..1; secondsLeft negative while unknown.
    void SetProgress(double fraction, double secondsLeft);

    QLabel* Text;
    QProgressBar* Bar;
    QLabel* TimeLeft;

private:
    void FitText();
    void PlaceBelow(const QRect& mainFrame);
};

}  // namespace velkaro
