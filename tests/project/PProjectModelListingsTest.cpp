/*
 * Tests the sorted listings of asset names, asset objects and tags. Letters choose the kinds of
 * assets, and for tags a set of flags adds those of scene items and whole dialogs. ListAssets
 * sorts new names in among those the list already held, whereas ListTags leaves earlier entries in
 * front and sorts behind them. The last test runs listings on worker threads while the main thread
 * renames an asset.
 */
#include "project/PProjectModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "AssetFixture.h"
#include "common/StringText.h"
#include "core/text/SStringArray.h"
#include "project/AssetTags.h"

namespace {

// Every place that can hold tags has a tag text of its own, so a result shows where it was read.
// The object's tags also hold a duplicate, an empty text and a number, the scene's objects include
// an entry that is no object, and @odd already begins with the sign that listing adds.
constexpr const char* kListedAssets = R"(
"scenes": [
    {"uid": "S_B", "scene": {"tags": ["hall", "@odd"]},
        "objects": [{"tags": ["placed"]}, "text"], "labels": [{"tags": ["label"]}],
        "doors": [{"tags": ["door", "label"]}], "stills": [{"tags": ["still"]}]},
    {"uid": "S_A"}],
"objects": [{"uid": "O_KEY", "object": {"tags": ["red", "", 3, "red"]}}],
"players": [{"uid": "P_ANN", "player": {"tags": ["hero"]}}],
"roles": [{"uid": "R_X", "role": {"tags": ["role"]}}],
"dialogs": [{"uid": "D_CHAT", "dialog": {"tags": ["talk"],
    "sentence": {"tags": ["deep"], "choices": [{"tags": ["deeper"]}]}}, "tags": ["top"]}]
)";

class AssetListings : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        ASSERT_TRUE(OpenAssets(kListedAssets));
    }
    std::vector<std::string> List(const char* letters, bool unique) {
        SStringArray list;
        project.ListAssets(list, letters, unique);
        return TextsOf(list);
    }
    std::vector<std::string> Tags(const char* letters, uint8_t flags) {
        SStringArray list;
        project.ListTags(list, letters, flags);
        return TextsOf(list);
    }
};

