// The cache: a table computed once is loaded by the next engine; a file that is cut short,
// damaged, of another format version, unreadable or of values no card can score is computed
// anew (same answers) and never trusted; a folder that cannot be written still gives answers;
// a temporary left by a killed writer goes with the next write.

#include "strategy/cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <future>

#include "strategy/spread.h"
#include "strategy_fixtures.h"

namespace velkaro::strategy {
namespace {

namespace fs = std::filesystem;
using testing::AmericanEngine;
using testing::Dice;
using testing::NewCard;

class CacheTest : public testing::FolderTest {
protected:
    CacheTest() : FolderTest("velkaro-cache-test-") {}

    fs::path File() const { return CacheFileOf(folder_, RuleSet::American, 1); }

    // Prepares a new engine on the folder; true when it computed the table (progress below 1).
    bool PrepareComputes(Engine& engine) {
        bool computed = false;
        EXPECT_TRUE(engine.Prepare(RuleSet::American, [&](double f) { computed = computed || f < 1; }));
        return computed;
    }

    static Position Sample() {
        Position p = NewCard(RuleSet::American);
        p.throwsLeft = 2;
        p.dice = Dice("13356");
        return p;
    }

    static void ExpectSameAnswers(const Engine& engine, const Engine& reference) {
        EXPECT_EQ(engine.StartValue(RuleSet::American), reference.StartValue(RuleSet::American));
        const auto mine = engine.Advise(Sample());
        const auto theirs = reference.Advise(Sample());
        ASSERT_EQ(mine.size(), theirs.size());
        for (std::size_t i = 0; i < mine.size(); ++i) EXPECT_EQ(mine[i].value, theirs[i].value);
    }

    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Write(const fs::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(CacheTest, TheNextEngineLoadsWhatTheFirstComputed) {
    Engine first(folder_, 2);
    EXPECT_TRUE(PrepareComputes(first));
    ASSERT_TRUE(fs::exists(File()));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1) << "no temporary left";
    Engine second(folder_, 2);
    EXPECT_FALSE(PrepareComputes(second));
    ExpectSameAnswers(second, first);
}

// The bytes with the one at `at` changed by `change`.
std::string Changed(std::string bytes, std::size_t at, const std::function<char(char)>& change) {
    if (at < bytes.size()) bytes[at] = change(bytes[at]);
    return bytes;
}

struct Damage {
    const char* what;
    std::function<std::string(std::string)> change;
};

const Damage kDamages[] = {
    {"cut short", [](std::string s) { return s.substr(0, s.size() / 2); }},
    {"cut in the header", [](std::string s) { return s.substr(0, 20); }},
    {"empty", [](std::string) { return std::string(); }},
    {"one value changed",
     [](std::string s) { return Changed(s, s.size() - 3, [](char c) { return static_cast<char>(c ^ 0x10); }); }},
    {"a scale changed",
     [](std::string s) { return Changed(s, 48 + 6, [](char c) { return static_cast<char>(c ^ 0x01); }); }},
    {"the start value changed",
     [](std::string s) { return Changed(s, 36, [](char c) { return static_cast<char>(c ^ 0x01); }); }},
    {"one byte too many", [](std::string s) { return s + '\0'; }},
    {"another magic", [](std::string s) { return Changed(s, 0, [](char) { return 'X'; }); }},
    {"another format version",
     [](std::string s) { return Changed(s, 8, [](char) { return static_cast<char>(kCacheFormatVersion + 1); }); }},
    {"another rule set's file",
     [](std::string s) { return Changed(s, 12, [](char) { return static_cast<char>(RuleSet::Swedish); }); }},
    {"another column's file", [](std::string s) { return Changed(s, 16, [](char) { return char{2}; }); }},
};

TEST_F(CacheTest, ABadFileIsNeverTrusted) {
    const ColumnTable table = testing::SmallTable(RuleSet::American, {Category::Fours, Category::FullHouse});
    ASSERT_TRUE(WriteColumnTable(folder_, table));
    const std::string good = Read(File());
    EXPECT_EQ(good.size(), 48 + 8 * table.Scales().size() + 2 * table.Stored().size())
        << "a header, a scale a layer, then two bytes a state";
    const auto back = ReadColumnTable(folder_, table.Card());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Stored(), table.Stored());
    EXPECT_EQ(back->Scales(), table.Scales());
    EXPECT_EQ(back->Start(), table.Start());
    for (const Damage& d : kDamages) {
        Write(File(), d.change(good));
        EXPECT_FALSE(ReadColumnTable(folder_, table.Card())) << d.what;
    }
    // Another card of the same rule set and column: other state count.
    EXPECT_FALSE(ReadColumnTable(folder_, MakeCard(RuleSet::American, 1, {Category::Fours})));
}

TEST_F(CacheTest, ABadFileIsComputedAnewAndReplaced) {
    Engine first(folder_, 2);
    first.Prepare(RuleSet::American);
    const std::string good = Read(File());
    for (const Damage& d : {kDamages[0], kDamages[7]}) {
        SCOPED_TRACE(d.what);
        Write(File(), d.change(good));
        Engine engine(folder_, 2);
        EXPECT_TRUE(PrepareComputes(engine));
        ExpectSameAnswers(engine, first);
        EXPECT_EQ(Read(File()), good) << "the file is written anew";
    }
}

TEST_F(CacheTest, AnUnreadableFileOrAnUnwritableFolderStillGivesAnswers) {
    // A folder where the file should be: it can be neither read nor replaced.
    fs::create_directories(File());
    {
        Engine engine(folder_, 2);
        EXPECT_TRUE(PrepareComputes(engine));
        ExpectSameAnswers(engine, AmericanEngine());
    }
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1) << "no temporary left";
    // A FIFO or a link to a device where the file should be is not opened: a FIFO would wait for
    // a writer for good.
    fs::remove(File());
    ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
    {
        auto read =
            std::async(std::launch::async, [&] { return ReadStoredValues(folder_, RuleSet::American, 1, 1, 1); });
        if (read.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
            ::close(::open(File().c_str(), O_WRONLY | O_NONBLOCK));  // lets the blocked reader go
            ADD_FAILURE() << "the read waits on a FIFO";
        }
        EXPECT_FALSE(read.get());
    }
    fs::remove(File());
    fs::create_symlink("/dev/zero", File());
    {
        Engine engine(folder_, 2);
        EXPECT_TRUE(PrepareComputes(engine));
        ExpectSameAnswers(engine, AmericanEngine());
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(File()))) << "the link is replaced by the table";
    // A cache folder below a plain file cannot be made.
    std::ofstream(folder_ / "plain") << "x";
    Engine engine(folder_ / "plain" / "velkaro", 2);
    EXPECT_TRUE(PrepareComputes(engine));
    ExpectSameAnswers(engine, AmericanEngine());
}

