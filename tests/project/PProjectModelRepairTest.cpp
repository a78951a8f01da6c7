/*
 * Tests the repair of a project's asset and scene item ids, and the asset update that goes with
 * it. Each test writes a small JSON project or opens the fixture file, places picture files where
 * needed, runs a repair and compares ids, counters, files on disk and the calls recorded by the
 * fixture's project object. The id rule under test is one of counters: an id stays if it is a
 * positive integer below the counter and not yet taken, otherwise it gets the counter's value and
 * the counter goes up. FixProject does the repair proper, and FinishFixProject comes after it to
 * flush pages, clear build outputs and save.
 */
#include "project/PProjectModel.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "ProjectFixture.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonValue.h"

namespace {

using Calls = std::vector<std::string>;
using Ids = std::vector<int>;

// Every repair step at once, as the full task test and the test without a project pass it.
constexpr int kAllFlags = PProjectModel::kFixIds | PProjectModel::kFixAssets |
                          PProjectModel::kFixPreviews | PProjectModel::kFixReport |
                          PProjectModel::kFixCleanBinaries;

class ProjectRepair : public ProjectFixture {
protected:
    // Opens a project of the document and forgets the calls.
    void Open(const std::string& document) {
        // A failed ASSERT leaves just this helper, not the test that called it, so the document is
        // printed to show which one did not open.
        ASSERT_TRUE(project.OpenProject(WriteProject(document).c_str(), false)) << document;
        project.calls.clear();
    }
    void OpenRepairFixture() {
        // The two still folders are made after the project is open, so a test needs to add only
        // the pictures it wants there.
        ASSERT_TRUE(OpenFixture("Repair.varnok"));
        MakeFolder(kYardStills);
        MakeFolder(kHallStills);
    }
    // Reads ids in array order, which is also the order in which new ones are given out. Elements
    // that are not objects are skipped, so the result can be shorter than the array. The scene
    // must exist, because the result of FindAsset is used unchecked.
    Ids ItemIds(const char* scene, const char* array) {
        Ids ids;
        SJsonArray* items = project.FindAsset(scene)->GetArray(array);
        for (int i = 0; i < items->GetCount(); i++)
            if (SJsonObj* item = SJsonItem::AsObj(items->GetItemAt(i)))
                ids.push_back(item->GetInt("id"));
        return ids;
    }
    // The scene's counter is the lowest id not yet given out, so after a repair it lies above the
    // id of each item.
    int NextId(const char* scene) {
        return project.FindAsset(scene)->GetObj("scene")->GetInt("nextID");
    }
    std::vector<std::string> Pictures(const char* folder) { return OsNames(folder); }

