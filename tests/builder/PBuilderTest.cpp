/*
 * Runs whole game builds on small generated projects and checks the result, the lines the host was
 * told and the files left on disk. A test opens a project, bends one thing such as a name, a
 * file's mode or a compiler, then builds and looks at what was written and what was left alone.
 * Saving is a step of its own, made before the build, and its failure comes out in the build that
 * follows. The host's records and the compilers that were set carry over from one build to the
 * next within a test, so the table-driven tests clear the recorded lines before each case.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "builder/BuildFixture.h"
#include "builder/FolderSnapshot.h"
#include "builder/GameProject.h"
#include "common/PermissionsHold.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "project/Preferences.h"
#include "roles/PBox.h"
#include "roles/PScenarioBoard.h"
#include "roles/PScenarioView.h"

namespace {
// Throws when the path does not exist, so a check on "tmp" also demands that the folder is still
// there after the build.
bool IsEmptyFolder(const std::string& os) {
    return std::filesystem::is_empty(os);
}
} // namespace

TEST_F(BuildFixture, NoJobsIsNothingToBuild) {
    // The second argument holds the build entries; left empty, the project opens well but gives
    // the build no job.
    ASSERT_TRUE(Open(GameProject("", "")));
    EXPECT_FALSE(Build());
    EXPECT_EQ(host.lines,
              std::vector<std::string>{"Nothing to build. No platform is ticked on the build page: "
                                       "tick one and build again."});
}

TEST_F(BuildFixture, InvalidBuildNamesTouchNothing) {
    // The names pass through two parsers. "a\\\\b" is a, two backslashes, b in memory, and JSON
    // reads that pair as one, so the build sees a\b.
    for (const char* name : {"", "..", "a\\\\b", "a/b", "/tmp", "c:x", "..\\\\Game"}) {
        SCOPED_TRACE(name);
        host.lines.clear();
        // The valid Windows entry comes first and the bad name second, so a build that checked
        // each name only on reaching it would already have worked on Tiny.
        ASSERT_TRUE(Open(GameProject("", std::string(R"({"name":"Tiny","platform":"WINDOWS"},)") +
                                             R"({"name":")" + name + R"(","platform":"WEB"})")));
        MakeFolder("Game/BINARIES/Tiny");
        MakeFile("Game/BINARIES/Tiny/old.txt", "old");
        EXPECT_FALSE(Build());
        ASSERT_FALSE(host.lines.empty());
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix; the line itself is printed on failure.
        EXPECT_EQ(host.lines[0].rfind("ERROR: invalid build name ", 0), 0u) << host.lines[0];
        EXPECT_TRUE(OsExists("Game/BINARIES/Tiny/old.txt"));
        EXPECT_TRUE(OsExists("Game/Game.varnok"));
        EXPECT_TRUE(IsEmptyFolder(Os("tmp")));
        project.CloseProject();
    }
}

TEST_F(BuildFixture, ScenarioErrorsStopTheBuild) {
    struct CASE {
        const char* name;
        std::string scenario;
        // Ids of the boxes the host is asked to show, in order. Empty for an error that points at
        // no box, in which case the view's failed box id is 0.
        std::vector<int> shown;
        bool aborted;
    };
    // In the first two cases box 5 is at fault, but only the script makes the run log "Aborted".
    // The third board has a box of type 259, which is refused without any box being shown.
    const CASE cases[] = {
        {"unlinked end", Scenario("", /*linkedEnd=*/false), {5}, false},
        {"enter script", Scenario("quit\\nend"), {5}, true},
        {"unknown box type", R"({"board":{"boxes":[{"type":259,"id":1}]}})", {}, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        host.lines.clear();
        // The shown boxes pile up just as the lines do; without this the second case would find 5
        // twice.
        host.shownBoxes.clear();
        ASSERT_TRUE(
            Open(GameProject("", R"({"name":"Tiny","platform":"WINDOWS"})", "", c.scenario)));
        EXPECT_FALSE(Build());
        EXPECT_EQ(LastLine(), "ERROR: scenario has errors");
        EXPECT_EQ(host.Logged("Aborted"), c.aborted);
        EXPECT_EQ(host.shownBoxes, c.shown);
        EXPECT_FALSE(OsExists("Game/BINARIES/Tiny"));
        EXPECT_EQ(builder.GetScenarioView().failedBoxId, c.shown.empty() ? 0 : c.shown[0]);
        project.CloseProject();
    }
}

