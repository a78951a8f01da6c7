/*
 * Checks what NewProject leaves on disk: the folder tree, the JSON project file and the pictures
 * copied from the shipped template. The tests call it on the fixture's project object and read the
 * files back, so the checks do not rest on the model's memory. NewProject does not open what it
 * made; one test calls OpenProject afterwards and finds the default assets in the model and in the
 * saved file. The remaining tests cover refusals: an existing project file, unsuitable names and a
 * folder that cannot be made.
 */
#include "project/PProjectModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssetFixture.h"
#include "common/SavedPicture.h"
#include "core/disk/SDisk.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "project/VOCABULARY.h"

namespace {

// Kept in alphabetical order because the tests compare it, element by element, with the names
// OsNames lists.
const std::vector<std::string> kSubFolders = {"ASSET", "IMAGE", "PLATFORM", "SCENARIO",
                                              "SONG",  "SOUND", "TEMP",     "TEXT"};

class NewProject : public AssetFixture {
protected:
    // The project file of a new project, parsed.
    bool ReadProject(const std::string& relative, SJsonObj& document) const {
        // The path is relative to the fixture's folder and uses forward slashes. The result is
        // false when the text is no valid JSON, so callers wrap this in ASSERT_TRUE before they
        // follow pointers into the document.
        std::string text = ReadFile(relative);
        return document.Parse(text.c_str(), nullptr);
    }
};

TEST_F(NewProject, MakesTheFolderTreeAndTheDefaultDocument) {
    MakeFolder("games");
    // The model is given Windows paths with backslashes, while the disk helpers take forward
    // slashes. The parent folder must exist already and is passed with its trailing backslash; the
    // name is then used twice, for the folder and for the file in it.
    SString path = project.NewProject(Path("games\\").c_str(), "Demo");
    EXPECT_STREQ(path.GetText(), Path("games\\Demo\\Demo.varnok").c_str());
    // Success is silent: no message and no other recorded request.
    EXPECT_TRUE(project.calls.empty());
    EXPECT_FALSE(project.IsProjectOpen()) << "the caller opens it";
    std::vector<std::string> top = kSubFolders;
    // The project file sorts between ASSET and IMAGE, hence position 1.
    top.insert(top.begin() + 1, "Demo.varnok");
    EXPECT_EQ(OsNames("games/Demo"), top);
    EXPECT_EQ(OsNames("games/Demo/ASSET"),
              (std::vector<std::string>{"CINEMATIC", "DIALOG", "EFFECT", "OBJECT", "PLAYER", "ROLE",
                                        "SCENE"}));
    EXPECT_EQ(OsNames("games/Demo/PLATFORM"), (std::vector<std::string>{"ANDROID", "IOS"}));

    std::string text = ReadFile("games/Demo/Demo.varnok");
    // ReadFile hands back the bytes untranslated, so this pins the indented layout and the Windows
    // line ends of the file.
    EXPECT_EQ(text.substr(0, 3), "{\r\n");
    SJsonObj document;
    ASSERT_TRUE(document.Parse(text.c_str(), nullptr));
    // The comparison covers the order of the keys as well as their presence. No asset arrays such
    // as "scenes" are there yet; they appear once the project has been opened.
    EXPECT_EQ(KeysOf(&document), (std::vector<std::string>{"general", "project", "scenario"}));
    // A path is split at its spaces and a number picks an array element, so "builds 2 name" is the
    // name of the third build.
    EXPECT_EQ(ValueAt(&document, "general version"), "15");
    SJsonObj* project = document.GetObj("project");
    EXPECT_EQ(KeysOf(project), (std::vector<std::string>{"game", "palette", "layout"}));
    SJsonObj* game = project->GetObj("game");
    EXPECT_EQ(KeysOf(game),
              (std::vector<std::string>{"name", "version", "width", "height", "font",
                                        "lightAmbient", "balloonImageMargin", "balloonTextMargin",
                                        "choiceMargin", "scripts", "languages", "builds"}));
    // Expected game settings, with paths relative to the "game" object.
    struct SETTING {
        const char* path;
        const char* value;
    } settings[] = {
        {"name", "Demo"},
        {"version", "1.0.0"},
        {"width", "1820"},
        {"height", "1024"},
        {"font", "Cartoon"},
        {"lightAmbient", "255"},
        {"balloonImageMargin", "10,10,63,33"},
        {"balloonTextMargin", "10,10,11,36"},
        {"choiceMargin", "10,150,10,10"},
        {"scripts init",
         "// this script is called when a new game is started or when a previous game is "
         "loaded\r\n// you can set here your variables that will be initialized even for old "
         "savegames"},
        {"languages english", "1"},
        {"languages os", "1"},
        {"languages native", "English"},
        {"languages default", "English"},
        {"builds 0 platform", "WINDOWS"},
        {"builds 1 name", "play_windows"},
        {"builds 2 platform", "WEB"},
        {"builds 2 name", "play_web"},
        {"builds 2 distribution", "Local"},
    };
    for (const SETTING& setting : settings) {
        SCOPED_TRACE(setting.path);
        EXPECT_EQ(ValueAt(game, setting.path), setting.value);
        // ValueAt gives text for a JSON number too, so comparing with "1820" cannot tell 1820 from
        // "1820". The stored type is therefore checked separately.
        SJsonValue* value = game->FindValueByPath(setting.path);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetType(), SJsonValue::TypeString) << "game values are texts";
    }
    EXPECT_EQ(KeysOf(game->GetObj("languages")),
              (std::vector<std::string>{"english", "os", "native", "default"}));
    EXPECT_EQ(game->GetArray("builds")->GetCount(), 3);

