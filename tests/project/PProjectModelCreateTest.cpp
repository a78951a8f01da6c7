/*
 * Drives CreateAsset and NewAsset on real project folders and checks what each leaves in the
 * document, on disk and in the list of calls recorded by the test project. CreateAsset checks the
 * name, builds the asset's JSON, makes its folders and starting files, and undoes its work if one
 * of them fails. NewAsset puts a name prompt or a library sheet in front of it, then opens and
 * saves the result. The last tests cover the assets that an empty project receives when it is
 * opened. Recorded calls are compared in order, so swapping two steps in the model fails here.
 */
#include "project/PProjectModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AssetFixture.h"
#include "core/io/SMem.h"
#include "core/media/SMediaFile.h"
#include "graphics/SImage.h"
#include "graphics/SVideo.h"
#include "platform/AudioReader.h"

namespace {

// The colour type of a PNG file's header: 2 RGB, 6 RGBA.
int PngColourType(const std::string& png) {
    // The byte is at offset 25: 8 of signature, 4 of chunk length, 4 of chunk type, 4 of width, 4
    // of height and 1 of bit depth come before it. Data too short to hold it gives -1.
    return png.size() > 25 ? static_cast<unsigned char>(png[25]) : -1;
}

std::string PngOf(const SImage& image) {
    SMem png;
    int size = 0;
    if (!image.SavePng(&png, &size, /*grey=*/false)) return {};
    return std::string(reinterpret_cast<const char*>(png.GetBuffer()), size_t(png.GetSize()));
}

std::string JpegOf(const SImage& image) {
    SMem jpeg;
    int size = 0;
    if (!image.SaveJpeg(&jpeg, &size)) return {};
    return std::string(reinterpret_cast<const char*>(jpeg.GetBuffer()), size_t(jpeg.GetSize()));
}

// Returns the bytes of a resource built into the program, or an empty string if it has no size, to
// compare with a file the model wrote.
std::string ResourceBytes(const char* type, int id) {
    SMem resource(type, id);
    if (resource.GetSize() == 0) return {};
    return std::string(reinterpret_cast<const char*>(resource.GetBuffer()),
                       size_t(resource.GetSize()));
}

// Opens a project that already holds O_KEY with sid 1 and has 2 as the next number. The first
// asset a test creates therefore gets sid 2, and the existing object keeps the default assets from
// being added.
class AssetCreation : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        ASSERT_TRUE(OpenAssets("\"objects\":[{\"sid\":1,\"uid\":\"O_KEY\"}],"
                               "\"meta\":{\"nextAssetID\":2}"));
    }
    // Loads a picture of the project into the image.
    bool LoadPicture(const std::string& relative, SImage& image) const {
        std::string bytes = ReadFile("Demo/" + relative);
        return image.LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()),
                                    int(bytes.size()));
    }
};

TEST_F(AssetCreation, RefusesEmptyInvalidAndTakenNames) {
    struct CASE {
        const char* name;
        const char* message;
    } cases[] = {
        {"", "The name is empty"},
        {nullptr, "The name is empty"},
        {"O-KEY", "The name is not valid"},
        {"X_KEY", "The name is not valid"},
        {"O_K\xC9Y", "The name is not valid"},
        {"O_..", "The name is not valid"},
        {"O_KEY", "The name already exists"},
        {"o_Key", "The name already exists"},
    };
    std::string before = Document();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_FALSE(project.CreateAsset(c.name, /*quiet=*/false, nullptr, nullptr));
        // Each row gives exactly one message. The last row differs from O_KEY only in letter case
        // and still counts as taken.
        EXPECT_EQ(project.TakeCalls(), Calls{std::string("ShowMessage ") + c.message});
        EXPECT_FALSE(project.CreateAsset(c.name, /*quiet=*/true, nullptr, nullptr));
        EXPECT_TRUE(project.TakeCalls().empty()) << "quiet";
    }
    EXPECT_EQ(Document(), before);
    // A refusal comes before the disk is touched, so not even the ASSET folder appears.
    EXPECT_EQ(NamesIn(""), (std::vector<std::string>{"Demo.varnok", "TEMP"}));
}

