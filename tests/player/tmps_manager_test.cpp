/*
 * Checks the temporary-file manager. Its name prefix is a tilde plus five capitals that depend
 * only on the seed. When the manager is destroyed, it deletes the regular files handed to Add and
 * leaves everything else.
 */
#include "player/core/TmpsManagerUnit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace player {
namespace {

bool IsTildeAndFiveCapitals(const std::string& prefix) {
    if (prefix.size() != 6 || prefix[0] != '~') return false;
    for (size_t i = 1; i < prefix.size(); ++i)
        if (prefix[i] < 'A' || prefix[i] > 'Z') return false;
    return true;
}

bool Exists(const std::filesystem::path& path) { return std::filesystem::exists(path); }

TEST(TmpsManager, PrefixIsATildeAndFiveCapitalsFromTheSeed) {
    const TTmpsManager a("T\\", 1234);
    const TTmpsManager b("T\\", 1234);
    EXPECT_TRUE(IsTildeAndFiveCapitals(a.Prefix())) << a.Prefix();
    // Two managers with the same seed give the same prefix.
    EXPECT_EQ(a.Prefix(), b.Prefix());
    EXPECT_EQ(a.Folder(), "T\\");
    EXPECT_EQ(a.Extension(), ".tmp");
    EXPECT_TRUE(IsTildeAndFiveCapitals(TmpsManager().Prefix()));
    EXPECT_EQ(TmpsManager().Folder().back(), '\\');
}

TEST(TmpsManager, DeletesItsRegularFilesAtTheEndAndNothingElse) {
    const auto dir = std::filesystem::temp_directory_path() / "tmps_manager_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder");
    std::ofstream(dir / "one.tmp") << "1";
    std::ofstream(dir / "kept.tmp") << "2";
    {
        TTmpsManager manager((dir.string() + "\\"), 1);
        // A missing file and a folder are added alongside a real one; destruction must pass over
        // both and leave the folder in place.
        manager.Add((dir / "one.tmp").string());
        manager.Add((dir / "missing.tmp").string());
        manager.Add((dir / "folder").string());
        EXPECT_TRUE(Exists(dir / "one.tmp"));
    }
    // one.tmp disappears only once the block ends and the manager is destroyed; kept.tmp was never
    // added and stays.
    EXPECT_FALSE(Exists(dir / "one.tmp"));
    EXPECT_TRUE(Exists(dir / "kept.tmp"));
    EXPECT_TRUE(Exists(dir / "folder"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace player