    SJsonObj* palette = project->GetObj("palette");
    // The local variable project, a JSON object, hides the fixture's member of the same name, so
    // the model has to be reached through this.
    const VOCABULARY& vocabulary = this->project.GetVocabulary();
    // The palette must follow the vocabulary entry by entry: colorNames and colorValues are
    // parallel lists sharing one index. The count is asserted first because the loop uses the
    // palette's size to index both.
    ASSERT_EQ(palette->GetCount(), vocabulary.colorNames.GetCount());
    for (int i = 0; i < palette->GetCount(); i++) {
        EXPECT_STREQ(palette->GetKeyAt(i), vocabulary.colorNames.GetAt(i).GetText());
        EXPECT_EQ(palette->GetInt(palette->GetKeyAt(i)), vocabulary.colorValues[i]);
    }
    // One literal value, so that the palette is not checked against the vocabulary alone.
    EXPECT_EQ(palette->GetInt("Blue"), 0xFF8000);

    SJsonObj* layout = project->GetObj("layout");
    EXPECT_EQ(KeysOf(layout),
              (std::vector<std::string>{"autosave", "bag", "detach", "items", "legend", "magnify",
                                        "menu", "players", "shutup"}));
    // ToString(0) writes without spaces or line breaks, so one string pins the members, their
    // order and the omitted defaults. The numbers fit the 1820 by 1024 game: the legend spans 160
    // to 1660, leaving 160 on both sides, and the items end at 880 + 128 = 1008, 16 above the
    // bottom.
    EXPECT_STREQ(layout->GetObj("autosave")->ToString(0).GetText(),
                 "{\"active\":true,\"width\":128,\"height\":128}");
    EXPECT_STREQ(layout->GetObj("items")->ToString(0).GetText(),
                 "{\"active\":true,\"y\":880,\"width\":1820,\"height\":128,\"horz\":3,\"vert\":2,"
                 "\"bag\":\"Enabled\"}")
        << "false and 0 are left out of the file";
    // No "active" member here means the element is off, which the picture test below relies on for
    // its count.
    EXPECT_STREQ(layout->GetObj("detach")->ToString(0).GetText(),
                 "{\"y\":128,\"width\":128,\"height\":128,\"horz\":2,\"bag\":\"Enabled\"}");
    EXPECT_STREQ(layout->GetObj("legend")->ToString(0).GetText(),
                 "{\"active\":true,\"x\":160,\"y\":16,\"width\":1500,\"height\":32,\"horz\":3,"
                 "\"align\":\"Top\"}");
    EXPECT_STREQ(layout->GetObj("players")->ToString(0).GetText(),
                 "{\"x\":1688,\"y\":256,\"width\":128,\"height\":512,\"vert\":3,"
                 "\"bag\":\"Enabled\"}");

    SJsonObj* board = document.GetObj("scenario")->GetObj("board");
    // The next id has to lie above those in use; the box ids and plug targets checked below go up
    // to 6.
    EXPECT_EQ(ValueAt(board, "nextid"), "8");
    SJsonArray* boxes = board->GetArray("boxes");
    ASSERT_EQ(boxes->GetCount(), 3);
    std::vector<std::string> names;
    // Joins id, type and name of each box, so one comparison covers the three boxes and their
    // order in the array, which is not the order of their ids.
    for (int i = 0; i < boxes->GetCount(); i++)
        names.push_back(ValueAt(boxes->GetObjAt(i), "id") + " " +
                        ValueAt(boxes->GetObjAt(i), "type") + " " +
                        ValueAt(boxes->GetObjAt(i), "name"));
    EXPECT_EQ(names, (std::vector<std::string>{"1 257 start", "5 256 #puzzle", "3 260 end"}));
    EXPECT_EQ(ValueAt(board, "boxes 0 exit"),
              "// Assign an object to the player\r\ncontrol P_HERO O_HERO\r\n\r\n"
              "// Change the current player\r\nswitch P_HERO\r\n\r\n"
              "// Change the current scene\r\njump S_HOME");
    // The targets 6 and 4 are not among the box ids 1, 5 and 3, so a plug does not point at a box
    // by the box's own id.
    EXPECT_EQ(ValueAt(board, "boxes 0 plugs 0 trgs 0"), "6");
    EXPECT_EQ(ValueAt(board, "boxes 1 plugs 1 trgs 0"), "4");
    EXPECT_EQ(ValueAt(board, "boxes 2 plugs 0 visible"), "true");
}

