/*
 * Exercises the registry that maps asset names to JSON objects and keeps a separate list of those
 * added as scenes. The first tests drive a PAssetRegistry directly and follow one change at a time
 * through exact look-up, look-up ignoring case and the scene list, which have to stay in step. The
 * last test goes through an open project instead, with threads reading while the main thread loads
 * and unloads the same assets.
 */
#include "project/PAssetRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ProjectFixture.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"

namespace {

TEST(PAssetRegistry, KeepsTheFirstObjectOfAName) {
    SJsonObj first, second, scene;
    PAssetRegistry registry;
    EXPECT_TRUE(registry.Add("O_A", &first, false));
    EXPECT_FALSE(registry.Add("O_A", &second, false));
    EXPECT_TRUE(registry.Add("S_A", &scene, true));
    // The refused Add must leave the first pointer in place. The count of 2 is O_A plus S_A, as
    // scenes are counted with the other assets.
    EXPECT_EQ(registry.Find("O_A"), &first);
    EXPECT_EQ(registry.GetCount(), 2);
    SArray<SJsonObj*> scenes = registry.CopyScenes();
    ASSERT_EQ(scenes.GetCount(), 1);
    EXPECT_EQ(scenes[0], &scene);
    registry.RemoveAll();
    EXPECT_EQ(registry.Find("O_A"), nullptr);
    EXPECT_EQ(registry.CopyScenes().GetCount(), 0);
}

TEST(PAssetRegistry, KeepsScenesInAddressOrder) {
    SJsonObj scenes[4];
    PAssetRegistry registry;
    const char* names[] = {"S_D", "S_B", "S_A", "S_C"};
    // Neither the order of adding (2, 0, 3, 1) nor the order of the names (2, 1, 3, 0) matches the
    // array, so only sorting by address gives 0 to 3.
    for (int i : {2, 0, 3, 1})
        registry.Add(names[i], &scenes[i], true);
    SArray<SJsonObj*> list = registry.CopyScenes();
    ASSERT_EQ(list.GetCount(), 4);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(list[i], &scenes[i]);
}

TEST(PAssetRegistry, RemovesAndRekeysNamesWithTheirScenes) {
    SJsonObj hall, key, box;
    PAssetRegistry registry;
    registry.Add("S_HALL", &hall, true);
    registry.Add("O_KEY", &key, false);
    registry.Add("O_BOX", &box, false);
    EXPECT_FALSE(registry.Rekey("O_KEY", "O_BOX")) << "taken";
    EXPECT_FALSE(registry.Rekey("O_NONE", "O_LAMP"));
    EXPECT_TRUE(registry.Rekey("O_KEY", "O_LAMP"));
    EXPECT_EQ(registry.Find("O_LAMP"), &key);
    EXPECT_EQ(registry.Find("O_KEY"), nullptr);
    EXPECT_TRUE(registry.Rekey("S_HALL", "S_CORRIDOR"));
    ASSERT_EQ(registry.CopyScenes().GetCount(), 1) << "the scene keeps its place in the list";
    // Removal compares the exact spelling, unlike FindNoCase.
    EXPECT_FALSE(registry.Remove("s_corridor"));
    EXPECT_TRUE(registry.Remove("S_CORRIDOR"));
    EXPECT_EQ(registry.CopyScenes().GetCount(), 0);
    EXPECT_FALSE(registry.Remove("S_CORRIDOR"));
    std::vector<std::string> names;
    for (const PAssetRegistry::ASSET_ENTRY& entry : registry.CopyEntries())
        names.push_back(entry.uid.GetText());
    // Entries come out in name order: O_BOX is first although the key was added before the box.
    EXPECT_EQ(names, (std::vector<std::string>{"O_BOX", "O_LAMP"}));
}

TEST(PAssetRegistry, FindsANameIgnoringTheCaseOfItsLetters) {
    SJsonObj key;
    PAssetRegistry registry;
    registry.Add("O_Key2", &key, false);
    for (const char* name : {"O_Key2", "o_key2", "O_KEY2"})
        EXPECT_EQ(registry.FindNoCase(name), &key) << name;
    // A shorter name, a longer one, an empty one and a null pointer must all miss; only whole
    // names match.
    for (const char* name : {"O_KEY", "O_KEY22", "", static_cast<const char*>(nullptr)})
        EXPECT_EQ(registry.FindNoCase(name), nullptr) << (name ? name : "(null)");
}

// Among names that differ only in letter case the first in name order is
// found, and the look-up follows every removal and renaming.
TEST(PAssetRegistry, FindingIgnoringCaseFollowsEveryChange) {
    SJsonObj upper, lower, door;
    PAssetRegistry registry;
    ASSERT_TRUE(registry.Add("O_key", &lower, false));
    ASSERT_TRUE(registry.Add("O_KEY", &upper, false));
    ASSERT_TRUE(registry.Add("O_Door", &door, false));
    EXPECT_EQ(registry.FindNoCase("o_key"), &upper) << "capitals order first";

    ASSERT_TRUE(registry.Remove("O_KEY"));
    // With O_KEY gone, the look-up has to fall back to the other spelling that is still
    // registered.
    EXPECT_EQ(registry.FindNoCase("O_KEY"), &lower);

    ASSERT_TRUE(registry.Rekey("O_key", "O_Lock"));
    EXPECT_EQ(registry.FindNoCase("o_key"), nullptr);
    EXPECT_EQ(registry.FindNoCase("o_LOCK"), &lower);
    EXPECT_FALSE(registry.Rekey("O_Lock", "O_Door"));
    EXPECT_EQ(registry.FindNoCase("o_lock"), &lower) << "a refused renaming changes nothing";
    EXPECT_EQ(registry.FindNoCase("o_door"), &door);

    registry.RemoveAll();
    for (const char* name : {"o_lock", "O_DOOR"})
        EXPECT_EQ(registry.FindNoCase(name), nullptr) << name;
    // The same object returns under another spelling, so an entry left over from before RemoveAll
    // would show here.
    ASSERT_TRUE(registry.Add("o_DOOR", &door, false));
    EXPECT_EQ(registry.FindNoCase("O_Door"), &door);
}

class AssetLock : public ProjectFixture {};

// Workers look assets up while the main thread opens and closes the project.
TEST_F(AssetLock, LookupsFromWorkersMeetOpeningAndClosing) {
    constexpr int kAssets = 200;
    std::set<std::string> names;
    SJsonObj document;
    document.GetObj("general")->SetString("version", "15");
    // Odd numbers become objects and even ones scenes, 100 of each, with sids from 1 to 200.
    for (int i = 0; i < kAssets; i++) {
        std::string name = (i % 2 ? "O_THING" : "S_PLACE") + std::to_string(i);
        names.insert(name);
        SJsonObj* asset = document.GetArray(i % 2 ? "objects" : "scenes")->AddObj(-1);
        asset->SetString("uid", name.c_str());
        asset->SetInt("sid", i + 1);
    }
    std::string path = WriteProject(document.ToString(0).GetText());

    std::atomic<bool> stop = false;
    std::atomic<int> found = 0;
    std::vector<std::string> strays;
    std::mutex straysLock;
    auto lookUp = [&](int seed) {
        // Steps of 7 share no factor with 200, so each worker gets round to every asset, starting
        // at its own seed. As 200 is even, i and i % 200 have the same parity, and the name built
        // is always one from the document.
        for (int i = seed; !stop; i += 7) {
            std::string name = (i % 2 ? "O_THING" : "S_PLACE") + std::to_string(i % kAssets);
            if (project.FindAsset(name.c_str())) found++;
            std::string uid = project.GetAssetUidBySid(i % (kAssets + 1)).GetText();
            // An empty uid is a fair answer while the project is closed or for sid 0. Other text
            // must be one of the names written above. The set needs no lock because nothing
            // changes it once the workers run.
            if (!uid.empty() && !names.count(uid)) {
                std::lock_guard<std::mutex> guard(straysLock);
                strays.push_back(uid);
            }
        }
    };
    std::vector<std::thread> workers;
    for (int seed = 0; seed < 4; seed++)
        workers.emplace_back(lookUp, seed);
    for (int round = 0; round < 50; round++) {
        ASSERT_TRUE(project.OpenProject(path.c_str(), false));
        project.CloseProject();
    }
    // The workers loop until this is set, so it has to come before the joins. After them strays
    // can be read without its lock.
    stop = true;
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_TRUE(strays.empty()) << strays.front();
}

} // namespace