TEST_F(BuildFixture, TheRunKeepsTheCheckedScenarioForItsCompilers) {
    ASSERT_TRUE(Open(GameProject()));
    EXPECT_EQ(builder.GetScenarioBoard(), nullptr);
    // Starts at -1 so that a compiler that was not called, or that found no board, cannot be
    // mistaken for one that found the box.
    int doorId = -1;
    // The board is null before the run, so the lookup has to happen inside a compiler, while the
    // run is on. The job is then handed to the usual test compiler, so the build can still
    // succeed. The lambda refers to a local of this test and must not be called after the test
    // ends.
    builder.SetCompiler(kAssetRole, [&](ITEM_COMPILE& job) {
        if (const PScenarioBoard* board = builder.GetScenarioBoard())
            doorId = board->FindBoxId("#door", 0);
        return TestCompiler(job, kAssetRole);
    });
    ASSERT_TRUE(Build());
    EXPECT_EQ(doorId, 5);
    // An assertion rather than an expectation, because the next line follows the pointer.
    ASSERT_NE(builder.GetScenarioView().startBox, nullptr);
    EXPECT_EQ(builder.GetScenarioView().startBox->id, 1);
    EXPECT_TRUE(host.shownBoxes.empty());
}

TEST_F(BuildFixture, AbortBeforeTheOutputStopsWithoutTouchingIt) {
    // Aborts from inside the log call for the saving stage, which gives a fixed moment for the
    // abort without threads or timing. The line is recorded before the abort is asked for, so the
    // abort's own message comes after it.
    struct ABORTING_HOST : RecordingBuildHost {
        PBuilder* builder = nullptr;
        void Log(const char* text) override {
            RecordingBuildHost::Log(text);
            // The text is turned into a string to compare characters, not addresses. The hex
            // escape takes in every hex digit that follows it, so it has to end at the closing
            // quote or at a character that is no hex digit.
            if (std::string(text) == "Saving project\x85") builder->AbortBuild();
        }
    } aborting;
    PBuilder abortingBuilder(project, aborting, switches);
    // Host and builder need each other: the builder takes the host when constructed, so the host's
    // pointer can be set only afterwards. It must be set before the build, as the saving line
    // follows it.
    aborting.builder = &abortingBuilder;
    ASSERT_TRUE(Open(GameProject()));
    EXPECT_FALSE(abortingBuilder.BuildGame(Jobs(), BUILD_PARAMS::kDebug, "", nullptr));
    EXPECT_EQ(aborting.lines.back(), "Aborted by user");
    EXPECT_FALSE(OsExists("Game/BINARIES/Tiny"));
}

