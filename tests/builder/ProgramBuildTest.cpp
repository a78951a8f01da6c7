/*
 * Builds small fixture projects through the real program and checks its output and data files. For
 * a good project the same fixture is also built in this process, where wrapped compilers record
 * the bytes of each item; the header of the program's game data is read first, and the position
 * after it is where the comparison with the recorded items starts. For a broken project only the
 * program runs, and the test looks for the exact error text and for the missing success line.
 * SetUp must run before either build, since it installs the interpreter, the environment and the
 * recording compilers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "TestProgramLocation.h"
#include "builder/ItemWalk.h"
#include "builder/compilers/CinematicCompiler.h"
#include "builder/compilers/CompileRoleItem.h"
#include "builder/compilers/DialogCompiler.h"
#include "builder/compilers/EffectCompiler.h"
#include "builder/compilers/ObjectCompiler.h"
#include "builder/compilers/PlayerCompiler.h"
#include "builder/compilers/SceneFixture.h"
#include "common/LittleEndianBytes.h"
#include "platform/Process.h"
#include "project/Preferences.h"
#include "script/PInterpreter.h"

namespace {
// The compilers of the kinds, by kind number.
const ItemCompiler kCompilers[kAssetKindCount] = {
    CompileRoleItem, BuildScene,       CompileDialog, CompileObject,
    CompilePlayer,   CompileCinematic, CompileEffect,
};
// The headless build's: a release with pictures through the quantiser.
constexpr int kHeadlessFlags = BUILD_PARAMS::kRelease | BUILD_PARAMS::kQuantisedPng;
constexpr uint32_t kBackColour = 0xFF3070A0;

// The counts of the item section, in the letter order C, D, E, O, P, R, S.
std::string Counts(std::vector<int> counts) {
    // Each count takes two bytes, so the seven counts make 14 bytes.
    std::string bytes;
    for (int count : counts)
        bytes += U16(uint16_t(count));
    return bytes;
}
} // namespace

// A project of tests/data/builder copied twice: one copy built by the program from
// its command line, as a person runs it, against the stand-in runtime; the other
// built here by the same compilers, recording what each wrote for its item.
class ProgramBuildTest : public BuildFixture {
protected:
    void SetUp() override {
        BuildFixture::SetUp();
        // The global points at a member of this fixture, so TearDown clears it before the member
        // is destroyed.
        Interpreter = &m_language;
        SetSetting("runtime_folder", builder.GetRuntimeFolder().GetText(), false);
        MakeFolder("home");
        MakeFolder("data");
        // In a program built with leak checking, a leak inside these libraries would turn the exit
        // status nonzero and make a good build look failed; print_suppressions=0 keeps the list of
        // matches out of the output.
        MakeFile("leaks.supp", "leak:libfontconfig.so\nleak:libdbus-1.so\n");
        m_home.emplace("HOME", Os("home").c_str());
        m_data.emplace("XDG_DATA_HOME", Os("data").c_str());
        m_leaks.emplace("LSAN_OPTIONS",
                        ("suppressions=" + Os("leaks.supp") + ":print_suppressions=0").c_str());
        for (int kind = 0; kind < kAssetKindCount; kind++)
            builder.SetCompiler(kind, [this, kind](ITEM_COMPILE& job) {
                // The compiler runs outside the lock, so jobs can still run side by side; only the
                // recording is serialised. A failed compile leaves no record.
                if (!kCompilers[kind](job)) return false;
                std::lock_guard<std::mutex> guard(m_lock);
                COMPILED_ITEM& item = compiled[job.asset.GetString("uid").GetText()];
                item.name = job.asset.GetString("uid").GetText();
                item.game = StreamBytes(job.item);
                item.graphics = StreamBytes(job.graphics);
                item.slots = job.item.GetOffsets();
                return true;
            });
    }
    void TearDown() override {
        Interpreter = nullptr;
        m_leaks.reset();
        m_data.reset();
        m_home.reset();
        BuildFixture::TearDown();
    }

    // The fixture's folder copied below the tree as folder.
    void CopyFixture(const std::string& name, const std::string& folder) {
        // Without an overwrite option the copy throws on a file that already exists, so a folder
        // name can be used again only after it has been removed.
        std::filesystem::copy(TestDataPath("builder/" + name), Os(folder),
                              std::filesystem::copy_options::recursive);
        MakeFolder(folder + "/IMAGE");
        MakePicture(folder + "/IMAGE/MENU.png", 64, 64);
        MakePicture(folder + "/IMAGE/CURSOR.png", 32, 32);
    }
    // "<program> <project> -build" in the tree; true when it ended with status 0.
    bool RunProgramBuild(const std::string& project) {
        const std::string program =
            (TestProgramFolder() / VARNOK_PROGRAM_FROM_TEST_PROGRAMS).lexically_normal();
        // Emptied first, so that after a second run in one test the output is that of the last run
        // alone.
        output.clear();
        // The bytes come with a count and need not end in a zero, so they are appended by length.
        platform::OutputSink sink = [this](const void* bytes, int count) {
            output.append(static_cast<const char*>(bytes), size_t(count));
        };
        return platform::RunOsForOutput({program, Os(project), "-build"}, nullptr, 0, &sink);
    }
    // Builds the project here as the program does, recording each compiled item.
    bool BuildHere(const std::string& file) {
        if (!project.OpenProject(Path(file).c_str(), false)) return false;
        // The flags have to match those of the program's own -build, or the recorded items would
        // differ from its files.
        return builder.BuildGame(Jobs(), kHeadlessFlags, "", nullptr);
    }
    // The recorded items of the names, in the order given.
    std::vector<COMPILED_ITEM> Compiled(std::vector<std::string> names) {
        std::vector<COMPILED_ITEM> items;
        for (const std::string& name : names) {
            // Not fatal: for a missing name the lookup below adds an empty item, so the comparison
            // goes on and the test still fails with the name shown.
            EXPECT_EQ(compiled.count(name), 1u) << name;
            items.push_back(compiled[name]);
        }
        return items;
    }
    // The header of the game data, checked; the position after it.
    size_t ExpectHeader(const std::string& game, const std::string& name,
                        const std::string& package) {
        // Only the name and package differ between the fixture projects; the other values are the
        // same in both, so they are fixed here. A header cut short shows up as overrun.
        DataReader reader(game);
        const GAME_HEADER header = ReadGameHeader(reader);
        const std::vector<std::string> texts = {"2.0.21", package, name,     name,
                                                "1.2.3",  "Ann",   "(c) Ann"};
        EXPECT_EQ(header.texts, texts);
        EXPECT_EQ(header.savegameKind, 0);
        EXPECT_EQ(header.savegame, 77u);
        EXPECT_EQ(header.live, 0);
        EXPECT_EQ(header.debug, 0);
        EXPECT_EQ(header.run, 0);
        EXPECT_EQ(header.startItem, "");
        EXPECT_EQ(header.earlyAccess, (std::vector<int>{2026, 12, 24}));
        EXPECT_FALSE(reader.overrun);
        return reader.Position();
    }

    std::string output;
    std::map<std::string, COMPILED_ITEM> compiled;

private:
    PInterpreter m_language;
    std::mutex m_lock;
    std::optional<ScopedEnvironment> m_home;
    std::optional<ScopedEnvironment> m_data;
    std::optional<ScopedEnvironment> m_leaks;
};

TEST_F(ProgramBuildTest, ACastOfEveryTextKindBuildsFromTheCommandLine) {
    CopyFixture("Cast", "Program");
    ASSERT_TRUE(RunProgramBuild("Program/Cast.varnok")) << output;
    EXPECT_NE(output.find("ALRIGHT!"), std::string::npos) << output;
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
    EXPECT_TRUE(OsExists("Program/BINARIES/Cast/Cast.exe"));
    const DATA_FILES files = ReadDataFiles("Program/BINARIES/Cast/Content");

    CopyFixture("Cast", "Here");
    // Paths given to the project code use backslashes, while those for the program and the file
    // system use '/'.
    ASSERT_TRUE(BuildHere("Here\\Cast.varnok")) << LastLine();
    const size_t items = ExpectHeader(files.game, "Cast", "com.tiny.cast");
    // The counts and the items follow different orders: the counts run by letter, here one each of
    // C, D, E, P and R and none of O and S, while the items start with the effect, E_FX.
    ExpectItems(files.game, files.graphics, items, Counts({1, 1, 1, 0, 1, 1, 0}),
                Compiled({"E_FX", "C_INTRO", "D_TALK", "P_HERO", "R_GUARD"}), {0});
}

TEST_F(ProgramBuildTest, ABrokenRoleScriptFailsTheProgramWithItsLine) {
    CopyFixture("Cast", "Program");
    std::string document = ReadFile("Program/Cast.varnok");
    // The raw string matches the script as the project file stores it, with each line break
    // written as a backslash and an n. That makes 2 + 4 + 2 = 8 characters, the length replaced
    // below.
    const size_t script = document.find(R"(\nquit\n)");
    ASSERT_NE(script, std::string::npos);
    document.replace(script, 8, R"(\nfoo bar\n)");
    MakeFile("Program/Cast.varnok", document);
    EXPECT_FALSE(RunProgramBuild("Program/Cast.varnok"));
    // Here \t is a real tab: the output shows the faulty script line indented by one.
    EXPECT_NE(output.find("\tfoo bar"), std::string::npos) << output;
    EXPECT_NE(output.find("ERROR: R_GUARD is not valid"), std::string::npos) << output;
    EXPECT_EQ(output.find("ALRIGHT!"), std::string::npos) << output;
    EXPECT_FALSE(OsExists("Program/BINARIES/Cast/Content/Game.dat"));
}

// A project's file whose links lead round, or run on past the 40 the system follows,
// fails the build with the link where they do.
TEST_F(ProgramBuildTest, AFileInALoopOfLinksFailsTheBuildSayingSo) {
    const std::string layer = "Program/ASSET/SCENE/S_HALL/LAYER/";
    const struct {
        const char* name;
        std::string file;
        std::string link; // the one the line names
        std::string reason;
    } cases[] = {
        {"the cursor in a loop", "Program/IMAGE/CURSOR.png", "Program/IMAGE/OTHER.png",
         "the links lead round in a loop; mend the link"},
        {"a background at the end of 42 links", layer + "BACK.png", layer + "2",
         "the links run on past the 40 that the system follows; link to the file itself"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case needs a fresh copy, without the links of the first.
        std::filesystem::remove_all(Os("Program"));
        CopyFixture("Scenes", "Program");
        SMem png;
        int size = 0;
        ASSERT_TRUE(FilledImage(96, 64, kBackColour)->SavePng(&png, &size, /*grey=*/false));
        for (const char* scene : {"S_HALL", "S_YARD"}) {
            const std::string layers = std::string("Program/ASSET/SCENE/") + scene + "/LAYER";
            MakeFolder(layers);
            MakeFile(layers + "/BACK.png", StreamBytes(png));
        }
        // A link cannot be created over an existing name, so the real file goes first. Only S_HALL
        // loses its background; S_YARD keeps a real one.
        std::filesystem::remove(Os(c.file));
        if (c.file.ends_with("CURSOR.png")) {
            // Link targets are relative to the link's own folder and need not exist yet, so the
            // first link can name OTHER.png before it is made.
            std::filesystem::create_symlink("OTHER.png", Os(c.file));
            std::filesystem::create_symlink("CURSOR.png", Os(c.link));
        } else {
            // A real picture ends the chain, so nothing but its length is wrong. BACK.png leads to
            // 41, 41 to 40 and so on down to 1 and then 0, which is 42 links. BACK.png is the 1st
            // followed, 41 the 2nd, 3 the 40th and 2 the 41st, so 2 is the link the line names.
            MakeFile(layer + "0", StreamBytes(png));
            for (int link = 1; link <= 41; ++link)
                std::filesystem::create_symlink(std::to_string(link - 1),
                                                Os(layer + std::to_string(link)));
            std::filesystem::create_symlink("41", Os(c.file));
        }
        EXPECT_FALSE(RunProgramBuild("Program/Scenes.varnok"));
        const std::string line =
            "ERROR: cannot read " + Os(c.file) + ", a link to " + Os(c.link) + ": " + c.reason;
        EXPECT_NE(output.find(line), std::string::npos) << output;
        EXPECT_EQ(output.find("ALRIGHT!"), std::string::npos) << output;
    }
}

