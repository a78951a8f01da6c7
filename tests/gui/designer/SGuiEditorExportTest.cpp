/*
 * Checks what saving a layout writes: its own JSON file and, in the gui.h beside it, a block of
 * #define lines giving named controls their ids. A test builds a layout through the editor,
 * usually puts a gui.h in place, calls SaveAs and compares the files with text composed by Define
 * and Block. The stem of the file name becomes the block's title and, in capitals, part of the
 * constants: options.jsn gives //<options and GUI_OPTIONS_. Ids count up from 32 in the order
 * controls are made, so the expected numbers depend on the order of calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "gui/designer/EditorTest.h"

namespace {

constexpr const char* kCrLf = "\r\n";

// A define line of the block: the constant, blanks to column 80, the id.
std::string Define(const std::string& constant, unsigned id) {
    std::string line = "#define " + constant;
    // The body runs before the length is tested, so a constant that already passes column 80 still
    // gets one blank. "#define GUI_OPTIONS_okButton" has 28 characters and gets 52 blanks.
    do
        line += ' ';
    while (line.size() < 80);
    return line + std::to_string(id) + kCrLf;
}

// Without defines the result is the two marker lines alone, which serves below as an old block
// waiting to be replaced.
std::string Block(const std::string& title, const std::vector<std::string>& defines) {
    std::string block = "//<" + title + kCrLf;
    for (const std::string& line : defines)
        block += line;
    return block + "//>" + title + kCrLf;
}

class SGuiEditorExportTest : public EditorTest {
protected:
    // The layout of the example: okButton (33), an unnamed button (34) and
    // list_items (35) in three columns.
    void BuildExample() {
        // Splitting the empty root from inside gives it one column. The later calls add a column
        // next to the selected one, so there are four before the first is removed.
        ClickCell(Root());
        m_editor->AddCell(SGuiCell::kColumns, /*inside=*/true);
        m_editor->AddControl(kTypeButton); // 32, removed below
        m_editor->AddCell(SGuiCell::kColumns, /*inside=*/false);
        m_editor->AddControl(kTypeButton);
        Commit("Name", "okButton");
        m_editor->AddCell(SGuiCell::kColumns, /*inside=*/false);
        m_editor->AddControl(kTypeButton);
        m_editor->AddCell(SGuiCell::kColumns, /*inside=*/false);
        m_editor->AddControl(kTypeList);
        Commit("Name", "list_items");
        // Taking away the column of control 32 shows that the others keep their ids and are not
        // renumbered from their position.
        m_editor->SelectCell(Root()->GetChild(0));
        m_editor->RemoveCell();
        SArray<SGuiBase*> controls;
        Designed().GetControls(controls);
        // A failed ASSERT leaves this helper but not the test that called it, so further failures
        // there may follow from this one.
        ASSERT_EQ(controls.GetCount(), 3);
        EXPECT_EQ(controls[0]->id, 33u);
        EXPECT_EQ(controls[1]->id, 34u);
        EXPECT_EQ(controls[2]->id, 35u);
    }
    void SaveAs(const std::string& name) {
        m_editor->SetFileName(Path(name).c_str());
        m_editor->Save();
    }
    // The unnamed button 34 has no line, which leaves a gap between the ids 33 and 35.
    std::string Example() {
        return Block("options",
                     {Define("GUI_OPTIONS_okButton", 33), Define("GUI_OPTIONS_list_items", 35)});
    }
};

TEST_F(SGuiEditorExportTest, TheExampleWritesItsBlockAfterTheHeaderText) {
    BuildExample();
    MakeFile("gui.h", "// header\r\n");
    SaveAs("options.jsn");
    EXPECT_EQ(ReadFile("gui.h"), "// header\r\n" + Example());
    EXPECT_EQ(Define("GUI_OPTIONS_okButton", 33).find("33"), 80u);
    // The layout file is the indented document with the nominal size.
    const std::string layout = ReadFile("options.jsn");
    EXPECT_EQ(layout, SavedText());
    // The 46 characters run from the opening brace to the comma after the height, so they fix the
    // indentation and the CR LF as well as the order of the keys.
    EXPECT_EQ(layout.substr(0, 46),
              "{\r\n\t\"version\": 1,\r\n\t\"width\": 0,\r\n\t\"height\": 0,");
    SJsonObj saved;
    ASSERT_TRUE(saved.Parse(layout.c_str(), nullptr));
    EXPECT_EQ(saved.GetInt("style"), 0x3F);
    EXPECT_EQ(saved.GetObj("root")->GetArray("cells")->GetCount(), 3);
}

