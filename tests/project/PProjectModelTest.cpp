/*
 * Follows a project file through its life in PProjectModel: opening or refusing it, finding its
 * assets, handing out numbers, saving and closing. Each test writes bytes to a folder of its
 * fixture, drives the model, and compares the recorded hook calls with an expected list, in which
 * order counts. Refusals must also leave the file's bytes alone and no project open. The saving
 * tests go round twice, from document to file and back, to show that nothing but empty members is
 * lost and that the bytes settle.
 */
#include "project/PProjectModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ProjectFixture.h"
#include "UpgradeFixture.h"
#include "common/Mutations.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SMem.h"

namespace {

constexpr uint32_t kFileFlags = SJsonItem::SkipEmpty | SJsonItem::DeepEmpty;

// Both sides of a comparison pass through the same flags, so a document that still holds empty
// members equals the one read back from a file that left them out.
std::string CompactText(const SJsonItem& item) {
    return item.ToString(kFileFlags).GetText();
}

// The path of the first object member, at any depth, whose value is empty.
std::string FindEmptyMember(const SJsonItem& item, const std::string& path = "") {
    if (const SJsonObj* obj = SJsonItem::AsObj(&item)) {
        for (int p = 0; p < obj->GetCount(); p++) {
            std::string at = path + "/" + obj->GetKeyAt(p);
            // The member is tested before its own members are searched, so the outermost empty one
            // is named.
            if (obj->GetItemAt(p)->IsEmpty(/*deep=*/true)) return at;
            std::string found = FindEmptyMember(*obj->GetItemAt(p), at);
            if (!found.empty()) return found;
        }
    } else if (const SJsonArray* array = SJsonItem::AsArray(&item)) {
        // Array items are searched but not reported for being empty themselves, because only
        // object members are the concern here. The index becomes a part of the path.
        for (int i = 0; i < array->GetCount(); i++) {
            std::string found =
                FindEmptyMember(*array->GetItemAt(i), path + "/" + std::to_string(i));
            if (!found.empty()) return found;
        }
    }
    return "";
}

using Calls = std::vector<std::string>;

// Order matters, and so do positions: the failed-scenario test rewrites entry 3 and erases entry
// 4. A new call placed before them means changing those indexes too.
const Calls kOpenCalls = {
    "UpdateTitle",
    "OnProjectOpen",
    "LoadSwitches",
    "LoadScenario 1",
    "ShowNoBox",
    "RefreshAssetList 0",
    "RefreshAssetList 1",
    "RefreshAssetList 2",
    "RefreshAssetList 3",
    "RefreshAssetList 4",
    "RefreshAssetList 5",
    "RefreshAssetList 6 scripts",
    "EnableProjectControls 1",
    "EnableProjectButtons 1",
    "PrepareRender 1.000000",
    "ReloadPreview",
};
// Kept apart from the calls above because AddRecentProject, when asked for, falls between the two
// lists.
const Calls kOpenEndCalls = {"ShowProjectToolbar", "SelectPage 1", "UpdateTitle"};
// Thirteen calls, a number that the reopening test relies on when it cuts them from the front of
// the record. SetTip ends in a blank because the tip it sets is empty.
const Calls kCloseCalls = {
    "StopWebPreview",
    "CloseAllAssets",
    "ShowNoBox",
    "ClearScenarioView",
    "ClearBuildConsole",
    "OnProjectClose",
    "ClearAssetLists",
    "ResetPages",
    "UpdateTitle",
    "SetTip ",
    "EnableProjectControls 0",
    "EnableProjectButtons 0",
    "ShowStartPage",
};

Calls Join(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class ProjectOpening : public ProjectFixture {};

TEST_F(ProjectOpening, CallsTheShellAndPagesInOrder) {
    // WriteProject returns the full path of the file it made, in the folder Demo unless another
    // name is given.
    std::string path = WriteProject(ReadFixture("Demo.varnok"));
    ASSERT_TRUE(project.OpenProject(path.c_str(), /*addToRecent=*/true));
    EXPECT_EQ(project.TakeCalls(), Join({kOpenCalls, {"AddRecentProject " + path}, kOpenEndCalls}));
    EXPECT_TRUE(project.IsProjectOpen());
    EXPECT_STREQ(project.GetProjectFilePath().GetFullPath().GetText(), path.c_str());
    // The folder keeps its trailing backslash, so a file name can be joined to it directly.
    EXPECT_STREQ(project.GetProjectFolder().GetText(), Path("Demo\\").c_str());
    EXPECT_TRUE(OsExists("Demo/TEMP")) << "the temporary folder is made at every opening";
    EXPECT_FALSE(project.IsModified());
}

TEST_F(ProjectOpening, ALinkInThePlaceOfTheTemporaryFolderIsReplaced) {
    std::string path = WriteProject(ReadFixture("Demo.varnok"));
    MakeFolder("outside");
    // The link leads out of the project. Opening must put a real folder in its place without
    // removing the folder it pointed to, or data elsewhere would be lost.
    std::filesystem::create_directory_symlink(Os("outside"), Os("Demo/TEMP"));
    ASSERT_TRUE(project.OpenProject(path.c_str(), false));
    EXPECT_FALSE(std::filesystem::is_symlink(Os("Demo/TEMP")));
    EXPECT_TRUE(std::filesystem::is_directory(Os("Demo/TEMP")));
    EXPECT_TRUE(OsExists("outside"));
}

TEST_F(ProjectOpening, LeavesTheRecentListAndTheBoxAloneWhenNotAsked) {
    // Makes the fixture's scenario hook report failure, which shows up as the 0 after
    // LoadScenario.
    project.scenarioLoads = false;
    ASSERT_TRUE(project.OpenProject(WriteProject(ReadFixture("Minimal.varnok")).c_str(), false));
    Calls expected = Join({kOpenCalls, kOpenEndCalls});
    expected[3] = "LoadScenario 0";
    expected.erase(expected.begin() + 4); // no ShowNoBox after a failed scenario load
    EXPECT_EQ(project.TakeCalls(), expected);
    EXPECT_NE(project.GetProjectDocument().Get("scenario"), nullptr)
        << "a missing scenario is made empty for the page";
}

TEST_F(ProjectOpening, ClosesAnOpenProjectFirst) {
    ASSERT_TRUE(OpenFixture("Demo.varnok"));
    ASSERT_NE(project.FindAsset("S_HOME"), nullptr);
    ASSERT_TRUE(
        project.OpenProject(WriteProject(ReadFixture("Minimal.varnok"), "Other").c_str(), false));
    // The record holds the closing calls first and the opening calls after them, so only its front
    // is compared.
    EXPECT_EQ(Calls(project.calls.begin(), project.calls.begin() + 13), kCloseCalls);
    EXPECT_EQ(project.FindAsset("S_HOME"), nullptr) << "no entry of the first project is left";
    EXPECT_STREQ(project.GetProjectFolder().GetText(), Path("Other\\").c_str());
}

TEST_F(ProjectOpening, RefusesUnreadableFilesWithAMessage) {
    // These 600 nested arrays are well-formed JSON, so it is their depth alone that can get the
    // file refused.
    std::string nested = "{\"a\":" + std::string(600, '[') + std::string(600, ']') + "}";
    struct CASE {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF{\"general\":{\"version\":\"15\"}}"},
        {"leading blank", " {\"general\":{\"version\":\"15\"}}"},
        {"leading line break", "\r\n{\"general\":{\"version\":\"15\"}}"},
        {"not JSON", "VARNOK PROJECT 15"},
        {"an array", "[{\"general\":{\"version\":\"15\"}}]"},
        {"truncated", ReadFixture("Demo.varnok").substr(0, 1000)},
        {"nested past the limit", nested},
        {"empty", ""},
    };
    // The first three rows hold a good document after a mark, a blank or a line break, so the very
    // first byte has to be the opening brace.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = WriteProject(c.bytes);
        EXPECT_FALSE(project.OpenProject(path.c_str(), true));
        EXPECT_EQ(project.TakeCalls(),
                  (Calls{"UpdateTitle",
                         "ShowMessage The project file cannot be read:\r\n" + Slashed(path)}));
        EXPECT_FALSE(project.IsProjectOpen());
        // A file that breaks off midway must not leave the members read so far in the document.
        EXPECT_EQ(project.GetProjectDocument().GetCount(), 0);
        EXPECT_EQ(ReadFile(ProjectFile("Demo")), c.bytes) << "the file is left as it was";
    }
}

// A file the system cannot read is refused with the system's reason after its path.
TEST_F(ProjectOpening, AProjectFileTheSystemCannotReadSaysWhy) {
    // A folder bearing a project file's name: the path exists, yet reading it as a file fails,
    // which gives a different reason from a missing path.
    MakeFolder("Folder/Folder.varnok");
    const struct {
        const char* name;
        std::string path;
        const char* reason;
    } cases[] = {
        {"missing", Path("Nowhere\\Nowhere.varnok"), "no such file or directory"},
        {"a folder", Path("Folder\\Folder.varnok"), "is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(project.OpenProject(c.path.c_str(), true));
        EXPECT_EQ(project.CallsOf("ShowMessage"),
                  Calls{"ShowMessage The project file cannot be read:\r\n" + Slashed(c.path) +
                        ": " + c.reason});
        EXPECT_FALSE(project.IsProjectOpen());
        // Cleared so that the next row sees its own message alone.
        project.calls.clear();
    }
}

// A project file whose links lead round, or run on past the system's limit, says so
// at the link where they do.
TEST_F(ProjectOpening, AProjectFileInALoopOfLinksSaysWhere) {
    MakeFolder("Demo");
    // The two links name each other, so following them comes back to the first and never reaches a
    // file.
    std::filesystem::create_symlink("Other.varnok", Os("Demo/Demo.varnok"));
    std::filesystem::create_symlink("Demo.varnok", Os("Demo/Other.varnok"));
    MakeFolder("Chain");
    MakeFile("Chain/0", ReadFixture("Minimal.varnok"));
    // Link n leads to n - 1, down to the real file 0. Chain.varnok leads to 41, which makes 42
    // links in all. After k links the path stands at 42 - k, so after the 40 allowed it stands at
    // 2, the name the message gives.
    for (int link = 1; link <= 41; ++link)
        std::filesystem::create_symlink(std::to_string(link - 1),
                                        Os("Chain/" + std::to_string(link)));
    std::filesystem::create_symlink("41", Os("Chain/Chain.varnok"));
    const struct {
        const char* name;
        std::string path;
        std::string reason;
    } cases[] = {
        {"a loop", "Demo\\Demo.varnok",
         Os("Demo/Demo.varnok") + ", a link to " + Os("Demo/Other.varnok") +
             ": the links lead round in a loop; mend the link"},
        {"a chain of 42", "Chain\\Chain.varnok",
         Os("Chain/Chain.varnok") + ", a link to " + Os("Chain/2") +
             ": the links run on past the 40 that the system follows; link to the file itself"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(project.OpenProject(Path(c.path).c_str(), true));
        EXPECT_EQ(project.CallsOf("ShowMessage"),
                  Calls{"ShowMessage The project file cannot be read:\r\n" + c.reason});
        EXPECT_FALSE(project.IsProjectOpen());
        project.calls.clear();
    }
}

// A name no Windows name holds may stand in the folders of a project's path, which
// a person names; where it cannot, the author is told in one line which name holds
// which character, and nothing is open.
TEST_F(ProjectOpening, NamesACharacterItCannotTakeInOneLine) {
    const std::string bytes = ReadFixture("Minimal.varnok");
    MakeFolder("Odd?Name/Demo");
    MakeFile("Odd?Name/Demo/Demo.varnok", bytes);
    // The question mark is in a folder above the project's own and is accepted there. The first
    // row below puts the same character into the file name, where it is refused.
    EXPECT_TRUE(project.OpenProject(Path("Odd?Name\\Demo\\Demo.varnok").c_str(), false));
    EXPECT_EQ(project.CallsOf("ShowMessage"), Calls{});
    project.CloseProject();
    struct CASE {
        std::string folder;
        std::string file;
        std::string message;
    } cases[] = {
        {"Odd?Name", "Demo?.varnok",
         "The project cannot be opened: the name Demo?.varnok in its path holds '?', which a name "
         "may not hold here; rename it without that character and open the project again."},
        {"Demo", "De<mo>.varnok",
         "The project cannot be opened: the name De<mo>.varnok in its path holds '>', which a "
         "name may not hold here; rename it without that character and open the project again."},
        {"Tab\tName", "Demo.varnok",
         "The project cannot be opened: the name Tab\tName in its path holds the control "
         "character 0x09, which a name may not hold here; rename it without that character and "
         "open the project again."},
    };
    // One character is named per message, so De<mo> is refused for its '>' alone. The tab is
    // refused in a folder name as well and is written as 0x09, since it could not be seen.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.file);
        MakeFolder(c.folder);
        MakeFile(c.folder + "/" + c.file, bytes);
        // Empties the record, so that the calls of the row before are not counted again.
        project.TakeCalls();
        EXPECT_FALSE(project.OpenProject(Path(c.folder + "\\" + c.file).c_str(), true));
        EXPECT_EQ(project.CallsOf("ShowMessage"), Calls{"ShowMessage " + c.message});
        EXPECT_FALSE(project.IsProjectOpen());
        EXPECT_EQ(project.GetProjectDocument().GetCount(), 0);
        EXPECT_EQ(ReadFile(c.folder + "/" + c.file), bytes) << "the file is left as it was";
    }
}

TEST_F(ProjectOpening, RefusesVersionsItCannotOpen) {
    struct CASE {
        const char* version;
        const char* message;
    } cases[] = {
        {"15", "This project version is too old"}, // a number, not a text: version 0
        {"\"1\"", "This project version is too old"},
        {"\"\"", "This project version is too old"},
        {"\"x15\"", "This project version is too old"},
        {"\"13\"", "Please install the latest version"},
        {"\"16\"", "Please install the latest version"},
        {"\"14\"", ""}, // older versions ask first, and No stops them
        {"\"2\"", ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.version);
        // The version goes in as raw JSON, quotes included, so that a row can also store a number.
        // The scene S_A is there to show that a refused file registers none of its assets.
        std::string bytes = std::string("{\"general\":{\"version\":") + c.version +
                            "},\"scenes\":[{\"uid\":\"S_A\"}]}";
        std::string path = WriteProject(bytes);
        EXPECT_FALSE(project.OpenProject(path.c_str(), true));
        Calls expected = {"UpdateTitle"};
        // A refusal shows its message and then opens the web site. A row without a message expects
        // a question instead, and the answer No ends the opening without either.
        if (*c.message) {
            expected.push_back(std::string("ShowMessage ") + c.message);
            expected.push_back("OpenWebSite https://www.varnokstudio.com/");
        } else {
            expected.push_back(std::string("AskYesNo ") + kObsoleteQuestion);
        }
        EXPECT_EQ(project.TakeCalls(), expected);
        EXPECT_FALSE(project.IsProjectOpen());
        EXPECT_EQ(project.FindAsset("S_A"), nullptr);
        EXPECT_EQ(ReadFile(ProjectFile("Demo")), bytes);
    }
}

TEST_F(ProjectOpening, ReadsTheLeadingNumberOfTheVersion) {
    // A leading blank, a plus sign, zeros and trailing text are all passed over, so each of these
    // counts as 15, while a letter in front, as in x15 above, does not.
    for (const char* version : {" 15", "+15", "15.0", "0015 beta"}) {
        SCOPED_TRACE(version);
        std::string bytes = std::string("{\"general\":{\"version\":\"") + version + "\"}}";
        EXPECT_TRUE(project.OpenProject(WriteProject(bytes).c_str(), false));
        project.CloseProject();
    }
}

TEST_F(ProjectOpening, DamagedFilesOpenOrFailCleanly) {
    Mutations mutations(ReadFixture("Demo.varnok"), 20240612);
    int opened = 0;
    for (int i = 0; i < 300; i++) {
        std::string bytes = mutations.Next();
        // Which damaged files open is left undecided. What is checked holds either way: an opened
        // project answers consistently, and a failed one is not half open.
        if (project.OpenProject(WriteProject(bytes).c_str(), false)) {
            opened++;
            for (const char* name : {"S_HOME", "O_HERO", "E_RAIN"}) {
                if (SJsonObj* asset = project.FindAsset(name)) {
                    EXPECT_STREQ(asset->GetString("uid").GetText(), name);
                }
            }
            EXPECT_FALSE(project.GetGameVersion().IsEmpty());
            project.CloseProject();
        } else {
            EXPECT_FALSE(project.IsProjectOpen());
        }
    }
    // Without a single opened file the checks in the first branch would never run and the test
    // would pass for nothing.
    EXPECT_GT(opened, 0);
}

class ProjectRegistry : public ProjectFixture {};

TEST_F(ProjectRegistry, RegistersEachValidNameOfItsKindOnce) {
    ASSERT_TRUE(OpenFixture("Odd.varnok"));
    SJsonArray* scenes = project.GetScenesJson();
    ASSERT_NE(scenes, nullptr);
    SJsonObj* first = project.FindAsset("S_A");
    ASSERT_NE(first, nullptr);
    // Two scenes bear the name S_A, and the note tells them apart: the earlier one in the document
    // keeps the name.
    EXPECT_STREQ(first->GetObj("scene")->GetString("note").GetText(), "first");
    EXPECT_EQ(scenes->GetCount(), 15) << "unregistered items stay in the document";
    EXPECT_EQ(project.FindAsset("s_a"), nullptr)
        << "a name differing only in case from an earlier one is left out";
    EXPECT_NE(project.FindAsset("S_B"), nullptr);
    // Wrong prefix for its kind, a blank, dots, both slashes, letters outside ASCII and an empty
    // name each keep an item out of the registry. The last two names stand for entries of the
    // wrong type.
    for (const char* name : {"O_WRONG_KIND", "S A", "S_..", "S_A\\B", "S_A/B", "S_\xC9T\xC9", "",
                             "S_TEXT", "O_NOT_AN_ARRAY"})
        EXPECT_EQ(project.FindAsset(name), nullptr) << name;
    EXPECT_NE(project.FindAsset("R_A"), nullptr);
    EXPECT_TRUE(project.GetObjectsJson()->IsArray())
        << "an object in place of the array is replaced";
    EXPECT_EQ(project.GetObjectsJson()->GetCount(), 0);
}

TEST_F(ProjectRegistry, FindsAssetsByExactName) {
    ASSERT_TRUE(OpenFixture("Demo.varnok"));
    EXPECT_NE(project.FindAsset("S_HOME"), nullptr);
    // Shorter, longer and differently cased names, so neither a matching beginning nor a match
    // without case is enough.
    for (const char* name : {"s_home", "S_HOM", "S_HOMEX", "", "S_home"})
        EXPECT_EQ(project.FindAsset(name), nullptr) << name;
    EXPECT_EQ(project.FindAsset(nullptr), nullptr);
    EXPECT_EQ(project.FindObject("S_HOME"), nullptr) << "a scene is no object";
    EXPECT_EQ(project.FindObject("O_HERO"), project.FindAsset("O_HERO"));
}

TEST_F(ProjectRegistry, FollowsOneLevelOfClones) {
    ASSERT_TRUE(OpenFixture("Demo.varnok"));
    SJsonObj* hero = project.FindAsset("O_HERO");
    EXPECT_EQ(project.FindCloneSource("O_HERO"), hero) << "no clone: the object itself";
    // A clone leads to its source, while an object that is no clone leads to itself. Callers can
    // therefore use the answer without asking which it was, but must expect null when the source
    // is missing or is no object.
    EXPECT_EQ(project.FindCloneSource("O_HERO2"), hero);
    EXPECT_EQ(project.FindCloneSource("O_GHOST"), nullptr) << "a clone of a missing object";
    EXPECT_EQ(project.FindCloneSource("O_ODD"), nullptr) << "a clone naming a scene";
    EXPECT_EQ(project.FindCloneSource("S_HOME"), nullptr);
    EXPECT_EQ(project.FindCloneSource("O_NONE"), nullptr);
}

TEST_F(ProjectRegistry, FindsTheFirstNameOfANumber) {
    ASSERT_TRUE(OpenFixture("Odd.varnok"));
    // Only the low 32 bits count, so a stored 4294967297, which is 2^32 + 1, would be asked for as
    // 1.
    EXPECT_STREQ(project.GetAssetUidBySid(1).GetText(), "R_A") << "the low 32 bits of the number";
    EXPECT_STREQ(project.GetAssetUidBySid(0).GetText(), "S_B") << "a text number counts as 0";
    EXPECT_TRUE(project.GetAssetUidBySid(3).IsEmpty()) << "s_a is left out";
    EXPECT_TRUE(project.GetAssetUidBySid(99).IsEmpty());
    project.CloseProject();
    EXPECT_TRUE(project.GetAssetUidBySid(1).IsEmpty());
}

TEST_F(ProjectRegistry, HandsOutAssetNumbersFromTheCounter) {
    struct CASE {
        const char* meta;
        int first;
    } cases[] = {
        {"", 1},
        {",\"meta\":{\"nextAssetID\":7}", 7},
        {",\"meta\":{\"nextAssetID\":-5}", 1},
        {",\"meta\":{\"nextAssetID\":\"9\"}", 1},
        {",\"meta\":{\"nextAssetID\":0}", 1},
        {",\"meta\":{\"nextAssetID\":2147483647}", 2147483647},
    };
    // A counter that is absent, negative, zero or a text starts again at 1, while a usable one is
    // handed out as it stands and then raised by one.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.meta);
        // One asset, so that opening makes no default assets, which would take numbers.
        std::string bytes = std::string("{\"general\":{\"version\":\"15\"},\"effects\":[{\"uid\":"
                                        "\"E_NONE\"}]") +
                            c.meta + "}";
        ASSERT_TRUE(project.OpenProject(WriteProject(bytes).c_str(), false));
        EXPECT_EQ(project.NextAssetId(), c.first);
        SJsonValue* next =
            SJsonItem::AsValue(project.GetProjectDocument().GetObj("meta")->Get("nextAssetID"));
        ASSERT_NE(next, nullptr);
        // The cast comes before the addition because 2147483647 + 1 does not fit an int. The
        // stored counter must go on to 2147483648, hence the 64-bit read.
        EXPECT_EQ(next->GetInt64(), int64_t(c.first) + 1);
        project.CloseProject();
    }
    // Real numbers start at 1, so 0 can mean that none was given.
    EXPECT_EQ(project.NextAssetId(), 0) << "no project";
}

TEST_F(ProjectRegistry, ArrayAccessorsMakeTheirArrays) {
    EXPECT_EQ(project.GetScenesJson(), nullptr);
    EXPECT_EQ(project.GetAdjustments(), nullptr);
    EXPECT_EQ(project.GetProjectJson(), nullptr);
    std::string bytes = "{\"general\":{\"version\":\"15\"},\"scenes\":\"S_HOME\",\"tail\":1}";
    ASSERT_TRUE(project.OpenProject(WriteProject(bytes).c_str(), false));
    SJsonObj& document = project.GetProjectDocument();
    // The members stand in the order general, scenes, tail. Index 1 shows that the text was
    // replaced where it stood; removing and appending it would have put it behind tail.
    EXPECT_EQ(document.FindKey("scenes"), 1) << "replaced in place";
    EXPECT_TRUE(document.Get("scenes")->IsArray());
    SJsonArray* adjustments = project.GetAdjustments();
    ASSERT_NE(adjustments, nullptr);
    EXPECT_EQ(document.FindItem(adjustments), document.GetCount() - 1) << "appended";
    // A second call must find the object made by the first and not make another.
    EXPECT_EQ(project.GetProjectJson(), project.GetProjectJson());
}

TEST_F(ProjectRegistry, RenamesEffectReferencesOfTheGame) {
    ASSERT_TRUE(OpenFixture("Demo.varnok"));
    project.RenameGameEffectReferences("e_rain", "E_STORM");
    // The exact name is needed here, so nothing matches and neither the settings page nor the
    // modified flag is touched.
    EXPECT_TRUE(project.calls.empty()) << "letter case counts";
    EXPECT_FALSE(project.IsModified());

    project.RenameGameEffectReferences("E_RAIN", "E_STORM");
    EXPECT_EQ(project.TakeCalls(), (Calls{"ShowGameSettings", "OnModifiedChanged 1"}));
    SJsonObj* game = project.GetGameJson();
    EXPECT_STREQ(game->GetString("effect").GetText(), "E_STORM");
    EXPECT_STREQ(game->GetString("menuEffect").GetText(), "E_STORM");
    EXPECT_TRUE(game->GetString("customMenu").IsEmpty());

    // A null new name clears the references. The flag was set by the rename before, so only the
    // page is refreshed.
    project.RenameGameEffectReferences("E_STORM", nullptr);
    EXPECT_TRUE(game->GetString("effect").IsEmpty());
    EXPECT_EQ(project.TakeCalls(), Calls{"ShowGameSettings"}) << "already modified";

    // customMenu is empty and would match an empty old name, so without a guard it would wrongly
    // become E_X.
    project.RenameGameEffectReferences("", "E_X");
    EXPECT_TRUE(game->GetString("customMenu").IsEmpty()) << "an empty name renames nothing";
}

class ProjectSaving : public ProjectFixture {};

TEST_F(ProjectSaving, WritesEachFixtureInTheProjectFileForm) {
    for (const char* name : {"Demo.varnok", "Odd.varnok", "Minimal.varnok"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(OpenFixture(name));
        std::string opened = CompactText(project.GetProjectDocument());
        // Sets the flag so that the save has something to clear, and the record is emptied next so
        // that this call does not appear in it.
        project.SetModified(true);
        project.calls.clear();
        ASSERT_TRUE(project.SaveProject());
        EXPECT_EQ(project.TakeCalls(), (Calls{"FlushPages", "OnModifiedChanged 0"}));
        std::string saved = ReadFile(ProjectFile("Demo"));

        EXPECT_EQ(saved.find('\t'), std::string::npos);
        EXPECT_EQ(saved.substr(0, 3), "{\r\n");
        // Walks over all line feeds and checks the byte before each, so one bare line feed
        // anywhere fails the test.
        for (size_t at = saved.find('\n'); at != std::string::npos; at = saved.find('\n', at + 1))
            ASSERT_EQ(saved[at - 1], '\r') << "at byte " << at;
        SJsonObj written;
        ASSERT_TRUE(written.Parse(saved.c_str(), nullptr));
        EXPECT_EQ(FindEmptyMember(written), "");

        // Closing empties the document, so what is compared after reopening can have come only
        // from the file.
        project.CloseProject();
        ASSERT_TRUE(project.OpenProject(Path("Demo\\Demo.varnok").c_str(), false));
        EXPECT_EQ(CompactText(project.GetProjectDocument()), opened);
        ASSERT_TRUE(project.SaveProject());
        EXPECT_EQ(ReadFile(ProjectFile("Demo")), saved) << "a second save writes the same bytes";
        project.CloseProject();
    }
}

TEST_F(ProjectSaving, OneMemberPerLine) {
    ASSERT_TRUE(OpenFixture("Minimal.varnok"));
    ASSERT_TRUE(project.SaveProject());
    // Pins the exact form: no indentation, a blank after each colon, CR LF between lines and none
    // after the last brace.
    EXPECT_EQ(ReadFile(ProjectFile("Demo")),
              "{\r\n\"general\": {\r\n\"version\": \"15\"\r\n},\r\n\"effects\": [\r\n{\r\n"
              "\"uid\": \"E_NONE\"\r\n}\r\n]\r\n}");
}

TEST_F(ProjectSaving, AFailedSaveKeepsTheOldFileAndTheModifiedFlag) {
    ASSERT_TRUE(OpenFixture("Demo.varnok"));
    std::string before = ReadFile(ProjectFile("Demo"));
    // Changes the document in memory, so a file that had been written after all would differ from
    // the old bytes.
    project.GetGameJson()->SetString("author", "Someone Else");
    project.SetModified(true);
    // Takes away write permission only after the project is open, so that it is the save that
    // fails and not the opening.
    ASSERT_EQ(chmod(Os(ProjectFile("Demo")).c_str(), 0444), 0);
    EXPECT_FALSE(project.SaveProject());
    EXPECT_EQ(ReadFile(ProjectFile("Demo")), before);
    EXPECT_TRUE(project.IsModified());
    // The pages are flushed before the write is tried, so their edits are in the document even
    // when it fails. No OnModifiedChanged 0 follows, which keeps the changes marked as unsaved.
    EXPECT_EQ(project.TakeCalls(), (Calls{"OnModifiedChanged 1", "FlushPages"}));
    chmod(Os(ProjectFile("Demo")).c_str(), 0644);
}

TEST_F(ProjectSaving, NeedsAnOpenProject) {
    EXPECT_FALSE(project.SaveProject());
    EXPECT_TRUE(project.calls.empty()) << "the pages are not asked to write anything";
}

TEST_F(ProjectSaving, ModifiedFlagCallsItsHookOnChangesOnly) {
    // The flag is already false, so this first call must stay silent.
    project.SetModified(false);
    project.SetModified(true);
    project.SetModified(true);
    project.SetModified(false);
    EXPECT_EQ(project.TakeCalls(), (Calls{"OnModifiedChanged 1", "OnModifiedChanged 0"}));
}

class ProjectClosing : public ProjectFixture {};

TEST_F(ProjectClosing, EmptiesEverythingAndCallsTheShellInOrder) {
    ASSERT_TRUE(OpenFixture("Demo.varnok"));
    project.SetModified(true);
    project.calls.clear();
    project.CloseProject();
    Calls expected = kCloseCalls;
    // Position 8 lies between ResetPages and UpdateTitle, so the flag is down before the title is
    // drawn again. The call appears only if the project was modified.
    expected.insert(expected.begin() + 8, "OnModifiedChanged 0");
    EXPECT_EQ(project.TakeCalls(), expected);
    EXPECT_FALSE(project.IsProjectOpen());
    EXPECT_EQ(project.GetProjectDocument().GetCount(), 0);
    EXPECT_EQ(project.FindAsset("S_HOME"), nullptr);
    EXPECT_EQ(project.GetProjectLanguages().GetCount(), 0);

    // Closing with nothing open still runs the whole sequence, but without OnModifiedChanged, as
    // the flag is already down.
    project.CloseProject();
    EXPECT_EQ(project.TakeCalls(), kCloseCalls) << "a second close finds everything empty";
}

} // namespace
