/*
 * Checks which words FillCompletionList offers for each kind of script parameter, and which of
 * them it marks as the selection. The fixture copies a sample project into a temporary tree and
 * opens it there. Fill then packs a request around the shared list, empties that list and runs the
 * call. A test therefore reads two results: the words from the list and the selection from the
 * returned request. Answers that depend on the open pages come from the fake host, whose two
 * fields a test sets before it fills.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "common/TempTree.h"
#include "common/TestPaths.h"
#include "core/text/SStringArray.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "project/QueriesFixture.h"
#include "script/COMPLETION_REQUEST.h"
#include "script/CompletionList.h"
#include "script/ParamKinds.h"

namespace {

using Words = Names;

// The pages that the lists ask about: the role page's linked scene while it is
// current, and the scenario's boxes by type.
class ScriptPagesHost : public PProjectHost {
public:
    // An empty roleScene stands for no current scene: the call returns false and leaves the
    // caller's string as it was.
    bool GetCurrentRoleScene(SString& scene) const override {
        if (roleScene.empty()) return false;
        scene = roleScene.c_str();
        return true;
    }
    // Type 0 takes every box, another type only its equals. Names are appended in the order of
    // boxes, neither sorted nor cleared first, so a caller may collect several types in one list.
    void ListScenarioBoxNames(SStringArray& list, int type) const override {
        for (const auto& [boxType, name] : boxes)
            if (type == 0 || boxType == type) list.Add(name.c_str());
    }

    std::string roleScene;
    std::vector<std::pair<int, std::string>> boxes;
};

// One request and the exact words it must give; their order counts too, since whole vectors are
// compared.
struct WORDS_CASE {
    const char* what;
    int kind;
    int flags;
    const char* scene;
    const char* object;
    const char* dialog;
    Words words;
};

// The project of tests/data/script/Completion.varnok, with its sounds and songs.
class CompletionListTest : public TempTree {
protected:
    // The tree has to stand before the project file is written into it, and the languages are
    // loaded before the project is opened.
    void SetUp() override {
        TempTree::SetUp();
        ASSERT_TRUE(project.LoadBuiltInLanguages());
        // Binary mode hands the bytes over unchanged, line ends included, so the copy equals the
        // test data.
        std::ifstream file(TestDataPath("script/Completion.varnok"), std::ios::binary);
        MakeFolder("Demo");
        MakeFile("Demo/Demo.varnok", {std::istreambuf_iterator<char>(file), {}});
        ASSERT_TRUE(project.OpenProject(Path("Demo\\Demo.varnok").c_str(), false));
    }
    // Reverse order of SetUp: the project is closed while its tree is still there.
    void TearDown() override {
        project.CloseProject();
        TempTree::TearDown();
    }

    // Arguments left out are empty strings, which mean that the script line names no scene, object
    // or dialog. The returned request points at the fixture's list, so the next Fill overwrites
    // the words it refers to.
    COMPLETION_REQUEST Fill(int kind, int flags, const char* scene = "", const char* object = "",
                            const char* dialog = "") {
        COMPLETION_REQUEST request;
        request.list = &list;
        request.kind = kind;
        request.flags = flags;
        request.scene = scene;
        request.object = object;
        request.dialog = dialog;
        list.DeleteAll();
        FillCompletionList(project, request);
        return request;
    }

    // Declared before project, which is built from it: members are made in this order and
    // destroyed in reverse, so the host outlives the project.
    ScriptPagesHost host;
    PProjectModel project{host};
    SStringArray list;
};

} // namespace

TEST_F(CompletionListTest, WordsOfEachKind) {
    // The two boxes of type 256 stand apart and out of alphabetical order, so the puzzle case
    // shows that the host's order is kept. Types 258 and 262 both count as sequences.
    host.boxes = {{256, "OPEN_GATE"}, {258, "INTRO"}, {262, "OUTRO"}, {256, "FIND_KEY"}};
    // The scene argument narrows the scene items: without one the scenes themselves are offered,
    // with S_YARD its item O_KEY. The flags add the special words and tags: 30 brings ANY, NONE
    // and the @ names to the objects, and kParamTags brings @outside to the scenes.
    const WORDS_CASE cases[] = {
        {"scene items without a scene", kKindSceneItem, 0, "", "", "", {"S_HALL", "S_YARD"}},
        {"scene items of the scene", kKindSceneItem, 0, "S_YARD", "", "", {"O_KEY"}},
        {"has",
         kKindObject,
         30,
         "",
         "",
         "",
         {"ANY", "NONE", "O_KEY", "P_HERO", "@brave", "@metal", "@shiny"}},
        {"animations", kKindAnimation, 0, "", "O_KEY", "", {"IDLE", "WALK"}},
        {"labels", kKindLabel, 0, "S_YARD", "", "", {"sign"}},
        {"doors", kKindDoor, 0, "S_YARD", "", "", {"gate"}},
        {"stills", kKindStill, 0, "S_YARD", "", "", {"sky"}},
        {"parents", kKindParent, 0, "", "", "", {"O_KEY", "plaque", "sign"}},
        {"scenes and tags", kKindScene, kParamTags, "", "", "", {"S_HALL", "S_YARD", "@outside"}},
        {"roles", kKindRole, kParamNone, "", "", "", {"NONE", "R_GUARD"}},
        {"puzzles", kKindPuzzleBox, 0, "", "", "", {"OPEN_GATE", "FIND_KEY"}},
        {"sequences", kKindSequenceBox, 0, "", "", "", {"INTRO", "OUTRO"}},
        {"choices", kKindChoice, 0, "", "", "D_TALK", {"3: Bye"}},
        {"easing", kKindEasing, 0, "", "", "", {"*", "IN", "NONE", "OUT"}},
        // Names that do not resolve give no words.
        {"animations of no object", kKindAnimation, 0, "", "O_NONE", "", {}},
        {"animations of a scene", kKindAnimation, 0, "", "S_YARD", "", {}},
        {"labels of no scene", kKindLabel, 0, "", "", "", {}},
        {"labels of an object", kKindLabel, 0, "O_KEY", "", "", {}},
        {"sentences of a scene", kKindSentence, 0, "", "", "S_YARD", {}},
        {"values", kKindValue, 0, "S_YARD", "O_KEY", "D_TALK", {}},
    };
    for (const WORDS_CASE& test : cases) {
        SCOPED_TRACE(test.what);
        Fill(test.kind, test.flags, test.scene, test.object, test.dialog);
        EXPECT_EQ(Entries(list), test.words);
    }
}

TEST_F(CompletionListTest, KeysAreOneSortedList) {
    Fill(kKindKey, 0);
    Words keys = Entries(list);
    ASSERT_EQ(keys.size(), 26u + 10u + 10u + 11u);
    // Strictly less, so a key listed twice fails as well as one out of order.
    for (size_t i = 1; i < keys.size(); i++)
        EXPECT_LT(list.GetAt(int(i) - 1).Compare(list.GetAt(int(i))), 0) << keys[i];
    // "P" sorts just before the names it begins. With it at p, PAD0 to PAD9 fill p + 1 to p + 10,
    // and Q follows at p + 11.
    int p = list.Find("P");
    ASSERT_GE(p, 0);
    EXPECT_EQ(keys[size_t(p) + 1], "PAD0");
    EXPECT_EQ(keys[size_t(p) + 10], "PAD9");
    EXPECT_EQ(keys[size_t(p) + 11], "Q");
}

TEST_F(CompletionListTest, RolePageSceneIsTheContextAndTheSelection) {
    host.roleScene = "S_YARD";
    // The selection is an index into the list: S_YARD comes second after S_HALL, hence 1. A scene
    // named in the request switches the selection off, giving -1.
    EXPECT_EQ(Fill(kKindScene, 0).selection, 1);
    EXPECT_EQ(Fill(kKindScene, 0, "S_HALL").selection, -1);
    // Without a scene in the request the role page's scene is used, so the label is S_YARD's. The
    // scene named below takes precedence over it.
    Fill(kKindLabel, 0);
    EXPECT_EQ(Entries(list), Words{"sign"});
    Fill(kKindLabel, 0, "S_HALL");
    EXPECT_EQ(Entries(list), Words{"plaque"});

    host.roleScene.clear();
    EXPECT_EQ(Fill(kKindScene, 0).selection, -1);
}

TEST_F(CompletionListTest, ColoursAndLanguagesReplaceTheList) {
    const std::pair<int, Words> cases[] = {
        {kKindColor, Entries(project.GetVocabulary().colorNames)},
        {kKindLanguage, Entries(project.ListProjectLanguages(/*upper=*/false))},
    };
    for (const auto& [kind, words] : cases) {
        SCOPED_TRACE(kind);
        // Put in by hand, and the request built without Fill, because Fill empties the list itself
        // and would hide whether the call replaces old words.
        list.Add("stale");
        COMPLETION_REQUEST request;
        request.list = &list;
        request.kind = kind;
        FillCompletionList(project, request);
        EXPECT_EQ(Entries(list), words);
        // Two empty lists would also compare equal, so the expected words must exist.
        EXPECT_FALSE(words.empty());
    }
}