TEST_F(AssetCreation, EachKindGetsItsMembersFoldersAndFiles) {
    struct CASE {
        // The bare O row shows that a kind's letter alone is a valid name. Members are listed in
        // document order: scenes and objects put their content before sid and uid, the other kinds
        // after.
        const char* name;
        std::vector<std::string> members;
        const char* folder;
        std::vector<std::string> made;
    } cases[] = {
        {"R_DOOR", {"sid", "uid", "role", "graph"}, "ASSET/ROLE/R_DOOR", {}},
        {"S_HALL",
         {"scene", "objects", "labels", "doors", "shots", "walls", "stills", "sid", "uid"},
         "ASSET/SCENE/S_HALL",
         {"LAYER", "STILL"}},
        {"D_CHAT", {"sid", "uid", "dialog"}, "ASSET/DIALOG/D_CHAT", {"VOICE"}},
        {"O", {"object", "anims", "sid", "uid"}, "ASSET/OBJECT/O", {"ANIM", "ICON", "PACK"}},
        {"P_ANN", {"sid", "uid", "player"}, "ASSET/PLAYER/P_ANN", {"ICON"}},
        {"C_INTRO", {"sid", "uid", "cinematic"}, "ASSET/CINEMATIC/C_INTRO", {"MEDIA"}},
        {"E_RAIN", {"sid", "uid", "effect"}, "ASSET/EFFECT/E_RAIN", {}},
    };
    // Each row uses up one number, 2 to 8 for the seven rows, which is why nextAssetID ends at 9.
    int sid = 2;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(project.CreateAsset(c.name, /*quiet=*/false, nullptr, nullptr));
        SJsonObj* asset = project.FindAsset(c.name);
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(KeysOf(asset), c.members);
        EXPECT_EQ(asset->GetInt("sid"), sid++);
        EXPECT_EQ(NamesIn(c.folder), c.made);
        int kind = GetAssetKindOfName(c.name);
        Calls expected = {"WritePagesIntoDocument",
                          "RefreshAssetList " + std::to_string(kind) + " scripts",
                          "CloseAssetEditors 1"};
        // Objects have one step more, which must come after the pages are written and before the
        // list is refreshed.
        if (kind == kAssetObject)
            expected.insert(expected.begin() + 1, "UpdateObject O force silent");
        // sid was raised above, so 3 means the first row. Later rows find the project already
        // modified, and no second change is reported.
        if (sid == 3) expected.push_back("OnModifiedChanged 1");
        EXPECT_EQ(project.TakeCalls(), expected);
    }
    SJsonObj* role = project.FindAsset("R_DOOR");
    EXPECT_EQ(ValueAt(role, "graph board boxes 0 type"), "257");
    EXPECT_EQ(ValueAt(role, "graph board boxes 0 plugs 0 id"), "2");
    // The plug took id 2, so the board hands out 3 next.
    EXPECT_EQ(ValueAt(role, "graph board nextid"), "3");
    SJsonObj* scene = project.FindAsset("S_HALL");
    EXPECT_EQ(ValueAt(scene, "scene lightAmbient"), "-1");
    EXPECT_EQ(ValueAt(scene, "scene backOpacitySpeed"), "100");
    EXPECT_EQ(KeysOf(scene->GetObj("scene")->GetObj("layers")),
              (std::vector<std::string>{"MA", "MB", "MC", "MD", "FA", "FB", "FC", "FD"}));
    EXPECT_EQ(ValueAt(scene, "scene layers FD opacitySpeed"), "100");
    EXPECT_EQ(ValueAt(project.FindAsset("P_ANN"), "player pathColor"), "-1");
    EXPECT_EQ(ValueAt(project.FindAsset("D_CHAT"), "dialog sentence"), "<none>");
    // The member exists although ValueAt reports no value for it, which is why the key is checked
    // separately.
    EXPECT_EQ(KeysOf(project.FindAsset("D_CHAT")->GetObj("dialog")),
              (std::vector<std::string>{"sentence"}));
    EXPECT_EQ(NamesIn("ASSET/SCENE/S_HALL/LAYER"), (std::vector<std::string>{"BACK.png"}));
    EXPECT_EQ(ReadFile("Demo/ASSET/PLAYER/P_ANN/ICON/0.png"), ResourceBytes("PNG", 302));
    EXPECT_EQ(ValueAt(project.GetProjectDocument().GetObj("meta"), "nextAssetID"), "9");
    EXPECT_TRUE(project.IsModified());
}