// Preparing writes, saves and repairs; the run after it only reads the document.
TEST_F(BuildFixture, PreparingSavesAndRepairsSoThatTheRunOnlyReads) {
    // The adjacent raw strings join into one piece of JSON. "Bare" comes without "items", which is
    // the gap that preparing has to fill.
    ASSERT_TRUE(Open(GameProject("", R"({"name":"Tiny","platform":"WINDOWS"})",
                                 R"("adjustments":[{"name":"Bare"}],)"
                                 R"("effects":[{"uid":"E_FX","sid":1,"body":"fx"}])")));
    project.GetGameJson()->SetString("author", "Edited");
    // Marks the edit as unsaved; preparing writes the file only for a project that is marked as
    // changed.
    project.SetModified(true);
    builder.PrepareRun();
    EXPECT_FALSE(project.IsModified());
    SJsonObj saved;
    // Reads the file back from disk and parses it into a separate object, so the edit is not
    // merely found in the open document.
    ASSERT_TRUE(saved.Parse(ReadFile("Game/Game.varnok").c_str(), nullptr));
    EXPECT_STREQ(saved.GetObj("project")->GetObj("game")->GetString("author").GetText(), "Edited");
    const SJsonObj* bare = project.GetAdjustments()->FindObj("name", "Bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_NE(bare->Get("items"), nullptr);
    // Taken after the repair, so any difference found later was made by the run itself.
    const SString before = project.GetProjectDocument().ToString(0);
    ASSERT_TRUE(Build());
    EXPECT_STREQ(project.GetProjectDocument().ToString(0).GetText(), before.GetText());
}

TEST_F(BuildFixture, ASaveThatFailedBeforeTheRunStopsItAtTheSavingStage) {
    ASSERT_TRUE(Open(GameProject()));
    project.SetModified(true);
    ASSERT_EQ(chmod(Os("Game/Game.varnok").c_str(), 0444), 0);
    // The failed save shows here only in the project still being marked as changed. The error is
    // held for the next build, which reports it at its saving stage and then lets go of it: the
    // second build below succeeds although the file is still read-only.
    builder.PrepareRun();
    EXPECT_TRUE(project.IsModified());
    EXPECT_FALSE(Build());
    // Guards the index below: with fewer than two lines, size() - 2 would wrap round to a huge
    // unsigned number.
    ASSERT_GE(host.lines.size(), 2u);
    EXPECT_EQ(host.lines[host.lines.size() - 2], "Saving project\x85");
    EXPECT_EQ(LastLine(), "ERROR: cannot save project: cannot write " + Os("Game/Game.varnok") +
                              ": permission denied; make the file and its folder writable for "
                              "you and try again");
    EXPECT_FALSE(OsExists("Game/BINARIES/Tiny"));
    // The failure belongs to that run alone.
    EXPECT_TRUE(Build());
}

// A project kept read-only, by version control for one, builds as before while it is
// not changed: only a changed project is saved before the run.
TEST_F(BuildFixture, AnUnchangedProjectWhoseFileIsReadOnlyBuilds) {
    ASSERT_TRUE(Open(GameProject()));
    const std::string before = ReadFile("Game/Game.varnok");
    ASSERT_EQ(chmod(Os("Game/Game.varnok").c_str(), 0444), 0);
    builder.PrepareRun();
    EXPECT_TRUE(Build()) << LastLine();
    EXPECT_EQ(LastLine(), "ALRIGHT!");
    EXPECT_EQ(ReadFile("Game/Game.varnok"), before);
}

// The first write into the project's folder, its output folder, says which folder could
// not be made, why and what to do.
TEST_F(BuildFixture, AnOutputFolderThatCannotBeMadeSaysWhyAndWhatToDo) {
    struct CASE {
        const char* name;
        bool binaries;        // BINARIES made before the build
        const char* blocked;  // the folder made read-only, or null
        const char* inTheWay; // a file in the place of a folder, or null
        const char* why;
    };
    const char* denied =
        "permission denied; make the project's folder writable for you and try again";
    const CASE cases[] = {
        {"a project folder that may not be written", false, "Game", nullptr, denied},
        {"a build folder that may not be written", true, "Game/BINARIES", nullptr, denied},
        {"a file in the place of the build's folder", true, nullptr, "Game/BINARIES/Tiny",
         "a file of that name is in the way; move it"},
    };
    // One project serves all the cases, since they differ only in the state of the output folders.
    ASSERT_TRUE(Open(GameProject()));
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the last case left, including the plain file put where the build's folder
        // belongs.
        std::filesystem::remove_all(Os("Game/BINARIES"));
        if (c.binaries) MakeFolder("Game/BINARIES");
        if (c.inTheWay) MakeFile(c.inTheWay, "");
        // Mode 0555 lets the folder be listed and entered but no entry be made in it.
        if (c.blocked) ASSERT_EQ(chmod(Os(c.blocked).c_str(), 0555), 0);
        host.lines.clear();
        bool built = true;
        {
            // The hold covers the build alone and ends with the block, before the folder's mode is
            // put back.
            const PermissionsHold hold;
            built = Build();
        }
        // Comes before the checks and the next case, because remove_all cannot delete entries from
        // a folder that may not be written.
        if (c.blocked) ASSERT_EQ(chmod(Os(c.blocked).c_str(), 0755), 0);
        EXPECT_FALSE(built);
        // The message names the innermost folder in all three cases, even in the first, where its
        // parent BINARIES could not be made either.
        EXPECT_EQ(LastLine(), "ERROR: cannot create " + Os("Game/BINARIES/Tiny/") + ": " + c.why);
        EXPECT_FALSE(host.Logged("Game assets building\x85"));
    }
}

