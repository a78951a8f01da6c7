/*
 * Checks what the pipeline does with files from outside the project and with the project's sounds.
 * Images go to the import sheet, which the fixture's host records along with the filters of file
 * dialogs. Folders are built as real files, and the resulting scenes are looked up in the project
 * by name. The sound tests pass one SAudio through successive calls, because what a request does
 * depends on what that object is already playing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PipelineFixture.h"
#include "common/ScopedEnvironment.h"
#include "core/io/SResourceModule.h"
#include "core/media/SAudio.h"
#include "core/media/SAudioOutput.h"
#include "core/text/SStringArray.h"

namespace {

using Files = std::vector<std::string>;

class ImportFixture : public PipelineFixture {
protected:
    // A folder of the tree (made) as the pipeline takes it: with its separator.
    std::string Folder(const std::string& relative) {
        MakeFolder(relative);
        return Path(relative) + "\\";
    }
    // The path uses backslashes, so it is converted before its parent is taken; otherwise a system
    // with forward slashes would see one long file name. Missing parents are made, which lets a
    // test write "deep\\c.png" directly.
    void WritePng(const std::string& internalPath) {
        SImage image;
        MakePicture(image, 16, 9, 2);
        std::filesystem::create_directories(
            std::filesystem::path(platform::ToOsPath(internalPath.c_str())).parent_path());
        SavePicture(image, internalPath);
    }
    bool HasScene(const char* name) const { return project.FindAsset(name) != nullptr; }
};

} // namespace

TEST_F(ImportFixture, ImagesReachTheImportSheetGivenOrPicked) {
    SStringArray given;
    given.Add("/tmp/a.png");
    given.Add("/tmp/b.png");
    pipeline.ImportImages(&given);
    EXPECT_EQ(host.sheets, std::vector<Files>{Files({"/tmp/a.png", "/tmp/b.png"})});
    EXPECT_TRUE(host.filters.empty()) << "a list asks nothing";

    // Cleared so that the next check sees only the second call. Nothing has been put in
    // host.picked yet, which stands for a cancelled dialog.
    host.sheets.clear();
    pipeline.ImportImages(nullptr);
    EXPECT_EQ(host.filters, Files{"PNG files|*.png"});
    EXPECT_TRUE(host.sheets.empty()) << "a cancelled dialog opens no sheet";

    host.picked.Add("/home/author/hero.png");
    pipeline.ImportImages(nullptr);
    EXPECT_EQ(host.sheets, std::vector<Files>{Files{"/home/author/hero.png"}});
}

TEST_F(ImportFixture, AFolderMakesOneSceneAPictureInByteOrder) {
    // The folder's name in capitals and a four-digit number from 0000 make the scene name, as in
    // S_FOREST_0000. The picture in the subfolder counts and the text file does not, so three
    // scenes result and 0003 stays free.
    std::string forest = Folder("drop/forest");
    WritePng(forest + "b.png");
    WritePng(forest + "A.png");
    WritePng(forest + "deep\\c.png");
    MakeFile("drop/forest/notes.txt", "not a picture");
    ASSERT_TRUE(pipeline.ImportScenesFromFolder(forest.c_str()));
    for (const char* name : {"S_FOREST_0000", "S_FOREST_0001", "S_FOREST_0002"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(HasScene(name));
    }
    EXPECT_FALSE(HasScene("S_FOREST_0003"));
    // The second drop stops at the first name, which the first made.
    EXPECT_FALSE(pipeline.ImportScenesFromFolder(forest.c_str()));

    // The blank in the folder's name makes the import fail without leaving a scene behind. A
    // folder with no pictures, an empty path and null are refused as well.
    std::string blank = Folder("drop/my woods");
    WritePng(blank + "a.png");
    EXPECT_FALSE(pipeline.ImportScenesFromFolder(blank.c_str()));
    EXPECT_FALSE(HasScene("S_MY WOODS_0000"));
    EXPECT_FALSE(pipeline.ImportScenesFromFolder(Folder("drop/empty").c_str()));
    EXPECT_FALSE(pipeline.ImportScenesFromFolder(""));
    EXPECT_FALSE(pipeline.ImportScenesFromFolder(nullptr));
}

namespace {

// Two copies of the built-in sound in the project, played on the dummy driver.
class SoundFixture : public ImportFixture {
protected:
    void SetUp() override {
        ImportFixture::SetUp();
        SMem sound;
        ASSERT_TRUE(sound.LoadResource("BINARY", 151, SResourceModule::GetProgram()));
        MakeFolder("games/Demo/VOICE");
        // Both files hold the same bytes, so only the path tells which one is playing.
        for (const char* name : {"VOICE\\a.ogg", "VOICE\\b.ogg"})
            ASSERT_TRUE(sound.SaveFile((project.GetProjectFolder() + name).GetText()));
        MakeFile("games/Demo/VOICE/broken.ogg", "not a sound");
        // Without an output the pump ends at once and the sound reads as played out.
        ASSERT_TRUE(output.Open());
    }
    // Playback ends before the base fixture takes the project down.
    void TearDown() override {
        audio.Stop();
        ImportFixture::TearDown();
    }
    // A sound that has been asked to stop does not count, even while it still reads as playing.
    // The path is compared in full, project folder included.
    bool Plays(const char* relative) {
        return audio.IsPlaying() && !audio.IsStopRequested() &&
               audio.GetPath().Equals((project.GetProjectFolder() + relative).GetText());
    }

    // Declared ahead of the output and the sound, so the variable is set before either is
    // constructed and is restored only after both are destroyed.
    ScopedEnvironment driver{"SDL_AUDIODRIVER", "dummy"};
    SAudioOutput output;
    SAudio audio;
};

} // namespace

// The same request starts, stops, then starts again from the beginning rather than resuming. A
// different file replaces the one playing, and null stops whatever plays.
TEST_F(SoundFixture, ASoundAskedForAgainStopsAndAThirdTimePlays) {
    pipeline.PlayProjectSound(audio, nullptr);
    EXPECT_FALSE(audio.IsPlaying()) << "nothing played, nothing happens";
    pipeline.PlayProjectSound(audio, "VOICE\\a.ogg");
    ASSERT_TRUE(Plays("VOICE\\a.ogg"));
    pipeline.PlayProjectSound(audio, "voice\\A.OGG");
    EXPECT_TRUE(audio.IsStopped()) << "the same file, in other letter case";
    pipeline.PlayProjectSound(audio, "VOICE\\a.ogg");
    ASSERT_TRUE(Plays("VOICE\\a.ogg"));
    EXPECT_LT(audio.GetElapsedMilliseconds(), 1000) << "from the start again";

    pipeline.PlayProjectSound(audio, "VOICE\\b.ogg");
    EXPECT_TRUE(Plays("VOICE\\b.ogg")) << "B replaces A";
    pipeline.PlayProjectSound(audio, nullptr);
    EXPECT_TRUE(audio.IsStopped());
}

TEST_F(SoundFixture, UnreadableOrOutsideSoundsPlayNothing) {
    // The array below keeps a pointer into this string, so it must stay alive and unchanged
    // through the loop.
    std::string outside = project.GetProjectFolder().GetText() + std::string("VOICE\\a.ogg");
    // Some of these lead to the real a.ogg, by going up and back down or by its full path. They
    // are refused for their form, not because the file is absent.
    const char* paths[] = {"VOICE\\broken.ogg", "VOICE\\missing.ogg", "..\\Demo\\VOICE\\a.ogg",
                           "VOICE\\..\\..\\Demo\\VOICE\\a.ogg", outside.c_str(), "/etc/passwd"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        // The previous round left nothing playing, so this call starts the sound instead of
        // toggling it off. The refused path must then silence it and leave no reader open.
        pipeline.PlayProjectSound(audio, "VOICE\\a.ogg");
        ASSERT_TRUE(Plays("VOICE\\a.ogg"));
        pipeline.PlayProjectSound(audio, path);
        EXPECT_FALSE(audio.IsPlaying());
        EXPECT_FALSE(audio.HasReader());
    }
}