TEST_F(AssetCreation, ANewObjectShowsOnePlaceholderFrame) {
    ASSERT_TRUE(project.CreateAsset("O_LAMP", /*quiet=*/false, nullptr, nullptr));
    SJsonObj* lamp = project.FindAsset("O_LAMP");
    SJsonObj* object = lamp->GetObj("object");
    EXPECT_EQ(KeysOf(object), (std::vector<std::string>{"bbox", "width", "height", "x", "y"}));
    EXPECT_TRUE(object->GetBool("bbox"));
    EXPECT_EQ(object->GetInt("width"), 120);
    EXPECT_EQ(object->GetInt("height"), 100);
    // The position follows from the frame: x is half the width of 120, and y is 5 less than the
    // height of 100.
    EXPECT_EQ(object->GetInt("x"), 60);
    EXPECT_EQ(object->GetInt("y"), 95);
    SJsonArray* anims = lamp->GetArray("anims");
    ASSERT_EQ(anims->GetCount(), 3);
    const char* names[] = {"STOP", "WALK", "TALK"};
    for (int a = 0; a < 3; a++) {
        SCOPED_TRACE(names[a]);
        SJsonObj* anim = anims->GetObjAt(a);
        EXPECT_EQ(KeysOf(anim), (std::vector<std::string>{"name", "fps", "action", "loopRangeMax",
                                                          "dirs", "loopCount"}));
        EXPECT_STREQ(anim->GetString("name").GetText(), names[a]);
        EXPECT_EQ(anim->GetInt("fps"), 6);
        EXPECT_EQ(anim->GetInt("action"), -1);
        EXPECT_EQ(anim->GetInt("loopRangeMax"), -1);
        EXPECT_EQ(anim->GetInt("loopCount"), -1);
        SJsonArray* dirs = anim->GetArray("dirs");
        std::vector<std::string> directions;
        for (int d = 0; d < dirs->GetCount(); d++) {
            directions.emplace_back(dirs->GetObjAt(d)->GetString("name").GetText());
            // Of the 24 directions only RIGHT of STOP has a frame, matching the single file
            // RIGHT_000.png. A count without its file, or a file without its count, would make the
            // asset disagree with its folder.
            EXPECT_EQ(dirs->GetObjAt(d)->GetInt("count"), a == 0 && d == 1 ? 1 : 0);
        }
        EXPECT_EQ(directions, (std::vector<std::string>{"LEFT", "RIGHT", "FRONT", "BACK", "FL",
                                                        "FR", "BL", "BR"}));
    }
    // The folders are compared in name order, so TALK comes before WALK here, unlike in the anims
    // array.
    EXPECT_EQ(NamesIn("ASSET/OBJECT/O_LAMP/ANIM"),
              (std::vector<std::string>{"STOP", "TALK", "WALK"}));
    EXPECT_EQ(NamesIn("ASSET/OBJECT/O_LAMP/ANIM/STOP"),
              (std::vector<std::string>{"RIGHT_000.png"}));
    EXPECT_TRUE(NamesIn("ASSET/OBJECT/O_LAMP/ANIM/WALK").empty());
    SImage frame;
    ASSERT_TRUE(LoadPicture("ASSET/OBJECT/O_LAMP/ANIM/STOP/RIGHT_000.png", frame));
    EXPECT_EQ(frame.width, 120);
    EXPECT_EQ(frame.height, 100);
    EXPECT_EQ(frame.kind, SImage::kKindAlpha);
}

