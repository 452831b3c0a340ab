// The cache: a table computed once is loaded by the next engine; a file that is cut short,
// damaged, of another format version or unreadable is computed anew (same answers) and never
// trusted; a folder that cannot be written still gives answers.

#include "strategy/cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <future>

#include "strategy_fixtures.h"

namespace velkaro::strategy {
namespace {

namespace fs = std::filesystem;
using testing::AmericanEngine;
using testing::Dice;
using testing::NewCard;

class CacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("velkaro-cache-test-" + std::to_string(getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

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

    fs::path folder_;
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

}  // namespace
}  // namespace velkaro::strategy