// A file that checks out but holds values that no card can score: the forged file of the whole
// American card (start 999999, 65535 in every state) and smaller forgeries of one value.
TEST_F(CacheTest, AFileOfImpossibleValuesIsNotTrusted) {
    const ColumnTable table = testing::SmallTable(RuleSet::American, {Category::Fours, Category::FullHouse});
    const StoredValues good{RuleSet::American, 1, table.Start(), table.Scales(), table.Stored()};
    ASSERT_TRUE(WriteStoredValues(folder_, good));
    ASSERT_TRUE(ReadColumnTable(folder_, table.Card())) << "the true table is read";

    // Fours (at most 20), a full house (25) and the highest American bonus (75): no state of
    // this card is worth more than 120.
    ASSERT_EQ(HighestTotal(table.Card()), 120);
    const std::size_t whole = table.Layout().Index(table.Card().FullMask(), 0);
    const int afterFirst = table.Card().Cells() - 1;
    struct Forgery {
        const char* what;
        std::function<void(StoredValues&)> change;
    };
    // The empty card's layer is never read for a value, so only the range check sees it.
    const auto emptyCardHolds = [](std::uint16_t value) {
        return [value](StoredValues& s) {
            s.scales[0] = 1;
            s.values[0] = value;
        };
    };
    const Forgery forgeries[] = {
        {"65535 everywhere, start 999999",
         [](StoredValues& s) {
             std::fill(s.values.begin(), s.values.end(), 65535);
             s.start = 999999;
         }},
        {"a value of 121", emptyCardHolds(121)},
        {"a value of 65535", emptyCardHolds(65535)},
        {"a negative start", [](StoredValues& s) { s.start = -1; }},
        {"the start off the first turn by a point", [](StoredValues& s) { s.start += 1; }},
        {"the whole card's value two points off the start",
         [whole](StoredValues& s) {
             s.values[whole] = static_cast<std::uint16_t>(s.values[whole] - 2 * s.scales.back());
         }},
        {"the states after the first turn halved",
         [&table, afterFirst](StoredValues& s) {
             const std::size_t first = table.Layout().LayerFirst(afterFirst);
             for (std::size_t i = first; i < first + table.Layout().LayerSize(afterFirst); ++i) s.values[i] /= 2;
         }},
    };
    {
        StoredValues highest = good;
        emptyCardHolds(120)(highest);
        ASSERT_TRUE(WriteStoredValues(folder_, highest));
        EXPECT_TRUE(ReadColumnTable(folder_, table.Card())) << "a value of 120 can be";
    }
    for (const Forgery& f : forgeries) {
        StoredValues forged = good;
        f.change(forged);
        ASSERT_TRUE(WriteStoredValues(folder_, forged)) << f.what;
        EXPECT_FALSE(ReadColumnTable(folder_, table.Card())) << f.what;
    }
    // The whole American card forged so (a table that is not trusted is computed anew: see
    // ABadFileIsComputedAnewAndReplaced).
    const CardModel card = MakeCard(RuleSet::American);
    const StateLayout layout(card);
    ASSERT_TRUE(WriteStoredValues(
        folder_, {RuleSet::American, 1, 999999, std::vector<double>(static_cast<std::size_t>(card.Cells() + 1), 1.0),
                  std::vector<std::uint16_t>(layout.StateCount(), 65535)}));
    EXPECT_FALSE(ReadColumnTable(folder_, card));
}