TEST_F(BuildFixture, AbortDuringTheCompilesStopsEachWorkerThatPops) {
    ASSERT_TRUE(Open(GameProject()));
    // The compiler reports success, so the run can stop only because of the abort and not because
    // of a failed asset.
    builder.SetCompiler(kAssetObject, [this](ITEM_COMPILE&) {
        builder.AbortBuild();
        return true;
    });
    EXPECT_FALSE(Build());
    EXPECT_TRUE(host.Logged("Aborted by user"));
    EXPECT_FALSE(host.Logged("ALRIGHT!"));
    EXPECT_FALSE(OsExists("Game/BINARIES/Tiny/Content/Game.dat"));
    EXPECT_TRUE(IsEmptyFolder(Os("tmp")));
}

TEST_F(BuildFixture, AKindWithoutItsCompilerFailsTheBuild) {
    ASSERT_TRUE(Open(GameProject()));
    // A null compiler leaves the kind without one. The build then logs two lines for the asset,
    // the cause and the plain verdict that it is not valid.
    builder.SetCompiler(kAssetRole, nullptr);
    EXPECT_FALSE(Build());
    EXPECT_TRUE(host.Logged("ERROR: R_A: this kind of asset cannot be built yet"));
    EXPECT_TRUE(host.Logged("ERROR: R_A is not valid"));
    EXPECT_FALSE(OsExists("Game/BINARIES/Tiny/Content/Game.dat"));
    EXPECT_TRUE(IsEmptyFolder(Os("tmp")));
}

TEST_F(BuildFixture, AFailedKindStopsTheRunBeforeTheNextKinds) {
    ASSERT_TRUE(Open(GameProject()));
    // Atomic because the compilers are called from the build's worker threads.
    std::atomic<int> later = 0;
    builder.SetCompiler(kAssetObject, [](ITEM_COMPILE&) { return false; });
    for (int kind : {kAssetDialog, kAssetPlayer, kAssetRole, kAssetScene})
        builder.SetCompiler(kind, [&later](ITEM_COMPILE&) {
            later++;
            return true;
        });
    EXPECT_FALSE(Build());
    EXPECT_TRUE(host.Logged("ERROR: O_KEY is not valid"));
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(OsExists("Game/BINARIES/Tiny/Content/Game.dat"));
    // The next run's workers start afresh.
    builder.SetCompiler(kAssetObject, [](ITEM_COMPILE&) { return true; });
    EXPECT_TRUE(Build());
    // The count was still 0 after the failed run, so all 6 calls belong to this one: one for each
    // asset of the four counted kinds.
    EXPECT_EQ(later, 6);
}