    static constexpr const char* kHallStills = "Demo/ASSET/SCENE/S_HALL/STILL";
    static constexpr const char* kYardStills = "Demo/ASSET/SCENE/S_YARD/STILL";
};

// With counter 9 and the ids 5, 5, 0, the first 5 stays, the second takes 9, the 0 takes 10, and
// 11 is stored as the next one. An id at or above the counter is replaced even if nobody else
// holds it: 12 becomes 9. Without a usable counter, counting starts at 1, so 4 and 2 both fail the
// test and become 1 and 2. A string "2" does not count as an id and does not reserve 2 for itself
// either.
TEST_F(ProjectRepair, AssetIdsBecomeUniqueBelowTheCounter) {
    struct CASE {
        const char* assets;
        // Null leaves the "meta" member out of the document altogether, which differs from a
        // "meta" of the wrong type.
        const char* meta;
        Ids sids; // in name order
        int next;
    } cases[] = {
        {R"("cinematics":[{"uid":"C_A","sid":5}],"objects":[{"uid":"O_B","sid":5}],
            "scenes":[{"uid":"S_C","sid":0}])",
         R"({"nextAssetID":9})",
         {5, 9, 10},
         11},
        {R"("roles":[{"uid":"R_A","sid":12}],"scenes":[{"uid":"S_B","sid":3}])",
         R"({"nextAssetID":9})",
         {9, 3},
         10},
        {R"("roles":[{"uid":"R_A","sid":4}],"scenes":[{"uid":"S_B","sid":2}])", nullptr, {1, 2}, 3},
        {R"("roles":[{"uid":"R_A","sid":4}],"scenes":[{"uid":"S_B","sid":2}])",
         R"("x")",
         {1, 2},
         3},
        {R"("roles":[{"uid":"R_A","sid":4}],"scenes":[{"uid":"S_B","sid":2}])",
         R"({"nextAssetID":"9"})",
         {1, 2},
         3},
        {R"("roles":[{"uid":"R_A","sid":-3}],"scenes":[{"uid":"S_B","sid":-3}])",
         R"({"nextAssetID":5})",
         {5, 6},
         7},
        {R"("roles":[{"uid":"R_A","sid":"2"}],"scenes":[{"uid":"S_B","sid":2}])",
         R"({"nextAssetID":5})",
         {5, 2},
         6},
        {R"("roles":[{"uid":"R_A","sid":1}],"scenes":[{"uid":"S_B"}])",
         R"({"nextAssetID":2147483646})",
         {1, 2147483646},
         2147483647},
        // A counter that cannot number the rest starts again from 1.
        {R"("roles":[{"uid":"R_A","sid":1}],"scenes":[{"uid":"S_B"}])",
         R"({"nextAssetID":2147483647})",
         {1, 2},
         3},
        {R"("roles":[{"uid":"R_A","sid":6000000000}],"scenes":[{"uid":"S_B","sid":7}])",
         R"({"nextAssetID":8000000000})",
         {1, 2},
         3},
    };
    for (const CASE& c : cases) {
        // The same assets text appears in several rows, so a failure is told apart by the expected
        // values, not by this trace.
        SCOPED_TRACE(c.assets);
        std::string meta = c.meta ? std::string(R"(,"meta":)") + c.meta : "";
        Open(std::string(R"({"general":{"version":"15"},)") + c.assets + meta + "}");
        project.FixProjectIds();
        Ids sids;
        // One fixed list serves all rows: names a row does not define are skipped, and the rest
        // come out in name order, as the expected ids are written.
        for (const char* name : {"C_A", "O_B", "R_A", "S_B", "S_C"})
            if (SJsonObj* asset = project.FindAsset(name)) sids.push_back(asset->GetInt("sid"));
        EXPECT_EQ(sids, c.sids);
        EXPECT_EQ(project.GetProjectDocument().GetObj("meta")->GetInt("nextAssetID"), c.next);
        // Repairing asset ids alone reports neither progress nor status.
        EXPECT_TRUE(project.TakeCalls().empty());
        // Closing here lets the next row open its own document under the same project path.
        project.CloseProject();
    }
}

// The arrays of a scene share one set of ids. Objects 1 and 2 stay, label 2 repeats an object's id
// and takes 4, and still 7 is not below the counter 4 and takes 5, leaving 6 as the next id. The
// picture must be renamed along with its still, since its file name is the id.
TEST_F(ProjectRepair, SceneItemIdsAndStillPicturesFollowTheCounter) {
    Open(R"({"general":{"version":"15"},"scenes":[{"uid":"S_A","scene":{"nextID":4},
        "objects":[{"id":1},{"id":2}],"labels":[{"id":2}],"stills":[{"id":7}]}]})");
    MakeFolder("Demo/ASSET/SCENE/S_A/STILL");
    MakeFile("Demo/ASSET/SCENE/S_A/STILL/7.png", "seven");
    project.FixProjectIds();
    EXPECT_EQ(ItemIds("S_A", "objects"), (Ids{1, 2}));
    EXPECT_EQ(ItemIds("S_A", "labels"), (Ids{4}));
    EXPECT_EQ(ItemIds("S_A", "stills"), (Ids{5}));
    EXPECT_EQ(NextId("S_A"), 6);
    EXPECT_EQ(OsNames("Demo/ASSET/SCENE/S_A/STILL"), (std::vector<std::string>{"5.png"}));
    EXPECT_EQ(ReadFile("Demo/ASSET/SCENE/S_A/STILL/5.png"), "seven");
}

