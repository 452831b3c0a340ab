// The statistics module: the statistics window and Qt Charts, loaded by the program when the
// statistics are first opened (window/statistics_module.h).

#include "window/statistics_module.h"

#include "window/statistics_window.h"

extern "C" __attribute__((visibility("default"))) velkaro::StatisticsView* VelkaroCreateStatistics(
    velkaro::RecordStore& store, velkaro::StatisticsHost& host, QWidget* parent) {
    return new velkaro::TStatistics(store, host, parent);
}