TEST_F(BuildFixture, ASectionWrittenBesideTheCompilesFailsTheRun) {
    struct CASE {
        const char* name;
        const char* file;
        const char* content; // null: the file is removed
        const char* line;
    };
    const CASE cases[] = {
        {"no menu picture", "Game/IMAGE/MENU.png", nullptr, "ERROR: missing IMAGE/MENU.png"},
        {"a sound that is no WAV", "Game/SOUND/a.wav", "OggS",
         "ERROR: file format not supported => SOUND/a.wav"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        host.lines.clear();
        ASSERT_TRUE(Open(GameProject()));
        std::atomic<int> compiled = 0;
        // Each kind keeps its usual test compiler behind a counter, so the failure must come from
        // the menu picture or the sound and not from a compile. The kind is captured by value
        // since the loop changes it; the counter is captured by reference and shared by all of
        // them.
        for (int kind = 0; kind < kAssetKindCount; kind++)
            builder.SetCompiler(kind, [&compiled, kind](ITEM_COMPILE& job) {
                compiled++;
                return TestCompiler(job, kind);
            });
        MakeFolder("Game/SOUND");
        if (c.content)
            MakeFile(c.file, c.content);
        else
            std::filesystem::remove(Os(c.file));
        EXPECT_FALSE(Build());
        EXPECT_TRUE(host.Logged(c.line));
        EXPECT_FALSE(host.Logged("ALRIGHT!"));
        EXPECT_FALSE(OsExists("Game/BINARIES/Tiny/Content/Game.dat"));
        // The next run builds whole once the file is right.
        if (c.content)
            std::filesystem::remove(Os(c.file));
        else
            MakePicture(c.file, 64, 64);
        // The failed run may have compiled some assets already. Starting again from 0 makes the 9
        // below mean that the second run compiled each asset itself and took nothing over.
        compiled = 0;
        EXPECT_TRUE(Build()) << LastLine();
        EXPECT_EQ(compiled, 9);
        project.CloseProject();
    }
}

TEST_F(BuildFixture, WorkerErrorsNameTheirCause) {
    struct CASE {
        const char* assets;
        const char* line;
    };
    // A sid of 0, an absent sid and a number written as text, "3", are all refused with the same
    // line; elsewhere in these tests a numeric sid of 1 builds.
    const CASE cases[] = {
        {R"("effects":[{"uid":"E_FX","sid":0}])", "ERROR: the project needs to be fixed"},
        {R"("effects":[{"uid":"E_FX"}])", "ERROR: the project needs to be fixed"},
        {R"("effects":[{"uid":"E_FX","sid":"3"}])", "ERROR: the project needs to be fixed"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.assets);
        host.lines.clear();
        ASSERT_TRUE(Open(GameProject("", R"({"name":"Tiny","platform":"WINDOWS"})", c.assets)));
        EXPECT_FALSE(Build());
        EXPECT_TRUE(host.Logged(c.line));
        project.CloseProject();
    }
}

TEST_F(BuildFixture, DebugBuildLogsItsStagesAndEndsAlright) {
    ASSERT_TRUE(Open(GameProject()));
    ASSERT_TRUE(Build());
    // These must be the first six lines, in this order. The later lines are looked up wherever
    // they stand.
    const std::vector<std::string> starts = {"Checking scenario\x85",    "Saving project\x85",
                                             "Build started.",           "",
                                             "Game assets building\x85", " \x95 E_FX (0.1 KB)"};
    ASSERT_GE(host.lines.size(), starts.size());
    for (size_t i = 0; i < starts.size(); i++)
        EXPECT_EQ(host.lines[i], starts[i]) << i;
    EXPECT_TRUE(host.Logged(" \x95 E_FX (0.1 KB)"));
    EXPECT_TRUE(host.Logged("[Tiny]"));
    EXPECT_TRUE(host.Logged("Windows building\x85"));
    EXPECT_TRUE(host.Logged("Copying songs\x85"));
    EXPECT_EQ(LastLine(), "ALRIGHT!");
    // Only the start is compared, as the rest of the line depends on how long the build took.
    EXPECT_EQ(host.lines[host.lines.size() - 2].rfind("Build finished in 00:", 0), 0u);
    EXPECT_FALSE(host.Logged("Solidifying\x85"));
    EXPECT_TRUE(IsEmptyFolder(Os("tmp")));
}

TEST_F(BuildFixture, LiveBuildsLogNoSizesAndKeepTheOutput) {
    ASSERT_TRUE(Open(GameProject()));
    MakeFolder("Game/BINARIES/Tiny");
    MakeFile("Game/BINARIES/Tiny/kept.txt", "kept");
    ASSERT_TRUE(Build(BUILD_PARAMS::kDebug | BUILD_PARAMS::kLive));
    EXPECT_TRUE(host.Logged("Live started."));
    // The \x95 byte marks the lines that give an asset's size, so finding it nowhere shows that no
    // sizes were logged.
    for (const std::string& line : host.lines)
        EXPECT_EQ(line.find('\x95'), std::string::npos);
    EXPECT_TRUE(OsExists("Game/BINARIES/Tiny/kept.txt"));
    EXPECT_TRUE(OsExists("Game/BINARIES/Tiny/Tiny.exe"));
    EXPECT_TRUE(OsExists("Game/BINARIES/Tiny/Tiny_Data/globalgamemanagers"));
}

TEST_F(BuildFixture, AfterBuildCommandRunsOnlyOnceConfirmed) {
    MakeFile("marker.sh", "#!/bin/sh\necho done > \"$1\"\n");
    std::filesystem::permissions(Os("marker.sh"), std::filesystem::perms::owner_all);
    const std::string command = Path("marker.sh") + " " + Os("marker.txt");
    // Doubles each backslash so that the path survives the JSON parser: a\b is written as a\\b and
    // read back as a\b.
    std::string escaped;
    for (char c : command)
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    ASSERT_TRUE(Open(
        GameProject("", R"({"name":"Tiny","platform":"WINDOWS","cmd":")" + escaped + R"("})")));
    const int release = BUILD_PARAMS::kRelease | BUILD_PARAMS::kQuantisedPng;
    // The host has not been told to confirm yet, so the build fails and the command does not run.
    EXPECT_FALSE(Build(release));
    EXPECT_EQ(LastLine(), "ERROR: the after-build command is not confirmed");
    EXPECT_FALSE(OsExists("marker.txt"));

    host.confirms = true;
    EXPECT_TRUE(Build(release));
    EXPECT_EQ(ReadFile("marker.txt"), "done\n");
    // The host would now refuse, so the next build passes only if the earlier consent was kept.
    // The marker is deleted first, so finding it again proves that the command ran once more.
    host.confirms = false;
    std::filesystem::remove(Os("marker.txt"));
    EXPECT_TRUE(Build(release));
    EXPECT_TRUE(OsExists("marker.txt"));
    // A debug build never runs it.
    std::filesystem::remove(Os("marker.txt"));
    EXPECT_TRUE(Build(BUILD_PARAMS::kDebug));
    EXPECT_FALSE(OsExists("marker.txt"));
}

// The consent is to the command: another command in an approved project asks again
// before it runs, and a consent given once holds for each command.
TEST_F(BuildFixture, AChangedAfterBuildCommandAsksAgain) {
    // Writes its first argument into the file named by the second, so the marker tells which
    // command ran last.
    MakeFile("marker.sh", "#!/bin/sh\necho \"$1\" > \"$2\"\n");
    std::filesystem::permissions(Os("marker.sh"), std::filesystem::perms::owner_all);
    const std::string first = Path("marker.sh") + " first " + Os("marker.txt");
    const std::string second = Path("marker.sh") + " second " + Os("marker.txt");
    ASSERT_TRUE(Open(GameProject("", R"({"name":"Tiny","platform":"WINDOWS"})")));
    // Points into the open document, so setting "cmd" changes the command for the next build
    // without opening the project again.
    SJsonObj* build = project.GetBuilds()->GetObjAt(0);
    const int release = BUILD_PARAMS::kRelease | BUILD_PARAMS::kQuantisedPng;
    build->SetString("cmd", first.c_str());
    host.confirms = true;
    ASSERT_TRUE(Build(release));
    EXPECT_EQ(ReadFile("marker.txt"), "first\n");

    host.confirms = false;
    build->SetString("cmd", second.c_str());
    EXPECT_FALSE(Build(release));
    EXPECT_EQ(LastLine(), "ERROR: the after-build command is not confirmed");
    EXPECT_EQ(ReadFile("marker.txt"), "first\n");
    // A question is recorded even when it is refused. The refused command was not run, so the
    // marker still says "first".
    EXPECT_EQ(host.asked, (std::vector<std::string>{first, second}));

    host.confirms = true;
    ASSERT_TRUE(Build(release));
    EXPECT_EQ(ReadFile("marker.txt"), "second\n");
    host.confirms = false;
    // With the host refusing, any new question would fail the build. The list ends on the second
    // command, which is why the marker must read "second" afterwards.
    for (const std::string& command : {first, second, second}) {
        SCOPED_TRACE(command);
        build->SetString("cmd", command.c_str());
        EXPECT_TRUE(Build(release));
    }
    EXPECT_EQ(ReadFile("marker.txt"), "second\n");
    // Three questions in all: the first command, the second when refused and the second when
    // accepted. The loop added none.
    EXPECT_EQ(host.asked.size(), 3u);
    // The preferences keep digests, not the commands.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Os("config"))) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        // Reads the whole file as raw bytes; the empty braces make the end iterator. Both commands
        // contain "marker", so one search covers them.
        const std::string stored{std::istreambuf_iterator<char>(file), {}};
        EXPECT_EQ(stored.find("marker"), std::string::npos) << entry.path();
    }
}