// Arrays that are absent and members of another type, here a string for "doors" and an object for
// "walls", must all end up as arrays, while a proper one keeps its content.
TEST_F(ProjectRepair, EverySceneItemArrayIsThereAfterwards) {
    Open(
        R"({"general":{"version":"15"},"scenes":[{"uid":"S_B","sid":1,"doors":"bad","scene":{"nextID":5},
        "walls":{"id":3},"labels":[{"id":2}]}]})");
    // A null name list means the whole project rather than nothing.
    project.FixProject(PProjectModel::kFixIds, nullptr);
    SJsonObj* scene = project.FindAsset("S_B");
    for (const char* key :
         {"objects", "labels", "doors", "shots", "walls", "stills", "timelines"}) {
        SCOPED_TRACE(key);
        // Get is used instead of GetArray because GetArray would create a missing array itself,
        // and the test would then pass without any repair.
        SJsonArray* array = SJsonItem::AsArray(scene->Get(key));
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(array->GetCount(), std::string(key) == "labels" ? 1 : 0);
    }
    EXPECT_EQ(ItemIds("S_B", "labels"), (Ids{2}));
}

// Still 1 clashes with object 1 and takes the counter's 8, but there is no 1.png to bring along.
// An 8.png left from earlier would then appear as this still's picture, so it has to go.
TEST_F(ProjectRepair, NewIdentifierWithoutPictureRemovesTheOneThere) {
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        Open(R"({"general":{"version":"15"},"scenes":[{"uid":"S_A","scene":{"nextID":8},
            "objects":[{"id":1}],"stills":[{"id":1}]}]})");
        MakeFolder("Demo/ASSET/SCENE/S_A/STILL");
        MakeFile("Demo/ASSET/SCENE/S_A/STILL/8.png", "stale");
        // Without write permission on the file itself, the leftover must still be removed.
        if (readOnly) chmod(Os("Demo/ASSET/SCENE/S_A/STILL/8.png").c_str(), 0444);
        project.FixProjectIds();
        EXPECT_EQ(ItemIds("S_A", "stills"), (Ids{8}));
        EXPECT_FALSE(OsExists("Demo/ASSET/SCENE/S_A/STILL/8.png"));
        project.CloseProject();
    }
}

// Two stills of one identifier showed one picture; each keeps a copy of it.
TEST_F(ProjectRepair, StillsSharingAnIdEachKeepThePicture) {
    OpenRepairFixture();
    // Both stills of the scene carry id 5 and the counter is 9. The first keeps 5, the second
    // takes 9, and as 5.png is still needed, 9.png has to be a copy and not a rename.
    MakeFile(std::string(kYardStills) + "/5.png", "five");
    project.FixProjectIds();
    EXPECT_EQ(ItemIds("S_YARD", "stills"), (Ids{5, 9}));
    EXPECT_EQ(NextId("S_YARD"), 10);
    EXPECT_EQ(Pictures(kYardStills), (std::vector<std::string>{"5.png", "9.png"}));
    EXPECT_EQ(ReadFile(std::string(kYardStills) + "/5.png"), "five");
    EXPECT_EQ(ReadFile(std::string(kYardStills) + "/9.png"), "five");

    // Both renumbered: the first takes a copy, the last the file itself.
    project.FindAsset("S_YARD")->GetObj("scene")->SetInt("nextID", 1);
    // The second still goes from 9 back to 5, so both share 5 again and neither is below the
    // counter 1. They become 1 and 2, both fed from 5.png, which is gone afterwards. The file
    // 9.png belongs to no still now and is left alone.
    project.FindAsset("S_YARD")->GetArray("stills")->GetObjAt(1)->SetInt("id", 5);
    project.FixProjectIds();
    EXPECT_EQ(ItemIds("S_YARD", "stills"), (Ids{1, 2}));
    EXPECT_EQ(Pictures(kYardStills), (std::vector<std::string>{"1.png", "2.png", "9.png"}));
    EXPECT_EQ(ReadFile(std::string(kYardStills) + "/1.png"), "five");
    EXPECT_EQ(ReadFile(std::string(kYardStills) + "/2.png"), "five");
}