TEST_F(AssetCreation, AFrameAlreadyThereIsKept) {
    MakeFolder("Demo/ASSET/OBJECT/O_LAMP/ANIM/STOP");
    // The text is no picture, so a placeholder written over it could not go unnoticed.
    MakeFile("Demo/ASSET/OBJECT/O_LAMP/ANIM/STOP/RIGHT_000.png", "the author's frame");
    ASSERT_TRUE(project.CreateAsset("O_LAMP", /*quiet=*/false, nullptr, nullptr));
    EXPECT_EQ(ReadFile("Demo/ASSET/OBJECT/O_LAMP/ANIM/STOP/RIGHT_000.png"), "the author's frame");
}

TEST_F(AssetCreation, ASceneBackgroundComesFromTheSourcePictureOrIsBlank) {
    SImage withAlpha;
    ASSERT_TRUE(withAlpha.Create(4, 3, SImage::kKindAlpha));
    // Two bytes of the first pixel, one of colour and the alpha at offset 3, are marked so that
    // the end of the test can recognise them in the written file.
    withAlpha.pixels[0] = 200;
    withAlpha.pixels[3] = 128;
    SImage opaque;
    ASSERT_TRUE(opaque.Create(8, 8, SImage::kKindOpaque));
    MakeFile("alpha.png", PngOf(withAlpha));
    MakeFile("photo.jpg", JpegOf(opaque));
    MakeFile("empty.png", "");
    // The first 40 bytes hold the 8 byte signature and the complete 25 byte header chunk, so the
    // size can be read but the pixels cannot.
    MakeFile("damaged.png", PngOf(withAlpha).substr(0, 40));
    MakeFile("notes.txt", "not a picture at all");
    struct CASE {
        const char* name;
        std::string source;
        int width;
        int height;
        int colourType;
    } cases[] = {
        {"S_A", Path("alpha.png"), 4, 3, 6},
        {"S_B", Path("photo.jpg"), 8, 8, 2},
        {"S_C", "", 1820, 1024, 2},
        {"S_D", Path("missing.png"), 1820, 1024, 2},
        {"S_E", Path("empty.png"), 1820, 1024, 2},
        {"S_F", Path("damaged.png"), 1820, 1024, 2},
        {"S_G", Path("notes.txt"), 1820, 1024, 2},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(project.CreateAsset(c.name, /*quiet=*/false, nullptr,
                                        c.source.empty() ? nullptr : c.source.c_str()));
        // A source that is missing, empty, cut short or no picture is not an error: the scene is
        // still created, with the blank background and without a message.
        EXPECT_TRUE(project.CallsOf("ShowMessage").empty());
        std::string relative = std::string("ASSET/SCENE/") + c.name + "/LAYER/BACK.png";
        // The result is a PNG whatever the source was. The JPEG comes out with colour type 2, and
        // the source with alpha is the only one to give 6.
        EXPECT_EQ(PngColourType(ReadFile("Demo/" + relative)), c.colourType);
        SImage back;
        ASSERT_TRUE(LoadPicture(relative, back));
        EXPECT_EQ(back.width, c.width);
        EXPECT_EQ(back.height, c.height);
        if (c.width == 1820) {
            // The first and last pixels stand for the whole area. For 1820 by 1024 the last index
            // is 1863679, and four bytes a pixel put it at offset 7454716.
            for (int at : {0, back.pixelCount - 1}) {
                const uint8_t* pixel = back.pixels.get() + at * 4;
                EXPECT_EQ(std::vector<int>(pixel, pixel + 4), (std::vector<int>{54, 58, 64, 255}));
            }
        }
    }
    SImage back;
    ASSERT_TRUE(LoadPicture("ASSET/SCENE/S_A/LAYER/BACK.png", back));
    EXPECT_EQ(back.pixels[0], 200);
    EXPECT_EQ(back.pixels[3], 128) << "the source's alpha is kept";
}

TEST_F(AssetCreation, TheBlankBackgroundHasTheGameSize) {
    // The size is stored as text here, and the model still has to read it as numbers.
    project.GetGameJson()->SetString("width", "64");
    project.GetGameJson()->SetString("height", "48");
    ASSERT_TRUE(project.CreateAsset("S_SMALL", /*quiet=*/true, nullptr, nullptr));
    SImage back;
    ASSERT_TRUE(LoadPicture("ASSET/SCENE/S_SMALL/LAYER/BACK.png", back));
    EXPECT_EQ(back.width, 64);
    EXPECT_EQ(back.height, 48);
}