TEST_F(BuildFixture, ReleaseZipsEveryOutputWhenAsked) {
    ASSERT_TRUE(Open(GameProject(R"(,"zip":"1")")));
    ASSERT_TRUE(Build(BUILD_PARAMS::kRelease | BUILD_PARAMS::kQuantisedPng));
    EXPECT_TRUE(host.Logged("Solidifying\x85"));
    EXPECT_TRUE(host.Logged("Zipping all builds\x85"));
    EXPECT_TRUE(host.Logged("Zipped."));
    EXPECT_TRUE(OsExists("Game/BINARIES/1.2.3.zip"));
    // Without this, the zip left by the release build would look like one made by the debug build.
    std::filesystem::remove(Os("Game/BINARIES/1.2.3.zip"));
    ASSERT_TRUE(Build(BUILD_PARAMS::kDebug));
    EXPECT_FALSE(OsExists("Game/BINARIES/1.2.3.zip"));
}

TEST_F(BuildFixture, PlatformsWithoutAPackagerAreSkipped) {
    ASSERT_TRUE(Open(GameProject("", R"({"name":"Console","platform":"CONSOLE"})")));
    // A platform that is skipped does not count as a failure: the build succeeds, logs no error
    // and makes no folder, unlike a project with no jobs, which fails.
    EXPECT_TRUE(Build());
    EXPECT_FALSE(host.Logged("ERROR: Console: this platform cannot be built yet"));
    EXPECT_FALSE(OsExists("Game/BINARIES/Console"));
}

