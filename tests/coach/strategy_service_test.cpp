// The window's strategy service: tables prepared off the GUI thread, reported through queued
// signals, one computation at a time.

#include "window/strategy_service.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace velkaro {
namespace {

// The bound for waiting on a worker. The waits return as soon as their condition holds, so the
// full two minutes pass only when a test fails.
constexpr int kTableTimeoutMs = 120'000;

// Runs one service through request, progress and completion, then a second one on the same folder,
// which must give the same start value.
TEST(StrategyServiceTest, ATableIsPreparedOnceOnAWorkerAndKeptInTheCacheFolder) {
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    // Only a path: filePath() creates nothing, so the service is handed a folder that does not
    // exist yet.
    const QString folder = cache.filePath(QStringLiteral("tables"));
    // Declared outside the block because it must outlive the first service, whose result the
    // second one is compared with.
    double start = 0;
    {
        StrategyService service(folder);
        EXPECT_FALSE(service.TableReady(RuleSet::American));
        std::vector<double> fractions;
        bool offThread = false;
        // Connected without a receiver object, so Qt runs the lambda directly in whichever thread
        // emits the signal. That is what lets offThread notice a report emitted by the worker
        // itself.
        QObject::connect(&service, &StrategyService::Progress, [&](RuleSet rules, double fraction, double) {
            EXPECT_EQ(rules, RuleSet::American);
            fractions.push_back(fraction);
            offThread = offThread || QThread::currentThread() != QCoreApplication::instance()->thread();
        });
        // The spy must exist before the request, or it could miss the signal.
        QSignalSpy prepared(&service, &StrategyService::Prepared);
        service.Request(RuleSet::American);
        service.Request(RuleSet::American);  // under way: no second computation
        EXPECT_TRUE(service.Preparing(RuleSet::American) || service.TableReady(RuleSet::American));
        // qWaitFor() runs the event loop between its checks. Queued signals are delivered only
        // there, so a plain sleep would wait in vain.
        ASSERT_TRUE(QTest::qWaitFor([&] { return prepared.count() == 1; }, kTableTimeoutMs));
        QCoreApplication::processEvents();  // a second computation's end, had there been one
        EXPECT_EQ(prepared.count(), 1);
        EXPECT_EQ(prepared.front().front().value<RuleSet>(), RuleSet::American);
        EXPECT_TRUE(service.TableReady(RuleSet::American));
        EXPECT_FALSE(service.Preparing(RuleSet::American));
        EXPECT_FALSE(offThread) << "a signal reached the GUI thread's slot on another thread";
        // Reports may repeat a fraction but not fall back: 0.2, 0.2, 0.5 passes, 0.5, 0.4 does
        // not. The count is left open, so a run without any report passes too.
        for (std::size_t i = 0; i < fractions.size(); ++i) {
            EXPECT_GE(fractions[i], 0.0);
            EXPECT_LE(fractions[i], 1.0);
            if (i > 0) {
                EXPECT_GE(fractions[i], fractions[i - 1]);
            }
        }
        start = service.Engine().StartValue(RuleSet::American);
        // Ready: asking again does nothing.
        service.Request(RuleSet::American);
        EXPECT_FALSE(service.Preparing(RuleSet::American));
    }
    // Looked at after the block has destroyed the service, so the files must outlast it.
    EXPECT_FALSE(QDir(folder).entryList(QDir::Files).isEmpty()) << "nothing kept in " << folder.toStdString();

    // A new service finds the table in the cache.
    StrategyService again(folder);
    QSignalSpy prepared(&again, &StrategyService::Prepared);
    again.Request(RuleSet::American);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prepared.count() == 1; }, kTableTimeoutMs));
    // Compared exactly, without a tolerance: the second service must arrive at the very same
    // double.
    EXPECT_EQ(again.Engine().StartValue(RuleSet::American), start);
}

TEST(StrategyServiceTest, AnotherRuleSetCancelsTheComputationUnderWay) {
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    StrategyService service(cache.path());
    QSignalSpy prepared(&service, &StrategyService::Prepared);
    QSignalSpy progress(&service, &StrategyService::Progress);
    service.Request(RuleSet::Swedish);
    EXPECT_TRUE(service.Preparing(RuleSet::Swedish));
    service.Request(RuleSet::American);
    // No event has been processed since the first request, so this is 0, as checked further down,
    // and the loop over the reports covers every one of them.
    const qsizetype reportsBefore = progress.count();
    EXPECT_FALSE(service.Preparing(RuleSet::Swedish));
    EXPECT_TRUE(service.Preparing(RuleSet::American));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return service.TableReady(RuleSet::American) && !service.Preparing(RuleSet::American); },
                        kTableTimeoutMs));
    // Delivers what is still queued, so that a late Swedish report would be in the spy before it
    // is examined.
    QCoreApplication::processEvents();
    // Nothing of the cancelled computation reaches the window after the switch, not even the
    // reports it had already sent.
    for (qsizetype i = reportsBefore; i < progress.count(); ++i)
        EXPECT_EQ(progress[i].front().value<RuleSet>(), RuleSet::American) << "report " << i;
    EXPECT_TRUE(reportsBefore == 0) << "reports arrive only through the event loop";
    // How many Prepared signals come, and in which order, is left open; one of them must be for
    // the American rules.
    bool american = false;
    for (const QList<QVariant>& report : prepared)
        american = american || report.front().value<RuleSet>() == RuleSet::American;
    EXPECT_TRUE(american);
    // Going with a computation under way cancels it and joins its thread.
    service.Request(RuleSet::Kismet);
    EXPECT_TRUE(service.Preparing(RuleSet::Kismet));
}

TEST(StrategyServiceTest, AQuickEstimateIsMadeOnceOnAWorkerWithoutTheTable) {
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    StrategyService service(cache.path());
    QSignalSpy ready(&service, &StrategyService::EstimateReady);
    EXPECT_EQ(service.Estimate(RuleSet::Kismet), nullptr);
    service.RequestEstimate(RuleSet::Kismet);
    service.RequestEstimate(RuleSet::Kismet);  // under way: not made twice
    EXPECT_TRUE(service.Estimating(RuleSet::Kismet));
    EXPECT_EQ(ready.count(), 0) << "reported only through the event loop";
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready.count() >= 1; }, kTableTimeoutMs));
    // Until every estimate under way has reported: a second one would have reported too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.Estimating(RuleSet::Kismet); }, kTableTimeoutMs));
    EXPECT_EQ(ready.count(), 1);
    EXPECT_EQ(ready.front().front().value<RuleSet>(), RuleSet::Kismet);
    const strategy::QuickEstimate* estimate = service.Estimate(RuleSet::Kismet);
    ASSERT_NE(estimate, nullptr);
    EXPECT_EQ(estimate->Rules(), RuleSet::Kismet);
    service.RequestEstimate(RuleSet::Kismet);  // made: kept
    EXPECT_EQ(service.Estimate(RuleSet::Kismet), estimate);
    EXPECT_FALSE(service.TableReady(RuleSet::Kismet));
    EXPECT_FALSE(service.Preparing(RuleSet::Kismet));
    EXPECT_TRUE(QDir(cache.path()).entryList(QDir::Files).isEmpty()) << "an estimate is not kept in the cache";
    // Going with an estimate under way stops it and joins its thread.
    service.RequestEstimate(RuleSet::Maxi);
}

}  // namespace
}  // namespace velkaro