// Follows one counter through a whole scene: new ids run from 10 to 16 over objects, labels,
// doors, stills and timelines in that order, and 17 remains as the next. Each picture has its own
// content, so the file contents show which old id a new one came from: 13.png is a copy of 3.png,
// while 0.png and 99.png move to 14.png and 15.png.
TEST_F(ProjectRepair, FixtureSceneEndsWithUniqueIdsAndItsPictures) {
    OpenRepairFixture();
    std::string stills = std::string(kHallStills) + "/";
    MakeFile(stills + "3.png", "three");
    MakeFile(stills + "0.png", "zero");
    MakeFile(stills + "99.png", "ninety-nine");
    project.FixProjectIds();
    EXPECT_EQ(ItemIds("S_HALL", "objects"), (Ids{1, 10}));
    EXPECT_EQ(ItemIds("S_HALL", "labels"), (Ids{11}));
    EXPECT_EQ(ItemIds("S_HALL", "doors"), (Ids{12}));
    EXPECT_EQ(ItemIds("S_HALL", "shots"), (Ids{2}));
    EXPECT_EQ(ItemIds("S_HALL", "stills"), (Ids{3, 13, 14, 15}));
    EXPECT_EQ(ItemIds("S_HALL", "timelines"), (Ids{16}));
    EXPECT_EQ(NextId("S_HALL"), 17);
    EXPECT_EQ(ItemIds("S_HALL", "walls"), Ids{}) << "a member of another type becomes an array";
    EXPECT_EQ(Pictures(kHallStills),
              (std::vector<std::string>{"13.png", "14.png", "15.png", "3.png"}));
    EXPECT_EQ(ReadFile(stills + "3.png"), "three");
    EXPECT_EQ(ReadFile(stills + "13.png"), "three");
    EXPECT_EQ(ReadFile(stills + "14.png"), "zero");
    EXPECT_EQ(ReadFile(stills + "15.png"), "ninety-nine");

    // A second repair finds nothing to change.
    std::string fixed = project.GetProjectDocument().ToString(0).GetText();
    project.FixProjectIds();
    // Comparing the whole text also catches members added or reordered by a repeated repair, which
    // comparing ids would miss.
    EXPECT_EQ(project.GetProjectDocument().ToString(0).GetText(), fixed);
}

// A "meta" that is an array and a "scene" that is a string are replaced by objects with a fresh
// counter. In S_A the ids -4, -4, "2" and 3.5 are all unusable and become 1 to 4. In S_B the
// counter -7 is unusable too, so counting starts at 1: label 1 is given 1 anew, and 2147483648,
// one more than a 32-bit int holds, becomes 2.
TEST_F(ProjectRepair, IllTypedCountersAndIdsEndConsistent) {
    Open(R"({"general":{"version":"15"},"meta":[1],"scenes":[
        {"uid":"S_A","sid":"1","scene":"odd","objects":[{"id":-4},{"id":-4},{"id":"2"},{"id":3.5}]},
        {"uid":"S_B","sid":-1,"scene":{"nextID":-7},"labels":[{"id":1},{"id":2147483648}]}]})");
    project.FixProjectIds();
    EXPECT_EQ(project.FindAsset("S_A")->GetInt("sid"), 1);
    EXPECT_EQ(project.FindAsset("S_B")->GetInt("sid"), 2);
    EXPECT_EQ(project.GetProjectDocument().GetObj("meta")->GetInt("nextAssetID"), 3);
    EXPECT_EQ(ItemIds("S_A", "objects"), (Ids{1, 2, 3, 4}));
    EXPECT_EQ(NextId("S_A"), 5);
    EXPECT_EQ(ItemIds("S_B", "labels"), (Ids{1, 2}));
    EXPECT_EQ(NextId("S_B"), 3);
}