TEST_F(ProgramBuildTest, TwoScenesOfOneBackgroundBuildFromTheCommandLine) {
    for (const char* folder : {"Program", "Here"}) {
        CopyFixture("Scenes", folder);
        SMem png;
        int size = 0;
        ASSERT_TRUE(FilledImage(96, 64, kBackColour)->SavePng(&png, &size, /*grey=*/false));
        for (const char* scene : {"S_HALL", "S_YARD"}) {
            const std::string layers = std::string(folder) + "/ASSET/SCENE/" + scene + "/LAYER";
            MakeFolder(layers);
            // The same bytes go to both scenes, which is what lets the build store the picture
            // once, and to both folders, so that the two builds can be compared.
            MakeFile(layers + "/BACK.png", StreamBytes(png));
        }
    }
    ASSERT_TRUE(RunProgramBuild("Program/Scenes.varnok")) << output;
    EXPECT_NE(output.find("ALRIGHT!"), std::string::npos) << output;
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
    const DATA_FILES files = ReadDataFiles("Program/BINARIES/Scenes/Content");

    ASSERT_TRUE(BuildHere("Here\\Scenes.varnok")) << LastLine();
    const std::vector<COMPILED_ITEM> items =
        Compiled({"E_FX", "D_TALK", "R_GUARD", "S_HALL", "S_YARD"});
    // The first scene of the picture stores it; the second points at that copy.
    const std::vector<SString> sharedItems = builder.GetSharedImages().GetRecordItems();
    ASSERT_EQ(sharedItems.size(), 1u);
    EXPECT_STREQ(sharedItems[0].GetText(), "S_HALL");
    // Indexes 3 and 4 are S_HALL and S_YARD in the list above; the scene that holds the picture
    // has the larger graphics.
    EXPECT_GT(items[3].graphics.size(), items[4].graphics.size());
    int sharedSlots = 0;
    // Each slot is an offset into the item's game bytes, and the 16-bit value 4 bytes into it is
    // nonzero where the slot uses a shared picture. S_YARD must have exactly one such slot.
    for (int32_t slot : items[4].slots)
        sharedSlots += itemwalk::U16At(items[4].game, size_t(slot) + 4) != 0 ? 1 : 0;
    EXPECT_EQ(sharedSlots, 1);
    const size_t after = ExpectHeader(files.game, "Scenes", "com.tiny.scenes");
    // One D, one E, one R and two S make the five items listed.
    ExpectItems(files.game, files.graphics, after, Counts({0, 1, 1, 0, 0, 1, 2}), items, {0},
                {"S_HALL"});
}
