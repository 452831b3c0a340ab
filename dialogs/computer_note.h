#pragma once
// A small note that stands below the main window while a computer seat plays by a quick estimate
// because its strategy table is not ready: what is being prepared and how far the work has come.
// Not modal: the window stays usable, and the note goes as soon as the table is ready (or the
// game it was shown for is gone).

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
    // when the screen has no room below), and brings it up to date. `withProgress` false: the
    // work's progress is shown elsewhere (the coach's), and the note leaves its bar out.
    void ShowEstimating(const QString& rulesName, const QRect& mainFrame, bool withProgress = true);
    // The table could not be made (the engine gave up, e.g. for want of memory).
    void ShowFailed(const QString& rulesName);
    // A game of computers alone was stopped by a menu command, placed as ShowEstimating places it.
    void ShowStopped(const QRect& mainFrame);
    // fraction 0..1; secondsLeft negative while unknown. `withProgress` as for ShowEstimating.
    void SetProgress(double fraction, double secondsLeft, bool withProgress = true);

    QLabel* Text;
    QProgressBar* Bar;
    QLabel* TimeLeft;

private:
    void FitText();
    void PlaceBelow(const QRect& mainFrame);
};

}  // namespace velkaro