// An empty name list goes through the whole project, and a filled one is followed in its own
// order. Progress is shown for each name, even for S_NONE, which does not exist, and s_hall, whose
// case is wrong. The count covers objects and scenes that were really updated: the long row names
// six assets but reports 2, for O_KEY and S_HALL. R_HOME gets a thumbnail, yet that alone does not
// count.
TEST_F(ProjectRepair, AssetUpdateCountsWhatWasUpdated) {
    OpenRepairFixture();
    project.assetsChange = true;
    const std::string temp = Path("Demo\\TEMP\\");
    struct CASE {
        int flags;
        std::vector<const char*> names;
        // The answer the stubbed object update gives. With false, O_KEY is still processed but the
        // status says 0.
        bool objectsUpdate;
        Calls calls;
    } cases[] = {
        {PProjectModel::kFixAssets | PProjectModel::kFixReport,
         {},
         true,
         {"SetProgressText Fixing\x85\r\nO_HAT", "UpdateObject O_HAT silent",
          "SetProgressText Fixing\x85\r\nO_KEY", "UpdateObject O_KEY silent",
          "SetProgressText Fixing\x85\r\nS_HALL", "PackStills S_HALL 1",
          "SetProgressText Fixing\x85\r\nS_YARD", "PackStills S_YARD 1",
          "SetStatusText 4 assets fixed"}},
        {PProjectModel::kFixAssets | PProjectModel::kFixReport,
         {"O_KEY"},
         false,
         {"SetProgressText Fixing\x85\r\nO_KEY", "UpdateObject O_KEY silent",
          "SetStatusText 0 asset fixed"}},
        {PProjectModel::kFixAssets | PProjectModel::kFixPreviews | PProjectModel::kFixReport,
         {"O_KEY", "D_TALK", "R_HOME", "S_NONE", "s_hall", "S_HALL"},
         true,
         {"SetProgressText Fixing\x85\r\nO_KEY", "UpdateObject O_KEY force silent",
          "SetProgressText Fixing\x85\r\nD_TALK", "SetProgressText Fixing\x85\r\nR_HOME",
          "MakeThumbnail R_HOME " + temp, "SetProgressText Fixing\x85\r\nS_NONE",
          "SetProgressText Fixing\x85\r\ns_hall", "SetProgressText Fixing\x85\r\nS_HALL",
          "PackStills S_HALL 1", "MakeThumbnail S_HALL " + temp, "SetStatusText 2 assets fixed"}},
        {PProjectModel::kFixAssets,
         {"R_HOME", "P_HERO"},
         true,
         {"SetProgressText Fixing\x85\r\nR_HOME", "SetProgressText Fixing\x85\r\nP_HERO"}},
        {PProjectModel::kFixAssets | PProjectModel::kFixReport,
         {"S_YARD"},
         true,
         {"SetProgressText Fixing\x85\r\nS_YARD", "PackStills S_YARD 1",
          "SetStatusText 1 asset fixed"}},
        {PProjectModel::kFixReport, {"S_YARD"}, true, {"SetStatusText 0 asset fixed"}},
    };
    for (const CASE& c : cases) {
        // The last call is usually the status line, which is enough to name the row.
        SCOPED_TRACE(c.calls.empty() ? "none" : c.calls.back());
        SStringArray names;
        for (const char* name : c.names)
            names.Add(name);
        project.objectsUpdate = c.objectsUpdate;
        project.FixProject(c.flags, &names);
        // The whole list is compared in order, so the progress text has to come before the work on
        // its asset, and the status last. Without kFixReport there is no status, and with
        // kFixReport alone there is no progress.
        EXPECT_EQ(project.TakeCalls(), c.calls);
    }
}

// A repair that changes no byte of an asset does not count it: a project in order
// reports nothing fixed, and a file of other bytes below the asset's folder counts.
TEST_F(ProjectRepair, OnlyAssetsWhoseBytesChangedCountAsFixed) {
    OpenRepairFixture();
    MakeFolder("Demo/ASSET/SCENE/S_HALL/PACK");
    // The rows run in order on one project, and each finds the files the row before it left
    // behind. That is why "page one" counts the first time and not the second. "page two" has the
    // same length as "page one", so comparing file sizes would not be enough to notice the change.
    struct CASE {
        const char* packed; // what packing S_HALL writes into its PACK folder, or null
        bool emptyMember;   // packing adds members the project file leaves out
        const char* status;
    } cases[] = {
        {nullptr, false, "SetStatusText 0 asset fixed"},
        {nullptr, true, "SetStatusText 0 asset fixed"},
        {"page one", false, "SetStatusText 1 asset fixed"},
        {"page one", false, "SetStatusText 0 asset fixed"}, // the same bytes again
        {"page two", false, "SetStatusText 1 asset fixed"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.packed ? c.packed : c.emptyMember ? "empty members" : "nothing");
        // The callback holds the row by reference, so each turn of the loop installs a new one
        // before the repair runs. Other scenes return at once and stay unchanged, which keeps the
        // count at 0 or 1.
        project.whilePacking = [this, &c](const std::string& name) {
            if (name != "S_HALL") return;
            if (c.packed) MakeFile("Demo/ASSET/SCENE/S_HALL/PACK/0.png", c.packed);
            if (c.emptyMember) {
                SJsonObj* scene = project.FindAsset("S_HALL");
                // Asking for the missing array creates it empty, and the zero below is stored as a
                // member. Both alter the document in memory but not what is written to the project
                // file, so the scene must not count as fixed.
                scene->GetArray("packed");
                scene->SetInt("packCount", 0);
            }
        };
        project.calls.clear();
        project.FixProject(PProjectModel::kFixAssets | PProjectModel::kFixReport, nullptr);
        EXPECT_EQ(project.CallsOf("SetStatusText"), Calls{c.status});
    }
}