// The order of the keys is compared too: a size written by removing and adding the keys again
// would move them behind "root".
TEST_F(SGuiEditorExportTest, TheNominalSizeReplacesWidthAndHeightInPlace) {
    Commit("Width", "640");
    Commit("Height", "480");
    SJsonObj saved;
    ASSERT_TRUE(saved.Parse(SavedText().c_str(), nullptr));
    const char* keys[] = {"version",  "width",     "height", "minWidth", "minHeight",
                          "maxWidth", "maxHeight", "style",  "caption",  "root"};
    ASSERT_EQ(saved.GetCount(), int(std::size(keys)));
    for (int i = 0; i < saved.GetCount(); i++)
        EXPECT_STREQ(saved.GetKeyAt(i), keys[i]);
    EXPECT_EQ(saved.GetInt("width"), 640);
    EXPECT_EQ(saved.GetInt("height"), 480);
}

// The old block goes from its place and the new one is appended, while the other blocks and the
// loose line "mid" keep their order. The button named only now still has id 34.
TEST_F(SGuiEditorExportTest, ASaveAgainMovesTheBlockToTheEnd) {
    BuildExample();
    const std::string other = Block("other", {Define("GUI_OTHER_x", 40)});
    const std::string third = Block("third", {});
    MakeFile("gui.h", "// header\r\n" + Example() + other + "mid\r\n" + third);
    m_editor->SelectCell(Root()->GetChild(1));
    Commit("Name", "cancel");
    SaveAs("options.jsn");
    EXPECT_EQ(ReadFile("gui.h"), "// header\r\n" + other + "mid\r\n" + third +
                                     Block("options", {Define("GUI_OPTIONS_okButton", 33),
                                                       Define("GUI_OPTIONS_cancel", 34),
                                                       Define("GUI_OPTIONS_list_items", 35)}));
}

// "options" and "Options" differ as markers, so the old block stays, although both titles give the
// same GUI_OPTIONS_ constants.
TEST_F(SGuiEditorExportTest, MarkersCompareExactly) {
    BuildExample();
    MakeFile("gui.h", Example());
    SaveAs("Options.jsn");
    EXPECT_EQ(ReadFile("gui.h"),
              Example() + Block("Options", {Define("GUI_OPTIONS_okButton", 33),
                                            Define("GUI_OPTIONS_list_items", 35)}));
}

TEST_F(SGuiEditorExportTest, ALongNameIsFollowedByOneBlank) {
    ClickCell(Root());
    m_editor->AddControl(kTypeButton);
    // "#define GUI_OPTIONS_" takes 20 characters, so with this name the line is 90 long and has no
    // room left for padding.
    const std::string name(70, 'n');
    Commit("Name", name);
    MakeFile("gui.h", "");
    SaveAs("options.jsn");
    EXPECT_EQ(ReadFile("gui.h"),
              "//<options\r\n#define GUI_OPTIONS_" + name + " 32\r\n" + "//>options\r\n");
}

TEST_F(SGuiEditorExportTest, AFailedSaveKeepsBothFiles) {
    BuildExample();
    const std::string oldLayout = "{\"version\":1}";
    const std::string oldHeader = "// header\r\n" + Block("options", {});
    // Each case starts from the same two old files. The mode is set back as well, so that a case
    // does not inherit a read-only layout.
    auto prepare = [&] {
        MakeFile("options.jsn", oldLayout);
        MakeFile("gui.h", oldHeader);
        chmod(Os("options.jsn").c_str(), 0644);
    };
    {
        SCOPED_TRACE("a read-only layout file");
        prepare();
        chmod(Os("options.jsn").c_str(), 0444);
        SaveAs("options.jsn");
        EXPECT_EQ(ReadFile("options.jsn"), oldLayout);
        EXPECT_EQ(ReadFile("gui.h"), oldHeader);
        chmod(Os("options.jsn").c_str(), 0644);
    }
    {
        SCOPED_TRACE("a document too deep to write");
        prepare();
        m_editor->SelectCell(Root()->GetChild(1));
        // Every step splits the cell made by the step before, alternating rows and columns, so the
        // tree grows one level deeper 200 times.
        for (int i = 0; i < 200; i++)
            ASSERT_NE(m_editor->AddCell(i % 2 ? SGuiCell::kColumns : SGuiCell::kRows, true),
                      nullptr);
        SaveAs("options.jsn");
        EXPECT_EQ(ReadFile("options.jsn"), oldLayout);
        EXPECT_EQ(ReadFile("gui.h"), oldHeader);
        // Emptying the second column drops the deep tree again; otherwise the final save would be
        // refused too. The header expected there does not change, as the button lost with it had
        // no name.
        m_editor->SelectCell(Root()->GetChild(1));
        m_editor->RemoveControl();
    }
    {
        SCOPED_TRACE("a folder that refuses writing");
        prepare();
        // Both files stay writable themselves. What the folder refuses is creating or replacing
        // entries, and that has to be enough to stop the save.
        chmod(m_os.c_str(), 0555);
        const bool refused = access(m_os.c_str(), W_OK) != 0; // not so for root
        SaveAs("options.jsn");
        chmod(m_os.c_str(), 0755);
        if (refused) {
            EXPECT_EQ(ReadFile("options.jsn"), oldLayout);
            EXPECT_EQ(ReadFile("gui.h"), oldHeader);
        }
    }
    // Saved for real, both change.
    prepare();
    SaveAs("options.jsn");
    EXPECT_EQ(ReadFile("options.jsn"), SavedText());
    EXPECT_EQ(ReadFile("gui.h"), "// header\r\n" + Example());
}