TEST_F(AssetCreation, ANewCinematicsMediaDecode) {
    ASSERT_TRUE(project.CreateAsset("C_INTRO", /*quiet=*/false, nullptr, nullptr));
    SJsonObj* cinematic = project.FindAsset("C_INTRO")->GetObj("cinematic");
    EXPECT_EQ(KeysOf(cinematic), (std::vector<std::string>{"ogg", "srt", "mp4", "properties"}));
    EXPECT_EQ(ValueAt(cinematic, "ogg English"), "ENGLISH.ogg");
    EXPECT_EQ(ValueAt(cinematic, "mp4 English"), "ENGLISH.mp4");
    EXPECT_EQ(ValueAt(cinematic, "properties skip"), "true");
    EXPECT_EQ(NamesIn("ASSET/CINEMATIC/C_INTRO/MEDIA"),
              (std::vector<std::string>{"ENGLISH.mp4", "ENGLISH.ogg"}));
    // The decoders get full Windows paths, while the file helpers of the fixture take paths
    // relative to its folder.
    std::string media = Path("Demo\\ASSET\\CINEMATIC\\C_INTRO\\MEDIA\\");

    SVideo video;
    VIDEO_INFO info;
    ASSERT_TRUE(video.GetInfo((media + "ENGLISH.mp4").c_str(), info));
    EXPECT_EQ(info.seconds, 1);
    SImage frame;
    // Taking a frame from inside the clip proves that the picture data decodes, which reading the
    // info alone would not.
    ASSERT_TRUE(video.LoadFrame((media + "ENGLISH.mp4").c_str(), 5, &frame));
    EXPECT_EQ(frame.width, info.width);

    auto sound =
        platform::AudioReader::Open(std::make_unique<SMediaFile>((media + "ENGLISH.ogg").c_str()));
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->SetPcmOutput(2, 44100));
    // The duration counts units of 100 nanoseconds, so ten million make a second.
    EXPECT_EQ(sound->GetDuration(), 10'000'000) << "one second";
    std::vector<char> buffer(1 << 16);
    int64_t total = 0;
    int bytes = 0;
    // The loop stops at the end and also at an error; a stream that breaks off early then shows up
    // as too small a total.
    while (sound->ReadSample(buffer.data(), int(buffer.size()), &bytes) ==
           platform::AudioReader::ReadResult::Sample)
        total += bytes;
    // One second is 44100 samples for each of 2 channels at 2 bytes, 176400 bytes in all. The sum
    // may be 5 percent off, which is 8820 bytes either way.
    EXPECT_NEAR(double(total), 44100.0 * 4, 44100.0 * 4 * 0.05);
}

TEST_F(AssetCreation, ALibraryItemGivesItsContentUnderTheNewName) {
    // The item brings its own uid and sid. Both must be replaced, since S_OLD and 77 belong to the
    // place it came from, but they keep their position among the members.
    LIBRARY scene{"{\"uid\":\"S_OLD\",\"scene\":{\"role\":\"R_X\"},\"sid\":77,\"doors\":[1]}"};
    ASSERT_TRUE(project.CreateAsset("S_LIB", /*quiet=*/false, &scene, Path("ignored.png").c_str()));
    SJsonObj* asset = project.FindAsset("S_LIB");
    EXPECT_EQ(KeysOf(asset), (std::vector<std::string>{"uid", "scene", "sid", "doors"}));
    EXPECT_EQ(ValueAt(asset, "uid"), "S_LIB");
    EXPECT_EQ(ValueAt(asset, "sid"), "2");
    EXPECT_EQ(ValueAt(asset, "scene role"), "R_X");
    // The source picture passed above is ignored for a library item, so no BACK.png is written.
    EXPECT_EQ(NamesIn("ASSET/SCENE/S_LIB/LAYER"), std::vector<std::string>{})
        << "the library's files bring the layers";
    EXPECT_EQ(project.CallsOf("ExtractLibraryItem"),
              Calls{"ExtractLibraryItem " + Path("Demo\\ASSET\\SCENE\\S_LIB\\")});

    LIBRARY object{"{\"object\":{\"clone\":\"\"},\"anims\":[]}"};
    ASSERT_TRUE(project.CreateAsset("O_LIB", /*quiet=*/false, &object, nullptr));
    // This item has no sid or uid, so they are added after its own members.
    EXPECT_EQ(KeysOf(project.FindAsset("O_LIB")),
              (std::vector<std::string>{"object", "anims", "sid", "uid"}));
    EXPECT_TRUE(NamesIn("ASSET/OBJECT/O_LIB/ANIM/STOP").empty()) << "no placeholder frame";
    EXPECT_EQ(project.CallsOf("UpdateObject"), Calls{"UpdateObject O_LIB force silent"});
}

