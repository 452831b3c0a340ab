#pragma once
// Shared pieces of the strategy tests: dice from digits, positions by hand, one prepared
// American engine for the whole test program (the fastest full table), small solved cards, a
// fresh folder per test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "strategy/column_table.h"
#include "strategy/solver.h"
#include "strategy/strategy.h"
#include "tests/support/shared_tables.h"

namespace velkaro::strategy::testing {

inline DiceCounts Dice(const std::string& faces) {
    DiceCounts counts{};
    for (char f : faces) ++counts[static_cast<std::size_t>(f - '0')];
    return counts;
}

// A position of `rules` with only `cells` free (column 1, or `column` under Triple).
inline Position FreeOnly(RuleSet rules, const std::vector<Category>& cells, int column = 1) {
    Position p;
    p.rules = rules;
    for (Category c : cells) p.free[static_cast<std::size_t>(column - 1)][static_cast<std::size_t>(c)] = true;
    return p;
}

inline Position NewCard(RuleSet rules) {
    Position p;
    p.rules = rules;
    for (int column = 1; column <= InfoOf(rules).columns; ++column)
        for (int c = 0; c < kCategoryCount; ++c)
            p.free[static_cast<std::size_t>(column - 1)][static_cast<std::size_t>(c)] =
                OnCard(rules, static_cast<Category>(c));
    return p;
}

// The American table for the tests that ask it, not test its making: loaded from the build's
// shared folder, where the fixture velkaro_tables computed it once (computed there first when
// missing).
inline const Engine& AmericanEngine() {
    static Engine* engine = [] {
        auto* e = new Engine(velkaro::testing::SharedTableFolder(), 2);
        e->Prepare(RuleSet::American);
        return e;
    }();
    return *engine;
}

inline ColumnTable SmallTable(RuleSet rules, const std::vector<Category>& cells, int column = 1) {
    return ColumnTable::FromSolution(*Solve(MakeCard(rules, column, cells), 2));
}

// A test with an empty folder of its own below the temporary directory, named by `prefix`, the
// process and the test; removed afterwards.
class FolderTest : public ::testing::Test {
protected:
    explicit FolderTest(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / (prefix_ + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;

private:
    std::string prefix_;
};

}  // namespace velkaro::strategy::testing
