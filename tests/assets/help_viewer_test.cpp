// The help window on the offscreen platform, with small files of the test's own and with the real
// help file.

#include "dialogs/help_viewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <random>

#include "config/player_files.h"
#include "tests/support/hostile_files.h"
#include "tests/support/watchdog.h"

namespace velkaro {
namespace {

// Drives the help window through its public calls: files are written into a temporary folder,
// opened with ShowContents, and then the browser's plain text, its scroll bar and the window's
// visibility are checked. Failures are reported in a modal message box, which would block a test,
// so such openings run inside a helper that closes the box and hands back its text. The file
// shipped with the program is checked for its wording and its inner links. The last two tests
// bracket the size bound from both sides, one byte above it and exactly on it.
const QString kHelpFile = QStringLiteral(VELKARO_RESOURCES_DIR "/help/Velkaro.hlp");

// Replaces the whole content, so a test can write the same path twice. The file is closed when `f`
// goes out of scope, before the caller opens it in the viewer. A failed ASSERT_TRUE records a
// fatal failure but returns from this helper alone; the calling test runs on.
void Write(const QString& path, const QString& html) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(html.toUtf8());
}

// Gives an empty string when the file cannot be opened, so a caller has to assert on the result
// before drawing conclusions from it.
QString ReadText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// Runs `action`, which is expected to open a modal message box; closes the box and returns its text.
// Returns an empty text when no box came up (the polling stops once `action` has returned).
QString TextOfMessageBoxDuring(const std::function<void()>& action) {
    QString text;
    QTimer poll;
    poll.setInterval(10);
    // A modal box runs its own event loop inside `action`, and that loop is what lets this timer
    // fire while `action` has not returned. Closing the box ends the loop and lets `action` go on.
    // Should several boxes come up one after the other, the text of the last one is returned.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->close();
        }
    });
    poll.start();
    action();
    poll.stop();
    return text;
}

TEST(HelpViewerTest, IsAWindowTitledVelkaroHelp) {
    HelpViewer viewer;
    EXPECT_TRUE(viewer.isWindow());
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Velkaro Help"));
    EXPECT_EQ(viewer.size(), QSize(560, 600));
    EXPECT_FALSE(viewer.isVisible()) << "shown only by ShowContents";
}

TEST(HelpViewerTest, ShowsTheFileAsHtml) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Sample.hlp");
    Write(path, "<html><body><h1>Sample Title</h1><p>Some <b>bold</b> text.</p></body></html>");

    HelpViewer viewer;
    viewer.ShowContents(path);
    EXPECT_TRUE(viewer.isVisible());
    // The plain text holds what the reader sees, without markup. A literal <h1> in it would
    // therefore mean that the tags had been taken as text.
    const QString shown = viewer.Browser()->toPlainText();
    EXPECT_TRUE(shown.contains("Sample Title")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("<h1>")) << "shown as source text, not as HTML";
}

TEST(HelpViewerTest, SecondOpeningRereadsTheFileAndStartsAtTheTop) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Long.hlp");
    QString body;
    // 300 paragraphs are far taller than the window, which gives the scroll bar a range to move
    // in.
    for (int i = 0; i < 300; ++i) body += QStringLiteral("<p>Line %1</p>").arg(i);
    Write(path, "<html><body><h1>First</h1>" + body + "</body></html>");

    HelpViewer viewer;
    viewer.ShowContents(path);
    QScrollBar* bar = viewer.Browser()->verticalScrollBar();
    // Without a range the bar would stand at 0 anyway, and the final check of the position would
    // prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());

    // Only the heading changes. With the same long body the old scroll position would still be
    // valid, so a value of 0 afterwards comes from the opening and not from a shorter page.
    Write(path, "<html><body><h1>Second</h1>" + body + "</body></html>");
    viewer.ShowContents(path);
    EXPECT_TRUE(viewer.Browser()->toPlainText().startsWith("Second"))
        << viewer.Browser()->toPlainText().left(40).toStdString();
    EXPECT_EQ(bar->value(), 0);
}