// Null stands for the whole project and is accepted once one is open. An empty list is refused
// here, although FixProject itself would take it as the whole project, so the check belongs before
// the call.
TEST_F(ProjectRepair, BusyTaskStartsOnlyWithAProjectAndNames) {
    SStringArray empty;
    SStringArray names;
    names.Add("S_HALL");
    EXPECT_FALSE(project.CanFixProject(nullptr));
    EXPECT_FALSE(project.CanFixProject(&names));
    OpenRepairFixture();
    EXPECT_TRUE(project.CanFixProject(nullptr));
    EXPECT_TRUE(project.CanFixProject(&names));
    EXPECT_FALSE(project.CanFixProject(&empty));
}

// The run step on a worker, the end step back on this thread, as the busy page runs them.
TEST_F(ProjectRepair, FixTaskRunsOnAWorkerThenCleansAndSaves) {
    OpenRepairFixture();
    project.assetsChange = true;
    // Marking the project as modified gives the end step something to save. The calls are cleared
    // after it, so that its own notification is not counted.
    project.SetModified(true);
    project.calls.clear();
    std::thread worker([&] { project.FixProject(kAllFlags, nullptr); });
    // The join comes before any look at the project, so the two threads do not use it at the same
    // time.
    worker.join();
    EXPECT_EQ(project.CallsOf("SetStatusText"), Calls{"SetStatusText 4 assets fixed"});
    EXPECT_EQ(project.CallsOf("MakeThumbnail").size(), 2u);
    project.calls.clear();
    MakeFolder("Demo/BINARIES");
    // The file stands for an earlier build's output: cleaning must empty the folder but leave the
    // folder itself.
    MakeFile("Demo/BINARIES/Game.dat", "an old build");
    project.FinishFixProject(kAllFlags);
    // Pages are flushed first, so that what they hold can reach the document before the save,
    // which then clears the modified state.
    EXPECT_EQ(project.TakeCalls(), (Calls{"FlushPages", "OnModifiedChanged 0"}));
    EXPECT_TRUE(OsExists("Demo/BINARIES"));
    EXPECT_TRUE(OsNames("Demo/BINARIES").empty()) << "the build outputs are reset";
    SJsonObj saved;
    ASSERT_TRUE(saved.Parse(ReadFile("Demo/Demo.varnok").c_str(), nullptr));
    // Read back from disk, not from memory: 17 is the counter reached by the id repair of the
    // fixture's first scene.
    EXPECT_EQ(saved.GetArray("scenes")->GetObjAt(0)->GetObj("scene")->GetInt("nextID"), 17);

    // Nothing was modified since the save, and kFixIds asks for no cleaning, so the page flush is
    // all that is recorded.
    project.FinishFixProject(PProjectModel::kFixIds);
    EXPECT_EQ(project.TakeCalls(), Calls{"FlushPages"});
}

// The repair still reports its count of 0, as the report flag is set, while the end step returns
// without even flushing the pages.
TEST_F(ProjectRepair, WithoutAProjectNothingIsTouched) {
    project.FixProject(kAllFlags, nullptr);
    EXPECT_EQ(project.TakeCalls(), Calls{"SetStatusText 0 asset fixed"});
    project.FinishFixProject(kAllFlags);
    EXPECT_EQ(project.TakeCalls(), Calls{});
    EXPECT_TRUE(OsNames("").empty()) << "nothing is made on disk";
}

} // namespace