// The factors of a whole Triple card's spread come back as written, and a file of factors that
// no calibration gives, or of another scale, is not used.
TEST_F(CacheTest, TheTripleSpreadFactorsComeBackOrAreNotTrusted) {
    CardSpreadScales scales(kTripleColumns * kTripleCategoryRows + 1, 1.0);
    scales[10] = 1.0625;
    scales[44] = 0.890625;
    ASSERT_TRUE(WriteTripleSpread(folder_, scales));
    EXPECT_EQ(ReadTripleSpread(folder_), scales);
    const StoredValues good{
        RuleSet::Triple, kSpreadColumn, 0.0, {1024}, std::vector<std::uint16_t>(scales.size(), 1024)};
    struct Forgery {
        const char* what;
        std::function<void(StoredValues&)> change;
    };
    const Forgery forgeries[] = {
        {"a factor of 0", [](StoredValues& s) { s.values[5] = 0; }},
        {"a factor of 64", [](StoredValues& s) { s.values[5] = 65535; }},
        {"another scale", [](StoredValues& s) { s.scales[0] = 512; }},
        {"a factor short", [](StoredValues& s) { s.values.pop_back(); }},
    };
    for (const Forgery& f : forgeries) {
        StoredValues forged = good;
        f.change(forged);
        ASSERT_TRUE(WriteStoredValues(folder_, forged)) << f.what;
        EXPECT_FALSE(ReadTripleSpread(folder_)) << f.what;
    }
}

// The temporaries a table is written through: one left by a writer that was killed goes with
// the next write of that table; one that a running writer holds, and another table's, stay.
TEST_F(CacheTest, AnAbandonedTemporaryGoesWithTheNextWriteButNotOneBeingWritten) {
    const ColumnTable table = testing::SmallTable(RuleSet::American, {Category::Fours, Category::FullHouse});
    fs::create_directories(folder_);
    const auto temporary = [&](const fs::path& table, const std::string& tail) {
        fs::path file = table;
        file += ".tmp" + tail;
        Write(file, "partial");
        return file;
    };
    const fs::path abandoned = temporary(File(), "12345");
    const fs::path abandonedToo = temporary(File(), "999");
    const fs::path beingWritten = temporary(File(), "777");
    const fs::path otherTable = temporary(CacheFileOf(folder_, RuleSet::American, 2), "4242");
    const fs::path unrelated = folder_ / "notes.tmp1";
    Write(unrelated, "mine");
    // A writer still at work holds its temporary locked.
    const int held = ::open(beingWritten.c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_TRUE(WriteColumnTable(folder_, table));
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_FALSE(fs::exists(abandonedToo));
    EXPECT_TRUE(fs::exists(beingWritten)) << "its writer still runs";
    EXPECT_EQ(Read(beingWritten), "partial");
    EXPECT_TRUE(fs::exists(otherTable)) << "another table's temporary waits for that table's write";
    EXPECT_TRUE(fs::exists(unrelated));
    EXPECT_TRUE(ReadColumnTable(folder_, table.Card()));

    // Once its writer is gone (the lock goes with the process), the next write removes it.
    ::close(held);
    ASSERT_TRUE(WriteColumnTable(folder_, table));
    EXPECT_FALSE(fs::exists(beingWritten));
    EXPECT_TRUE(fs::exists(otherTable));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 3)
        << "the table, the other table's temporary and the unrelated file";
}

// A writer killed in the middle of its write: a real process, holding its temporary when it
// dies.
TEST_F(CacheTest, AWriterKilledWhileWritingLeavesNothingForGood) {
    const ColumnTable table = testing::SmallTable(RuleSet::American, {Category::Fours, Category::FullHouse});
    fs::create_directories(folder_);
    fs::path left = File();
    left += ".tmp31337";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(left.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0 && ::flock(fd, LOCK_EX) == 0) (void)!::write(ready[1], "x", 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the writer holds its temporary";
    ::close(ready[0]);
    ASSERT_TRUE(WriteColumnTable(folder_, table));
    EXPECT_TRUE(fs::exists(left)) << "its writer still runs";
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WriteColumnTable(folder_, table));
    EXPECT_FALSE(fs::exists(left)) << "its writer is gone";
}

}  // namespace
}  // namespace velkaro::strategy