TEST(HelpViewerTest, UnreadableFileIsReportedWithPathAndReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString appDir = QCoreApplication::applicationDirPath();
    const struct {
        const char* what;
        QString given;
        QString reported;  // the path the message must name
    } cases[] = {
        {"bare name, looked up beside the program", "NoSuchHelp.hlp", QDir(appDir).filePath("NoSuchHelp.hlp")},
        {"missing absolute path", dir.filePath("gone.hlp"), dir.filePath("gone.hlp")},
        {"a directory", dir.path(), dir.path()},
    };
    // A new viewer for each case, so that the checks for a hidden window and an empty page cannot
    // be affected by the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HelpViewer viewer;
        const QString text = TextOfMessageBoxDuring([&] { viewer.ShowContents(c.given); });
        EXPECT_TRUE(text.startsWith("Cannot open the help file " + QDir::toNativeSeparators(c.reported) + ": "))
            << text.toStdString();
        // Compares lengths: a message no longer than its fixed beginning would end after the
        // colon.
        EXPECT_GT(text.size(), QString("Cannot open the help file " + c.reported + ": ").size()) << "no reason given";
        EXPECT_FALSE(viewer.isVisible());
        EXPECT_TRUE(viewer.Browser()->toPlainText().isEmpty());
    }
}

TEST(HelpViewerTest, FailedOpeningLeavesTheShownPageAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Good.hlp");
    Write(path, "<html><body><h1>Still Here</h1></body></html>");
    HelpViewer viewer;
    viewer.ShowContents(path);
    // Same viewer as before, now with a path that does not exist. The box must appear, while the
    // window and its page stay as the first opening left them.
    const QString text = TextOfMessageBoxDuring([&] { viewer.ShowContents(dir.filePath("missing.hlp")); });
    EXPECT_FALSE(text.isEmpty());
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_TRUE(viewer.Browser()->toPlainText().contains("Still Here"));
}

TEST(HelpViewerTest, RealHelpFileCoversEveryRuleSetAndCategory) {
    HelpViewer viewer;
    const QString error = TextOfMessageBoxDuring([&] { viewer.ShowContents(kHelpFile); });
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QString shown = viewer.Browser()->toPlainText();
    const char* const expected[] = {
        // rule sets, as the menu names them and as the help names them
        "Yathzee (Swedish)", "Yathzee (American)", "Kismet", "Maxi Yathzee", "Triple Yathzee", "Swedish Yatzy",
        "American Yahtzee", "Maxi Yatzy", "Triple Yahtzee",
        // every category caption
        "Ones", "Sixes", "1 Pair", "2 Pairs", "3 Pairs", "2 Pair Color", "3 of a Kind", "4 of a Kind", "5 of a Kind",
        "Small Straight", "Large Straight", "Full Straight", "Flush", "Color House", "Full House", "Villa (3 + 3)",
        "Tower (2 + 4)", "Chance", "Yahtzee", "Grand Total",
        // the aids and the keys
        "Hints", "Undo", "Players Score", "High Scores", "Settings", "Enter", "1 to 6", "F1", "F2", "F3", "Del",
        "rolldice.wav", "select.wav", "unselect.wav", "highscore.wav", "yahtzee.wav"};
    // The search is case-sensitive, so a caption has to be spelled in the help exactly as in the
    // list.
    for (const char* text : expected) EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(viewer.Browser()->verticalScrollBar()->value(), 0) << "opens at the contents";
}