TEST_F(NewProject, OpenedOnceItHoldsTheDefaultAssets) {
    SString path = project.NewProject(m_root.c_str(), "Demo");
    ASSERT_FALSE(path.IsEmpty());
    // Opening is what adds the default scene, role, player and object, since the file written by
    // NewProject holds no assets.
    ASSERT_TRUE(project.OpenProject(path.GetText(), false));
    EXPECT_EQ(project.CallsOf("LoadScenario"), Calls{"LoadScenario 1"});
    SJsonObj* home = project.FindAsset("S_HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(ValueAt(home, "objects 0 uid"), "O_HERO");
    // The object stands in the middle of the game area: 1820 / 2 = 910 and 1024 / 2 = 512.
    EXPECT_EQ(ValueAt(home, "objects 0 x"), "910");
    EXPECT_EQ(ValueAt(home, "objects 0 y"), "512");
    EXPECT_NE(project.FindAsset("R_HOME"), nullptr);
    EXPECT_NE(project.FindAsset("P_HERO"), nullptr);
    EXPECT_NE(project.FindAsset("O_HERO"), nullptr);

    // The scene's background must be opaque and as large as the game, while the object and the
    // icon need transparency.
    struct PICTURE {
        const char* file;
        int width;
        int height;
        int kind;
    } pictures[] = {
        {"Demo/ASSET/OBJECT/O_HERO/ANIM/STOP/RIGHT_000.png", 120, 100, SImage::kKindAlpha},
        {"Demo/ASSET/PLAYER/P_HERO/ICON/0.png", 128, 128, SImage::kKindAlpha},
        {"Demo/ASSET/SCENE/S_HOME/LAYER/BACK.png", 1820, 1024, SImage::kKindOpaque},
    };
    for (const PICTURE& picture : pictures) {
        SCOPED_TRACE(picture.file);
        std::string bytes = ReadFile(picture.file);
        SImage image;
        // The size is passed along because picture data may contain zero bytes, at which a C
        // string would end.
        ASSERT_TRUE(image.LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()),
                                         int(bytes.size())));
        EXPECT_EQ(image.width, picture.width);
        EXPECT_EQ(image.height, picture.height);
        EXPECT_EQ(image.kind, picture.kind);
    }
    // Parsed anew from disk, which shows that opening also wrote the assets back and did not just
    // hold them in memory.
    SJsonObj saved;
    ASSERT_TRUE(saved.LoadFile(path.GetText()));
    EXPECT_EQ(saved.GetArray("scenes")->GetCount(), 1) << "the default assets are saved";
}

TEST_F(NewProject, HoldsTheTemplatesPicturesOfTheMenuCursorAndActiveLayout) {
    SString path = project.NewProject(m_root.c_str(), "Demo");
    ASSERT_FALSE(path.IsEmpty());
    SJsonObj document;
    ASSERT_TRUE(ReadProject("Demo/Demo.varnok", document));
    SJsonObj* layout = document.GetObj("project")->GetObj("layout");
    // The pictures the game data requires: the menu and the cursor at most 2048 and
    // 256 pixels, and one for each active element that has a picture.
    struct PICTURE {
        std::string name;
        int limit;
    };
    std::vector<PICTURE> pictures = {{"MENU.png", 2048}, {"CURSOR.png", 256}};
    // The layout has nine elements, but items, legend and players have no picture and are left out
    // here. For an active "bag" the name becomes LAYOUT_BAG.png.
    for (const char* element : {"autosave", "bag", "detach", "magnify", "menu", "shutup"})
        if (layout->GetObj(element)->GetBool("active"))
            pictures.push_back(
                {std::string("LAYOUT_") + SString(element).Upper().GetText() + ".png", 256});
    // Menu and cursor plus five of the six elements make 7, as detach is not active by default.
    EXPECT_EQ(pictures.size(), 7u) << "five active elements with pictures";
    // The originals are read from the Template folder beside the test executable, so it must be
    // present there.
    const SString templateFolder = GetExeFolder() + "Template\\IMAGE\\";
    for (const PICTURE& picture : pictures) {
        SCOPED_TRACE(picture.name);
        SMem shipped, copied;
        ASSERT_TRUE(shipped.LoadFile((templateFolder + picture.name.c_str()).GetText()));
        ASSERT_TRUE(copied.LoadFile(Path("Demo\\IMAGE\\" + picture.name).c_str()));
        // Equal size stands in for a byte comparison; loading the copy then shows that it is a
        // readable picture.
        EXPECT_EQ(copied.GetSize(), shipped.GetSize());
        SImage image;
        ASSERT_TRUE(image.Load(&copied, -1));
        EXPECT_EQ(image.kind, SImage::kKindAlpha);
        EXPECT_TRUE(image.width <= picture.limit && image.height <= picture.limit);
        // Dropping the four characters of ".png" turns MENU.png into the name TemplateMENU.
        SaveTestPicture(image, "Template" + picture.name.substr(0, picture.name.size() - 4));
    }
}