TEST_F(CompletionListTest, SoundAndSongTitlesAreQuoted) {
    Fill(kKindSound, 0);
    EXPECT_TRUE(Entries(list).empty());

    MakeFolder("Demo/SOUND");
    MakeFolder("Demo/SONG");
    MakeFile("Demo/SOUND/Door.WAV", "x");
    MakeFile("Demo/SOUND/say \"hi\".wav", "x");
    MakeFile("Demo/SOUND/notes.txt", "x");
    MakeFile("Demo/SONG/Theme.Ogg", "x");
    MakeFile("Demo/SONG/It's \"on\".ogg", "x");
    MakeFile("Demo/SONG/\"Done\".ogg", "x");
    Fill(kKindSound, 0);
    // The extension is dropped whatever its case, and notes.txt is no sound. Titles are wrapped in
    // quotes with inner quotes doubled: say "hi" becomes "say ""hi""".
    EXPECT_EQ(Entries(list), (Words{"\"Door\"", "\"say \"\"hi\"\"\""}));
    Fill(kKindSong, 0);
    // The file name "Done" already has quotes around it and gets no second pair, while the quotes
    // inside the other title are doubled.
    EXPECT_EQ(Entries(list), (Words{"\"Done\"", "\"It's \"\"on\"\"\"", "\"Theme\""}));

    SStringArray titles;
    // The plain titles, without the quoting that the completion list adds.
    GetProjectSoundFiles(project, titles);
    EXPECT_EQ(Entries(titles), (Words{"Door", "say \"hi\""}));
}