TEST(HelpViewerTest, RealHelpFileHasATargetForEveryLink) {
    // Works on the source of the file, because the plain text of the browser no longer has the
    // anchors.
    const QString html = ReadText(kHelpFile);
    ASSERT_FALSE(html.isEmpty());
    QSet<QString> targets;
    // Targets are collected in a pass of their own, since a link near the top may point to an
    // anchor further down. The raw strings need the delimiter `re` because the pattern itself
    // contains a parenthesis followed by a quote.
    for (const auto& m : QRegularExpression(R"re(<a name="([^"]+)")re").globalMatch(html))
        targets.insert(m.captured(1));
    int links = 0;
    for (const auto& m : QRegularExpression(R"re(<a href="#([^"]+)")re").globalMatch(html)) {
        ++links;
        EXPECT_TRUE(targets.contains(m.captured(1))) << "broken link #" << m.captured(1).toStdString();
    }
    // Guards against an empty pass: if the links were written in another form, the pattern would
    // match nothing and the loop would check nothing.
    EXPECT_GT(links, 0);
}

// F1 on a help file that blocks on opening, is far too large or is not text: the window says the
// file cannot be shown, names it and why, and answers again at once; nothing of a large file is read.
TEST(HelpViewerTest, FilesThatCannotBeShownAreReportedWithoutWaitingOrReading) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto files = testing::MakeHostileFiles(dir.path(), "Velkaro.hlp", 50 * kMiB, "<html><body><p>help");
    ASSERT_FALSE(files.empty()) << "cannot make the files";
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(20261222);
    QByteArray noise(2 * kMiB, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    const QString noisy = dir.filePath("noise.hlp");
    const QString someNoise = dir.filePath("some-noise.hlp");
    const QString justPast = dir.filePath("past.hlp");
    {
        QFile f(noisy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(noise);
        QFile g(someNoise);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        // The first 256 KB of the same noise stay within the size bound, so this file has to be
        // turned down for its content, whereas the full 2 MB are turned down for their size.
        g.write(noise.left(256 * 1024));
    }
    {
        QFile f(justPast);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // "<p>" is 3 bytes, and 3 + (limit - 2) = limit + 1. The text is otherwise harmless, which
        // leaves the size as the reason for refusal.
        f.write("<p>" + QByteArray(static_cast<qsizetype>(kHelpFileLimit) - 2, 'x'));
    }
    // These must follow the files made above in this order, as the reasons below are matched to
    // the files by index.
    files.push_back({"2 MB of random bytes", noisy, false});
    files.push_back({"256 KB of random bytes", someNoise, false});
    files.push_back({"one byte past the bound", justPast, false});
    const struct {
        const char* what;
        const char* reason;
    } reasons[] = {
        {"a FIFO nobody writes", "It is not a regular file."}, {"a symlink to /dev/zero", "It is not a regular file."},
        {"a directory", "It is not a regular file."},          {"a large sparse file", "It is too large"},
        {"2 MB of random bytes", "It is too large"},           {"256 KB of random bytes", "It is not a text file."},
        {"one byte past the bound", "It is too large"},
    };
    // Checks the number of entries, not their order. A file added to one list needs its reason at
    // the same place in the other.
    ASSERT_EQ(files.size(), std::size(reasons));

    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& file = files[i];
        SCOPED_TRACE(file.what);
        HelpViewer viewer;
        // Created after the viewer, so that building the window does not count towards the growth
        // measured for the opening.
        const testing::PeakResidentGrowth memory;
        QElapsedTimer timer;
        timer.start();
        QString text;
        {
            // The inner scope limits the watchdog to the opening and the closing of the box; the
            // printing and the checks come after it has ended.
            const testing::Watchdog watchdog(std::string("F1 on ") + file.what);
            text = TextOfMessageBoxDuring([&] { viewer.ShowContents(file.path); });
        }
        std::printf("%s: reported after %lld ms, peak memory +%lld KB: %s\n", file.what,
                    static_cast<long long>(timer.elapsed()), static_cast<long long>(memory.Bytes() / 1024),
                    text.toStdString().c_str());
        // Compares the beginning only, so the message may go on after the reason, for example with
        // more detail after "It is too large".
        EXPECT_TRUE(text.startsWith("Cannot open the help file " + QDir::toNativeSeparators(file.path) + ": " +
                                    reasons[i].reason))
            << text.toStdString();
        EXPECT_FALSE(viewer.isVisible());
        // The bound of 8 MiB lies well below the 50 MiB asked for above, so reading such a file
        // whole into memory would exceed it. The three files added in this test are marked false
        // and skip the check.
        if (file.large) {
            EXPECT_LT(memory.Bytes(), 8 * kMiB) << "the file was read";
        }
    }
}

// Just within the bound the page is shown.
TEST(HelpViewerTest, AFileOfTheBoundIsShown) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("bound.hlp");
    QByteArray html = "<html><body><h1>At The Bound</h1>";
    const QByteArray end = "</body></html>";
    while (html.size() + 40 + end.size() <= kHelpFileLimit) html += "<p>A paragraph of help, forty bytes.</p>";
    // The loop stops when another 40-byte paragraph would no longer fit before the closing tags,
    // which leaves a gap of 0 to 39 bytes. Spaces fill it, so the file gets its exact size without
    // any visible text being added.
    html += QByteArray(static_cast<qsizetype>(kHelpFileLimit) - html.size() - end.size(), ' ') + end;
    ASSERT_EQ(html.size(), kHelpFileLimit);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html);
    }
    HelpViewer viewer;
    QElapsedTimer timer;
    timer.start();
    const QString error = TextOfMessageBoxDuring([&] { viewer.ShowContents(path); });
    std::printf("a page of %lld bytes shown in %lld ms\n", static_cast<long long>(kHelpFileLimit),
                static_cast<long long>(timer.elapsed()));
    // Together with the file one byte longer in the test above, this fixes the bound as inclusive:
    // a file of exactly kHelpFileLimit bytes still opens.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(viewer.Browser()->toPlainText().startsWith("At The Bound"));
}

}  // namespace
}  // namespace velkaro
