// The cache: a table computed once is loaded by the next engine; a file that is cut short,
// damaged, of another format version or unreadable is computed anew (same answers) and never
// trusted; a folder that cannot be written still gives answers.

#include "strategy/cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>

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

    static void ExpectSameAnswers(const Engine& engine) {
        const Engine& reference = AmericanEngine();
        EXPECT_EQ(engine.StartValue(RuleSet::American), reference.StartValue(RuleSet::American));
        const auto mine = engine.Advise(Sample());
        const auto theirs = reference.Advise(Sample());
        ASSERT_EQ(mine.size(), theirs.size());
        for (std::size_t i = 0; i < mine.size(); ++i) EXPECT_EQ(mine[i].value, theirs[i].value);
    }

    fs::path folder_;
};

TEST_F(CacheTest, TheNextEngineLoadsWhatTheFirstComputed) {
    {
        Engine first(folder_, 2);
        EXPECT_TRUE(PrepareComputes(first));
    }
    ASSERT_TRUE(fs::exists(File()));
    // Header, then two bytes a state; no temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    Engine second(folder_, 2);
    EXPECT_FALSE(PrepareComputes(second));
    ExpectSameAnswers(second);
}

TEST_F(CacheTest, ABadFileIsComputedAnewAndReplaced) {
    {
        Engine first(folder_, 2);
        first.Prepare(RuleSet::American);
    }
    std::string good;
    {
        std::ifstream in(File(), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Damage {
        const char* what;
        std::function<std::string(std::string)> change;
    };
    const Damage damages[] = {
        {"cut short", [](std::string s) { return s.substr(0, s.size() / 2); }},
        {"empty", [](std::string) { return std::string(); }},
        {"one value changed", [](std::string s) { return s[s.size() / 2] ^= 0x10, s; }},
        {"one byte too many", [](std::string s) { return s + '\0'; }},
        {"another format version", [](std::string s) { return s[8] = static_cast<char>(kCacheFormatVersion + 1), s; }},
        {"another rule set's file", [](std::string s) { return s[12] = static_cast<char>(RuleSet::Swedish), s; }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        {
            std::ofstream out(File(), std::ios::binary | std::ios::trunc);
            const std::string bad = d.change(good);
            out.write(bad.data(), static_cast<std::streamsize>(bad.size()));
        }
        Engine engine(folder_, 2);
        EXPECT_TRUE(PrepareComputes(engine));
        ExpectSameAnswers(engine);
        std::ifstream in(File(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), good) << "the file is written anew";
    }
}

TEST_F(CacheTest, AnUnreadableFileOrAnUnwritableFolderStillGivesAnswers) {
    // A folder where the file should be: it can be neither read nor replaced.
    fs::create_directories(File());
    {
        Engine engine(folder_, 2);
        EXPECT_TRUE(PrepareComputes(engine));
        ExpectSameAnswers(engine);
    }
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1) << "no temporary left";
    // A cache folder below a plain file cannot be made.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    std::ofstream(folder_ / "plain") << "x";
    Engine engine(folder_ / "plain" / "velkaro", 2);
    EXPECT_TRUE(PrepareComputes(engine));
    ExpectSameAnswers(engine);
}

}  // namespace
}  // namespace velkaro::strategy
