/*
 * Checks the order in which the data folder is chosen from three optional inputs, and whether that
 * choice logs anything. The rows of the table go to Resolve as plain values, so no environment
 * variable has to be set.
 */
#include "engine/core/Log.h"
#include "engine/prefs/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using engine::DataFolder;
using engine::Log;
using Env = std::optional<std::string>;

struct ResolveCase {
    const char* name;
    Env overrideDir;
    Env xdg;
    Env home;
    std::filesystem::path expected;  // empty: the current folder's fallback
    bool warns;
};

TEST(DataFolderTest, ResolvesOverrideThenXdgThenHomeThenCurrentFolder) {
    // The fallback is absolute and depends on where the test runs, so it is built here instead of
    // being written into the table.
    const std::filesystem::path here = std::filesystem::current_path() / "outpost16-data";
    const ResolveCase cases[] = {
        {"override wins", "/games/o16", "/xdg", "/home/p", "/games/o16", false},
        {"relative override kept", "saves", "/xdg", "/home/p", "saves", false},
        {"empty override ignored", "", "/xdg", "/home/p", "/xdg/outpost16", true},
        {"absolute xdg", std::nullopt, "/xdg/data", "/home/p", "/xdg/data/outpost16", false},
        {"relative xdg ignored", std::nullopt, "xdg/data", "/home/p", "/home/p/.local/share/outpost16", false},
        {"empty xdg ignored", std::nullopt, "", "/home/p", "/home/p/.local/share/outpost16", false},
        {"no xdg", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/outpost16", false},
        {"no home", std::nullopt, std::nullopt, std::nullopt, here, true},
        {"relative home", std::nullopt, "", "home/p", here, true},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before Resolve: a line left in the log by an earlier row would make this row
        // look as if it had warned.
        Log::Clear();
        EXPECT_EQ(DataFolder::Resolve(c.overrideDir, c.xdg, c.home), c.expected);
        EXPECT_EQ(!Log::TakeSince().empty(), c.warns);
    }
}

}  // namespace