// One scene repaired alone: what the scene page runs as it opens a scene.
TEST_F(ProjectRepair, OneScenesIdsAnswerWhetherTheyChanged) {
    struct CASE {
        const char* scene;
        Ids objects;
        int next;
        // What the first call must return. In the last row, 1 and 2 are distinct and below 3, so
        // nothing changes and the answer is false.
        bool changed;
    };
    const CASE cases[] = {
        // Without "nextID" none of 40, 41 and 0 is below 1: 1, 2 and 3 in load order.
        {R"("scene":{},"objects":[{"id":40},{"id":41},{"id":0}])", {1, 2, 3}, 4, true},
        // The first holder of 7 keeps it, the second takes the counter.
        {R"("scene":{"nextID":20},"objects":[{"id":7},{"id":7}])", {7, 20}, 21, true},
        {R"("scene":{"nextID":3},"objects":[{"id":1},{"id":2}])", {1, 2}, 3, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.scene);
        Open(std::string(R"({"general":{"version":"15"},"scenes":[{"uid":"S_A",)") + c.scene +
             "}]}");
        EXPECT_EQ(project.FixSceneIds(project.FindAsset("S_A")), c.changed);
        EXPECT_EQ(ItemIds("S_A", "objects"), c.objects);
        EXPECT_EQ(NextId("S_A"), c.next);
        // The second call finds unique ids below the counter, so it must answer false whatever the
        // first one did.
        EXPECT_FALSE(project.FixSceneIds(project.FindAsset("S_A")));
        project.CloseProject();
    }
}

// A still renumbered keeps its picture; a shot renumbered takes the timeline's
// entries that named it; a bokeh of id 0 is numbered too.
TEST_F(ProjectRepair, StillsShotsTimelinesAndBokehsFollowTheirIds) {
    // From counter 20, shot 25 takes 20, bokeh 0 takes 21 and still 25 takes 22, which leaves 23.
    // The timeline's own id 4 stays. The ids in its "shots" are references and not items, so 25
    // may occur twice there, and both must change to 20 while 3 stays.
    Open(R"({"general":{"version":"15"},"scenes":[{"uid":"S_A","scene":{"nextID":20},
        "shots":[{"id":3},{"id":25}],"bokehs":[{"id":0}],"stills":[{"id":25}],
        "timelines":[{"id":4,"shots":[{"id":25},{"id":3},{"id":25}]}]}]})");
    MakeFolder("Demo/ASSET/SCENE/S_A/STILL");
    MakeFile("Demo/ASSET/SCENE/S_A/STILL/25.png", "still");
    EXPECT_TRUE(project.FixSceneIds(project.FindAsset("S_A")));
    EXPECT_EQ(ItemIds("S_A", "shots"), (Ids{3, 20}));
    EXPECT_EQ(ItemIds("S_A", "bokehs"), (Ids{21}));
    EXPECT_EQ(ItemIds("S_A", "stills"), (Ids{22}));
    EXPECT_EQ(NextId("S_A"), 23);
    EXPECT_EQ(OsNames("Demo/ASSET/SCENE/S_A/STILL"), (std::vector<std::string>{"22.png"}));
    SJsonArray* entries =
        project.FindAsset("S_A")->GetArray("timelines")->GetObjAt(0)->GetArray("shots");
    Ids named;
    for (int i = 0; i < entries->GetCount(); i++)
        named.push_back(entries->GetObjAt(i)->GetInt("id"));
    EXPECT_EQ(named, (Ids{20, 3, 20}));
}

// A still of id 25 beyond "nextID" 20 takes 20, and its picture 20.png.
TEST_F(ProjectRepair, AStillPastTheCounterTakesItsPictureAlong) {
    Open(R"({"general":{"version":"15"},"scenes":[{"uid":"S_A","scene":{"nextID":20},
        "stills":[{"id":25}]}]})");
    MakeFolder("Demo/ASSET/SCENE/S_A/STILL");
    MakeFile("Demo/ASSET/SCENE/S_A/STILL/25.png", "still");
    EXPECT_TRUE(project.FixSceneIds(project.FindAsset("S_A")));
    // No other item holds 25, so lying beyond the counter is reason enough for a new id.
    EXPECT_EQ(ItemIds("S_A", "stills"), (Ids{20}));
    EXPECT_EQ(ReadFile("Demo/ASSET/SCENE/S_A/STILL/20.png"), "still");
}