// The names arrive by pasting because the property grid refuses such texts. Six pastes take the
// ids 32 to 37, so "ok_1" at index 3 gets 35 and "_hidden" at index 5 gets 37; a refused name
// still uses up its id.
TEST_F(SGuiEditorExportTest, NamesThatAreNoIdentifiersGetNoLine) {
    ClickCell(Root());
    m_editor->AddCell(SGuiCell::kRows, /*inside=*/true);
    const char* names[] = {"x\r\n#include \"evil.h\"", "a/*", "9lives", "ok_1", "", "_hidden"};
    for (size_t i = 0; i < std::size(names); i++) {
        if (i > 0) m_editor->AddCell(SGuiCell::kRows, /*inside=*/false);
        SJsonObj pasted;
        pasted.SetInt("type", int(kTypeButton));
        pasted.SetString("name", names[i]);
        Offer("UTF8_STRING", pasted.ToString(0).GetText());
        m_editor->PasteControl();
    }
    MakeFile("gui.h", "// header\r\n");
    SaveAs("options.jsn");
    EXPECT_EQ(ReadFile("gui.h"),
              "// header\r\n" + Block("options", {Define("GUI_OPTIONS_ok_1", 35),
                                                  Define("GUI_OPTIONS__hidden", 37)}));
    // The layout keeps every name as it was.
    SJsonObj saved;
    ASSERT_TRUE(saved.Parse(ReadFile("options.jsn").c_str(), nullptr));
    SJsonArray* cells = saved.GetObj("root")->GetArray("cells");
    ASSERT_EQ(cells->GetCount(), int(std::size(names)));
    for (int i = 0; i < cells->GetCount(); i++)
        EXPECT_STREQ(
            cells->GetObjAt(i)->GetObj("cell")->GetObj("ctrl")->GetString("name").GetText(),
            names[i]);
}

TEST_F(SGuiEditorExportTest, ATitleThatIsNoIdentifierLeavesTheHeaderAlone) {
    BuildExample();
    MakeFile("gui.h", "// header\r\n");
    // The title itself must be an identifier: "2nd" is refused although GUI_2ND_ would be a valid
    // start of a constant. The layout is still saved.
    const char* titles[] = {"my-layout.jsn", "2nd.jsn", "a b.jsn"};
    for (const char* title : titles) {
        SCOPED_TRACE(title);
        SaveAs(title);
        EXPECT_EQ(ReadFile(title), SavedText());
        EXPECT_EQ(ReadFile("gui.h"), "// header\r\n");
    }
}

TEST_F(SGuiEditorExportTest, AStartMarkerWithoutItsEndKeepsWhatFollowsIt) {
    BuildExample();
    const std::string other = Block("other", {Define("GUI_OTHER_x", 40)});
    const std::string kept = "//<options\r\n// keep\r\n" + other;
    MakeFile("gui.h", kept);
    SaveAs("options.jsn");
    EXPECT_EQ(ReadFile("gui.h"), kept + Example());
    // Now an open start marker stands before a complete block. The end marker must be paired with
    // the nearer start, or this save would remove "// keep" and the other block along with the old
    // one.
    SaveAs("options.jsn");
    EXPECT_EQ(ReadFile("gui.h"), kept + Example());
}

TEST_F(SGuiEditorExportTest, TheHeaderIsOnlyEverUpdated) {
    BuildExample();
    {
        SCOPED_TRACE("missing");
        SaveAs("options.jsn");
        EXPECT_EQ(ReadFile("options.jsn"), SavedText());
        EXPECT_FALSE(OsExists("gui.h"));
    }
    {
        SCOPED_TRACE("a folder");
        MakeFolder("sub/gui.h");
        // The backslash counts as a folder separator, so the header looked for is sub/gui.h, which
        // is a folder here.
        SaveAs("sub\\options.jsn");
        EXPECT_EQ(ReadFile("sub/options.jsn"), SavedText());
    }
    {
        SCOPED_TRACE("read-only");
        MakeFile("gui.h", "// header\r\n");
        chmod(Os("gui.h").c_str(), 0444);
        SaveAs("options.jsn");
        chmod(Os("gui.h").c_str(), 0644);
        EXPECT_EQ(ReadFile("gui.h"), "// header\r\n");
    }
    // Bytes of any value around the block stay as they were.
    std::string bytes;
    for (int i = 0; i < 256; i++)
        bytes += char(i);
    // The bytes include NUL, CR and LF, so the header can't be handled as a C string or as lines
    // with converted endings. They end in 0xFF, which puts the old start marker in the middle of a
    // line and the new block right after the last byte, with no line break added.
    MakeFile("gui.h", bytes + Block("options", {}) + bytes);
    SaveAs("options.jsn");
    EXPECT_EQ(ReadFile("gui.h"), bytes + bytes + Example());
}

} // namespace