// A folder or file that cannot be made takes back what the call added.
TEST_F(AssetCreation, AFileThatCannotBeMadeTakesEverythingBack) {
    // Each obstacle is of the wrong sort: a file stands where a folder is needed, or a folder
    // where ENGLISH.ogg should be written. The library item has no obstacle on disk and fails
    // while unpacking.
    MakeFolder("Demo/ASSET/SCENE/S_NEW");
    MakeFile("Demo/ASSET/SCENE/S_NEW/LAYER", "a file where the layers go");
    MakeFolder("Demo/ASSET/OBJECT/O_NEW");
    MakeFile("Demo/ASSET/OBJECT/O_NEW/ICON", "a file where the icons go");
    MakeFolder("Demo/ASSET/CINEMATIC/C_NEW/MEDIA/ENGLISH.ogg");
    MakeFolder("Demo/ASSET/DIALOG");
    MakeFile("Demo/ASSET/DIALOG/D_NEW", "a file where the dialog goes");
    LIBRARY broken{"{\"scene\":{}}", /*unpacks=*/false};
    struct CASE {
        const char* name;
        const LIBRARY* item;
        const char* folder;
        // What the folder must still hold afterwards. Taking back may remove only what the call
        // made, so the obstacles stay. For C_NEW an ENGLISH.mp4 left beside the obstacle would
        // fail the row, and for S_LIB its whole folder has to be gone.
        std::vector<std::string> left;
    } cases[] = {
        {"S_NEW", nullptr, "ASSET/SCENE/S_NEW", {"LAYER"}},
        {"O_NEW", nullptr, "ASSET/OBJECT/O_NEW", {"ICON"}},
        {"C_NEW", nullptr, "ASSET/CINEMATIC/C_NEW/MEDIA", {"ENGLISH.ogg"}},
        {"D_NEW", nullptr, "ASSET/DIALOG", {"D_NEW"}},
        {"S_LIB", &broken, "ASSET/SCENE", {"S_NEW"}},
    };
    std::string before = Document();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(project.CreateAsset(c.name, /*quiet=*/false, c.item, nullptr));
        EXPECT_EQ(project.CallsOf("ShowMessage"),
                  Calls{std::string("ShowMessage Cannot create the files of ") + c.name});
        EXPECT_TRUE(project.CallsOf("RefreshAssetList").empty());
        project.calls.clear();
        EXPECT_EQ(Document(), before) << "the object and the asset counter are taken back";
        EXPECT_EQ(project.FindAsset(c.name), nullptr);
        EXPECT_EQ(NamesIn(c.folder), c.left);
        // The second try must fail in the same way without a message, which also shows that the
        // first one did not leave the name taken.
        EXPECT_FALSE(project.CreateAsset(c.name, /*quiet=*/true, c.item, nullptr));
        EXPECT_TRUE(project.CallsOf("ShowMessage").empty()) << "quiet";
        project.calls.clear();
    }
    EXPECT_FALSE(project.IsModified());
    EXPECT_TRUE(project.CreateAsset("S_OK", /*quiet=*/false, nullptr, nullptr));
    // A number lost to one of the ten failed calls would make this larger than 2.
    EXPECT_EQ(project.FindAsset("S_OK")->GetInt("sid"), 2) << "the number was not used up";
}