// A repeated letter lists its kind again unless unique is set, and lower-case letters work too.
// The result is in name order across kinds, not in the order of the letters. Unknown, empty or
// null letters give nothing.
TEST_F(AssetListings, NamesOfTheKindsOfTheLettersInNameOrder) {
    struct CASE {
        const char* letters;
        bool unique;
        std::vector<std::string> names;
    } cases[] = {
        {"S", false, {"S_A", "S_B"}},
        {"SS", false, {"S_A", "S_A", "S_B", "S_B"}},
        {"SS", true, {"S_A", "S_B"}},
        {"os", false, {"O_KEY", "S_A", "S_B"}},
        {"RDOPCE", false, {"D_CHAT", "O_KEY", "P_ANN", "R_X"}},
        {"x", false, {}},
        {"", false, {}},
        {nullptr, false, {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.letters ? c.letters : "(null)");
        EXPECT_EQ(List(c.letters, c.unique), c.names);
    }
    SStringArray list;
    list.Add("S_AA");
    list.Add("Z");
    project.ListAssets(list, "S", /*unique=*/true);
    EXPECT_EQ(TextsOf(list), (std::vector<std::string>{"S_A", "S_AA", "S_B", "Z"}));
}

TEST_F(AssetListings, ObjectsInTheOrderOfTheirNames) {
    SArray<SJsonObj*> scenes;
    project.ListAssetsSorted(scenes, "SO");
    ASSERT_EQ(scenes.GetCount(), 3);
    EXPECT_EQ(scenes[0], project.FindAsset("O_KEY"));
    EXPECT_EQ(scenes[1], project.FindAsset("S_A"));
    EXPECT_EQ(scenes[2], project.FindAsset("S_B"));
    SArray<SJsonObj*> none;
    project.ListAssetsSorted(none, "");
    EXPECT_EQ(none.GetCount(), 0);
}

// Letters read the tags in the asset's own settings, and flags work without any letter. For
// dialogs, D gives only @talk, while kTagsOfDialogs searches the whole asset, down to the choices
// and up to top. R gives nothing although the role has tags. The sign is put in front every time,
// so @odd becomes @@odd.
TEST_F(AssetListings, TagsOfAssetsAndSceneItems) {
    struct CASE {
        const char* letters;
        uint8_t flags;
        std::vector<std::string> tags;
    } cases[] = {
        {"O", 0, {"@red"}},
        {"SOPD", 0, {"@@odd", "@hall", "@hero", "@red", "@talk"}},
        {"R", 0, {}},
        {"", 0, {}},
        {"", PProjectModel::kTagsOfObjects, {"@placed"}},
        {"", PProjectModel::kTagsOfLabels | PProjectModel::kTagsOfDoors, {"@door", "@label"}},
        {"", PProjectModel::kTagsOfStills, {"@still"}},
        {"", PProjectModel::kTagsOfDialogs, {"@deep", "@deeper", "@talk", "@top"}},
        {"SOPD",
         255,
         {"@@odd", "@deep", "@deeper", "@door", "@hall", "@hero", "@label", "@placed", "@red",
          "@still", "@talk", "@top"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.letters) + " " + std::to_string(c.flags));
        EXPECT_EQ(Tags(c.letters, c.flags), c.tags);
    }
    SStringArray list;
    list.Add("zebra");
    project.ListTags(list, "OP", 0);
    EXPECT_EQ(TextsOf(list), (std::vector<std::string>{"zebra", "@hero", "@red"}))
        << "what the list held stays in front";
}

TEST_F(AssetListings, TagsAreReadWithoutChangingTheDocument) {
    const SString before = project.GetProjectDocument().ToString(0);
    EXPECT_EQ(Tags("SOPDR", 255).size(), 12u);
    EXPECT_STREQ(project.GetProjectDocument().ToString(0).GetText(), before.GetText());
}

// The last argument is the index where the sorted part begins. @z at index 0 is left alone, @b is
// found and not added again, and @a is inserted before it. Empty texts and entries of other types
// are skipped, and a null array changes nothing.
TEST(AddTagsToList, AddsEachTextOnceFromTheStart) {
    SJsonObj holder;
    ASSERT_TRUE(
        holder.Parse(R"({"tags": ["b", "a", "", 3, null, "a", ["c"], {"d": 1}]})", nullptr));
    SStringArray list;
    list.Add("@z");
    list.Add("@b");
    AddTagsToList(list, holder.GetArray("tags"), 1);
    EXPECT_EQ(TextsOf(list), (std::vector<std::string>{"@z", "@a", "@b"}));
    AddTagsToList(list, nullptr, 0);
    EXPECT_EQ(list.GetCount(), 3);
}

// Listings on workers meet renames on the main thread: each sees every asset
// once, under its old or its new name.
TEST_F(AssetListings, WorkersListWhileAssetsAreRenamed) {
    constexpr int kRounds = 40;
    std::atomic<bool> done = false;
    std::atomic<int> bad = 0;
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; w++)
        workers.emplace_back([&] {
            // Each round fills a list of its own, so the workers share only the project and the
            // two atomics. The document holds six assets, and a rename must never make one missing
            // or double.
            while (!done) {
                SStringArray list;
                project.ListAssets(list, "SOPDR", /*unique=*/false);
                bool hasKey = list.Find("O_KEY") >= 0 || list.Find("O_LAMP") >= 0;
                if (list.GetCount() != 6 || !hasKey) bad++;
            }
        });
    for (int round = 0; round < kRounds; round++) {
        bool even = round % 2 == 0;
        ASSERT_TRUE(project.RenameAsset(even ? "O_KEY" : "O_LAMP", even ? "O_LAMP" : "O_KEY",
                                        /*quiet=*/true));
    }
    // The workers loop until this is set, so it must come before the joins, and bad is final only
    // after them.
    done = true;
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(bad, 0);
}

} // namespace
