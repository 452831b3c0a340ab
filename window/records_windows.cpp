#include "window/records_windows.h"

#include <QCoreApplication>
#include <QWidget>

#include "dialogs/messages.h"
#include "dialogs/placement.h"
#include "window/records_keeper.h"
#include "window/review_window.h"
#include "window/statistics_loader.h"

namespace velkaro {

RecordsWindows::RecordsWindows(Window window, QString path) : QObject(window.window), window_(std::move(window)) {
    QWidget* parent = window_.window;
    records_ = new RecordsKeeper(*parent, window_.belowCard, window_.state, std::move(path), window_.resume);
    // Told after the operation under way, never in the middle of it.
    connect(
        records_, &RecordsKeeper::Problem, this, [parent](const QString& message) { ShowError(parent, message); },
        Qt::QueuedConnection);
    connect(records_, &RecordsKeeper::GameRecorded, this, &RecordsWindows::GameRecorded, Qt::QueuedConnection);
    statistics_ = new StatisticsLoader(*records_, window_.strategy, window_.strategyMade, parent);
    connect(statistics_, &StatisticsLoader::ReviewRequested, this, &RecordsWindows::ShowReview);
}

RecordsWindows::~RecordsWindows() { delete statistics_; }

void RecordsWindows::ShowStatistics() {
    if (!statistics_->Show())
        ShowMessage(window_.window, QCoreApplication::translate("velkaro::TForm1", "No game records are kept."));
}

void RecordsWindows::ReviewLast() {
    if (lastRecorded_) ShowReview(*lastRecorded_);
}

void RecordsWindows::ShowReview(qint64 game) {
    RecordStore* store = records_->Store();
    const auto record = store != nullptr ? store->Load(game) : std::nullopt;
    if (!record) return;
    auto* review = new TReview(*record, window_.strategy(), window_.window);
    KeepPlaced(review, window_.window);
    review->show();
}

// A game has ended and is recorded: it can be reviewed, and what its choices gave away is worked
// out at once when the engine is in use and has the table, else when the statistics are opened.
void RecordsWindows::GameRecorded(qint64 game) {
    lastRecorded_ = game;
    window_.reviewable();
    statistics_->GameRecorded(window_.state.ActiveRules);
}

}  // namespace velkaro