TEST_F(AssetCreation, FoldersMadeOnTheWayAreTakenBackToo) {
    LIBRARY broken{"{}", /*unpacks=*/false};
    EXPECT_FALSE(project.CreateAsset("O_LIB", /*quiet=*/true, &broken, nullptr));
    // Unlike in the test before, no kind folder existed here, so the undoing has to climb up to
    // ASSET itself.
    EXPECT_FALSE(OsExists("Demo/ASSET")) << "the kind folders were made by the call";
}

TEST_F(AssetCreation, NothingIsMadeWithoutAProject) {
    project.CloseProject();
    // Drops whatever closing recorded, so that the check below sees the calls of CreateAsset
    // alone.
    project.calls.clear();
    EXPECT_FALSE(project.CreateAsset("S_NEW", /*quiet=*/false, nullptr, nullptr));
    // Without a project the call fails silently even though quiet is false.
    EXPECT_TRUE(project.calls.empty());
    EXPECT_FALSE(OsExists("ASSET"));
}

class NewAssetCommand : public AssetCreation {};

TEST_F(NewAssetCommand, AsksForTheNameAndOpensTheAsset) {
    project.inputAnswers = {"o_lamp"};
    // The typed name is turned into capitals before the asset is created, and the returned name is
    // the one in the document.
    EXPECT_STREQ(project.NewAsset(kAssetObject, /*fromLibrary=*/false).GetText(), "O_LAMP");
    // The order matters: the asset is created and marked modified, then opened, and only then
    // saved, which takes the modified state back to 0.
    EXPECT_EQ(project.TakeCalls(),
              (Calls{"ShowInputBox New OBJECT O -1 163840", "WritePagesIntoDocument",
                     "UpdateObject O_LAMP force silent", "RefreshAssetList 3 scripts",
                     "CloseAssetEditors 1", "OnModifiedChanged 1", "OpenAsset O_LAMP", "FlushPages",
                     "OnModifiedChanged 0", "Invalidate"}));
    EXPECT_NE(project.FindAsset("O_LAMP"), nullptr);
    EXPECT_NE(ReadFile(ProjectFile("Demo")).find("O_LAMP"), std::string::npos) << "saved";
}

