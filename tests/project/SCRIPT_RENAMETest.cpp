/*
 * Checks the table that GetScriptRenames returns, which pairs old script names with new ones. The
 * first test walks the whole table for the properties a row must have; the second looks up chosen
 * rows by old name and pins their new names, along with the two ends of the table. Both only read
 * the table.
 */
#include "project/SCRIPT_RENAME.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/base/Characters.h"

namespace {

TEST(ScriptRenames, HoldEachOldNameOnceWithANewName) {
    std::span<const SCRIPT_RENAME> renames = GetScriptRenames();
    EXPECT_EQ(renames.size(), 172u);
    std::set<std::string> oldNames;
    for (const SCRIPT_RENAME& rename : renames) {
        // Fatal checks, because a null name would go on into std::string and the trace below.
        ASSERT_NE(rename.oldName, nullptr);
        ASSERT_NE(rename.newName, nullptr);
        SCOPED_TRACE(rename.oldName);
        // insert gives false in second when the set already holds the name, so a repeated old name
        // fails here.
        EXPECT_TRUE(oldNames.insert(rename.oldName).second) << "twice";
        EXPECT_TRUE(IsIdentifier(rename.oldName, 0));
        EXPECT_TRUE(IsIdentifier(rename.newName, 0));
        EXPECT_STRNE(rename.oldName, rename.newName);
    }
}

TEST(ScriptRenames, FollowTheirRulesAndExceptions) {
    struct CASE {
        const char* oldName;
        const char* newName;
    } cases[] = {
        {"ifNot", "if_not"},
        {"setDoorTitle", "set_door_title"},
        {"crossfadeLastSong", "crossfade_last_song"},
        {"hasChoice", "choice"},
        {"isCurCellFlag", "cur_cell_flag"},
        {"isSubObj", "sub_obj"},
        {"isAnim", "animation"},
        {"isLookingAt", "looking"},
        {"isSaveGameAllowed", "savegame_allowed"},
        {"lookAt", "look"},
        {"oldStep", "old_scene"},
        {"osWINDOWS", "os_windows"},
        {"steamHasAchievement", "steam_achievement"},
        {"showAds", "show_ads"},
    };
    std::span<const SCRIPT_RENAME> renames = GetScriptRenames();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.oldName);
        auto found = std::find_if(renames.begin(), renames.end(), [&](const SCRIPT_RENAME& r) {
            return std::string(r.oldName) == c.oldName;
        });
        // Has to be fatal: found is dereferenced on the next line.
        ASSERT_NE(found, renames.end());
        EXPECT_STREQ(found->newName, c.newName);
    }
    EXPECT_STREQ(renames.front().oldName, "ifNot");
    EXPECT_STREQ(renames.back().oldName, "showAds");
}

} // namespace
