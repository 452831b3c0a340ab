#pragma once
// Strategy tables for the window's tests, prepared once for every test program of the build and
// copied into the cache folder of the running test: a test of the computer or the coach does not
// wait for a computation that it does not test, however slow the machine. The shared folder is
// SharedTableFolder (tests/support/shared_tables.h); a table missing there is computed there
// first.

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <filesystem>
#include <string>
#include <system_error>

#include "game/rules.h"
#include "strategy/names.h"
#include "strategy/strategy.h"
#include "tests/support/shared_tables.h"

namespace velkaro::testing {

// Puts the table files of `rules` into the folder where the window's engine looks for them
// ($XDG_CACHE_HOME/velkaro), so that its first request loads them instead of computing. The
// table is not in the engine's memory yet: a computer or a coach still asks for it first.
inline void UsePreparedTable(RuleSet rules) {
    namespace fs = std::filesystem;
    const fs::path shared = SharedTableFolder();
    std::error_code error;
    fs::create_directories(shared, error);
    {
        strategy::Engine engine(shared);
        ASSERT_TRUE(engine.Prepare(rules)) << "the table of " << strategy::RuleSetName(rules);
    }
    const fs::path cache =
        fs::path(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation).toStdString()) / "velkaro";
    fs::create_directories(cache, error);
    ASSERT_FALSE(error) << cache << ": " << error.message();
    const std::string prefix = std::string(strategy::RuleSetName(rules)) + "-";
    int copied = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(shared)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || entry.path().extension() != ".table") continue;
        fs::copy_file(entry.path(), cache / name, fs::copy_options::overwrite_existing, error);
        ASSERT_FALSE(error) << name << ": " << error.message();
        ++copied;
    }
    ASSERT_GT(copied, 0) << "no table file of " << strategy::RuleSetName(rules) << " in " << shared;
}

}  // namespace velkaro::testing