// A project may come with links in the place of its output folders or files:
// each is replaced by the project's own before the build writes there, and what
// it led to stays as it was.
TEST_F(BuildFixture, LinksInTheOutputFoldersAreNotWrittenThrough) {
    const int live = BUILD_PARAMS::kDebug | BUILD_PARAMS::kLive;
    // The links stand at four depths: the output folder, the build's folder, its Content and the
    // data file itself.
    struct CASE {
        const char* link; // in Game/
        const char* leadsTo;
        const char* made; // made in Game/ first
        int flags;
        const char* written; // what the build writes through the place, in Game/
    } cases[] = {
        {"BINARIES", "outside", "", BUILD_PARAMS::kDebug, "BINARIES/Tiny/Tiny.exe"},
        {"BINARIES", "outside", "", live, "BINARIES/Tiny/Tiny.exe"},
        {"BINARIES/Tiny", "outside/Tiny", "BINARIES", BUILD_PARAMS::kDebug,
         "BINARIES/Tiny/Tiny.exe"},
        {"BINARIES/Tiny", "outside/Tiny", "BINARIES", live, "BINARIES/Tiny/Tiny.exe"},
        {"BINARIES/Tiny/Content", "outside/Tiny/Content", "BINARIES/Tiny", live,
         "BINARIES/Tiny/Content/Game.dat"},
        {"BINARIES/Tiny/Content/Game.dat", "outside/Game.dat", "BINARIES/Tiny/Content", live,
         "BINARIES/Tiny/Content/Game.dat"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.link) + " " + std::to_string(c.flags));
        host.lines.clear();
        ASSERT_TRUE(Open(GameProject()));
        // Removes a link itself and does not follow it, so clearing the output cannot empty the
        // folder it leads to.
        std::filesystem::remove_all(Os("Game/BINARIES"));
        std::filesystem::remove_all(Os("outside"));
        MakeFolder("outside/Tiny/Content");
        MakeFile("outside/Tiny/Content/Game.dat", "theirs");
        MakeFile("outside/Tiny/Tiny.exe", "theirs");
        MakeFile("outside/Game.dat", "theirs");
        // Creating a link does not create its parent folders, so they have to be made first. The
        // text is empty when the link lies directly in the game's folder.
        if (*c.made) MakeFolder(std::string("Game/") + c.made);
        const std::string link = std::string("Game/") + c.link;
        std::filesystem::create_symlink(Os(c.leadsTo), Os(link));
        // Taken once all the outside files are in place, so the comparison after the build sees
        // only the build's own changes.
        const auto before = SnapshotFolder(Os("outside"));

        EXPECT_TRUE(Build(c.flags)) << LastLine();
        EXPECT_EQ(SnapshotFolder(Os("outside")), before);
        // Looks at the entry itself. The next check follows links and would also accept a file
        // reached through one, so both are needed.
        EXPECT_FALSE(std::filesystem::is_symlink(Os(link)));
        EXPECT_TRUE(std::filesystem::is_regular_file(Os(std::string("Game/") + c.written)));
        project.CloseProject();
    }
}