TEST_F(NewAssetCommand, EveryKindOffersItsLetter) {
    const char* captions[] = {"New ROLE R",   "New SCENE S",     "New DIALOG D", "New OBJECT O",
                              "New PLAYER P", "New CINEMATIC C", "New EFFECT E"};
    // The kind is the index into captions. Kind 1, the scene, is left out because it goes to a
    // library sheet and not to the name box.
    for (int kind : {0, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(kind);
        // No answer is queued, so the box counts as cancelled: the result is empty and nothing is
        // recorded after the prompt.
        EXPECT_TRUE(project.NewAsset(kind, /*fromLibrary=*/false).IsEmpty()) << "cancelled";
        EXPECT_EQ(project.TakeCalls(),
                  Calls{std::string("ShowInputBox ") + captions[kind] + " -1 163840"});
    }
    // Kinds outside 0 to 6 return before a box is shown.
    EXPECT_TRUE(project.NewAsset(7, false).IsEmpty());
    EXPECT_TRUE(project.NewAsset(-1, false).IsEmpty());
    EXPECT_TRUE(project.calls.empty());
}

TEST_F(NewAssetCommand, ScenesAndLibraryObjectsComeFromTheLibrarySheets) {
    // A scene goes to sheet 8 whether or not the library was asked for, and an object to sheet 7
    // only when it was. If the libraries are stale, a busy task is started in place of the sheet
    // and receives the sheet's number.
    struct CASE {
        int kind;
        bool fromLibrary;
        bool stale;
        const char* call;
    } cases[] = {
        {kAssetScene, false, false, "ShowSheet 8"},
        {kAssetScene, true, false, "ShowSheet 8"},
        {kAssetObject, true, false, "ShowSheet 7"},
        {kAssetScene, false, true, "RunBusyTask 6 8"},
        {kAssetObject, true, true, "RunBusyTask 6 7"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.call);
        project.librariesStale = c.stale;
        // The result is empty because no asset has been created when the call returns.
        EXPECT_TRUE(project.NewAsset(c.kind, c.fromLibrary).IsEmpty());
        EXPECT_EQ(project.TakeCalls(), Calls{c.call});
    }
}

TEST_F(NewAssetCommand, ARefusedNameOpensNothing) {
    project.inputAnswers = {"o_key"};
    EXPECT_TRUE(project.NewAsset(kAssetObject, false).IsEmpty());
    // After the refusal there is no OpenAsset and no FlushPages, so a failed creation neither
    // opens the existing O_KEY nor saves.
    EXPECT_EQ(project.TakeCalls(), (Calls{"ShowInputBox New OBJECT O -1 163840",
                                          "ShowMessage The name already exists"}));
}

// Builds on AssetFixture directly, because AssetCreation opens a project with an object in it, and
// that would keep the default assets away.
class DefaultAssets : public AssetFixture {};

TEST_F(DefaultAssets, AProjectWithoutAssetsGetsTheFourAndIsSaved) {
    ASSERT_TRUE(OpenAssets(""));
    std::vector<std::string> names;
    for (const char* name : {"S_HOME", "R_HOME", "O_HERO", "P_HERO"}) {
        SJsonObj* asset = project.FindAsset(name);
        ASSERT_NE(asset, nullptr) << name;
        names.push_back(std::to_string(asset->GetInt("sid")) + " " + name);
    }
    // The sids show the order of creation, starting at 1 in an empty project.
    EXPECT_EQ(names, (std::vector<std::string>{"1 S_HOME", "2 R_HOME", "3 O_HERO", "4 P_HERO"}));
    SJsonObj* home = project.FindAsset("S_HOME");
    // The hero placed in the scene uses id 1, so the next free one is 2.
    EXPECT_EQ(ValueAt(home, "scene nextID"), "2");
    EXPECT_EQ(ValueAt(home, "scene role"), "R_HOME");
    SJsonArray* objects = home->GetArray("objects");
    ASSERT_EQ(objects->GetCount(), 1);
    SJsonObj* hero = objects->GetObjAt(0);
    EXPECT_EQ(KeysOf(hero),
              (std::vector<std::string>{"uid", "id", "x", "y", "parallax", "lightAmbient",
                                        "lightDiffuse", "lightAngle", "lightDist"}));
    // The hero stands in the middle of the default background: 910 is half of 1820 and 512 is half
    // of 1024.
    EXPECT_STREQ(hero->ToString(0).GetText(),
                 "{\"uid\":\"O_HERO\",\"id\":1,\"x\":910,\"y\":512,\"parallax\":100,"
                 "\"lightAmbient\":255,\"lightDiffuse\":16777215,\"lightAngle\":30,"
                 "\"lightDist\":-1}");
    EXPECT_FALSE(project.IsModified()) << "saved";
    std::string saved = ReadFile(ProjectFile("Demo"));
    for (const char* name : {"S_HOME", "R_HOME", "O_HERO", "P_HERO"})
        EXPECT_NE(saved.find(name), std::string::npos) << name;
}

TEST_F(DefaultAssets, AnyRegisteredAssetKeepsThemAway) {
    // One asset of whichever kind is enough. In the first row it even has the name of a default
    // scene, and the role and object that belong with that scene are still not added.
    for (const char* members :
         {"\"scenes\":[{\"uid\":\"S_HOME\"}]", "\"effects\":[{\"uid\":\"E_X\"}]"}) {
        SCOPED_TRACE(members);
        ASSERT_TRUE(OpenAssets(members));
        EXPECT_EQ(project.FindAsset("R_HOME"), nullptr);
        EXPECT_EQ(project.FindAsset("O_HERO"), nullptr);
        EXPECT_FALSE(OsExists("Demo/ASSET"));
        project.CloseProject();
    }
}

} // namespace