TEST_F(NewProject, AnExistingProjectIsNeverOverwritten) {
    SString path = project.NewProject(m_root.c_str(), "Demo");
    ASSERT_FALSE(path.IsEmpty());
    // The project file is replaced by content NewProject would not write, so that a rewrite would
    // show in the comparisons below.
    MakeFile("Demo/Demo.varnok", "{\"general\":{\"version\":\"15\"},\"the author's\":1}");
    MakeFile("Demo/TEXT/notes.txt", "kept");
    EXPECT_TRUE(project.NewProject(m_root.c_str(), "Demo").IsEmpty());
    EXPECT_EQ(project.TakeCalls(), Calls{"ShowMessage This project already exists"});
    EXPECT_EQ(ReadFile("Demo/Demo.varnok"),
              "{\"general\":{\"version\":\"15\"},\"the author's\":1}");
    EXPECT_EQ(ReadFile("Demo/TEXT/notes.txt"), "kept");

    // What counts as an existing project is the project file, not the folder.
    MakeFolder("Other/TEXT");
    MakeFile("Other/TEXT/notes.txt", "kept");
    EXPECT_STREQ(project.NewProject(m_root.c_str(), "Other").GetText(),
                 Path("Other\\Other.varnok").c_str())
        << "a folder without the project file takes a new project";
    EXPECT_EQ(ReadFile("Other/TEXT/notes.txt"), "kept");
}

TEST_F(NewProject, RefusesNamesOtherThanLettersDigitsAndUnderscores) {
    // The cases include path parts that would lead out of the folder, characters Windows forbids
    // in file names, and a letter outside ASCII. The escape \xE9 ends before the m because m is no
    // hex digit.
    for (const char* name : {"", "De mo", "..", "Demo/..", "a\\b", "D\xE9mo", "a*b", "a\"b"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(project.NewProject(m_root.c_str(), name).IsEmpty());
    }
    EXPECT_TRUE(project.NewProject(m_root.c_str(), nullptr).IsEmpty());
    // Unlike an existing project, a bad name is refused without a message.
    EXPECT_TRUE(project.calls.empty());
    EXPECT_TRUE(OsNames("").empty()) << "nothing is made";
    EXPECT_STREQ(project.NewProject(m_root.c_str(), "My_Game2").GetText(),
                 Path("My_Game2\\My_Game2.varnok").c_str());
}

TEST_F(NewProject, FoldersStopAtTheFirstThatCannotBeMade) {
    EXPECT_FALSE(PProjectModel::CreateProjectFolders(""));
    EXPECT_FALSE(PProjectModel::CreateProjectFolders(nullptr));
    MakeFolder("Demo");
    // A file by the name of a needed folder makes creation fail on the way through the list.
    MakeFile("Demo/SCENARIO", "a file in the way");
    EXPECT_FALSE(PProjectModel::CreateProjectFolders(Path("Demo\\").c_str()));
    // ASSET, IMAGE and PLATFORM were made before the failure and stay; SONG and the later folders
    // were not attempted. SCENARIO is the file itself.
    EXPECT_EQ(OsNames("Demo"),
              (std::vector<std::string>{"ASSET", "IMAGE", "PLATFORM", "SCENARIO"}));
    // The folders that exist by now do not matter, but the blocked one makes NewProject return an
    // empty path and leave no project file.
    EXPECT_TRUE(project.NewProject(m_root.c_str(), "Demo").IsEmpty());
    EXPECT_FALSE(OsExists("Demo/Demo.varnok"));
}

} // namespace
