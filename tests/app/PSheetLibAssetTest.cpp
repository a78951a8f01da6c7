/*
 * Tests how one sheet class, configured by a LIBSHEET record, browses exported packages and turns
 * a chosen one into a project asset. The fixture works with real files: it exports assets into the
 * library folder, loads the index, and the tests then compare lists, names and the files that OK
 * writes. The record supplies the control ids, so the same helpers drive the object and the scene
 * sheet. Helpers change a control's state first and then send its notification, which is the
 * sheet's cue to update the lists that depend on it.
 */
#include "editors/library/PSheetLibAsset.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "core/disk/SDisk.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/list/SGuiList.h"
#include "gui/text/SGuiText.h"
#include "library/LIBRARY.h"
#include "project/AssetNames.h"
#include "project/ProjectPaths.h"
#include "tests/app/RecordingApp.h"

namespace {

// Four times the strip's width of 300, with a height that does not divide evenly: 675 / 4 is
// 168.75, so truncation (168) can be told from rounding (169).
constexpr int kSheetWideWidth = 1200;
constexpr int kSheetWideHeight = 675;
constexpr int kSheetStripHeight = 168; // 675 / 1200 x 300, truncated

// The pixels do not matter, only the size and file name are looked at later. A failed ASSERT
// leaves this helper only, and the caller goes on.
void WriteSheetPicture(const SString& path, int w, int h) {
    SImage image;
    ASSERT_TRUE(image.Create(w, h, SImage::kKindAlpha));
    SMem png;
    ASSERT_TRUE(image.SavePng(&png, nullptr, false));
    ASSERT_TRUE(png.SaveFile(path.GetText()));
}

// Marks heading items with "# ", so a test can tell a heading from a picture of the same title.
std::vector<std::string> ThumbnailTitles(const SGuiThumbnail* thumbnails) {
    std::vector<std::string> titles;
    for (const auto& item : thumbnails->items)
        titles.push_back(std::string(item->header ? "# " : "") + item->title.GetText());
    return titles;
}

// Gives the full path of each row, such as "Props\\Lamps" for the row Lamps under Props, so the
// texts show the nesting as well as the order.
std::vector<std::string> TreeRowPaths(const SGuiList* list) {
    std::vector<std::string> texts;
    const SArray<ID> rows = list->GetAllItems();
    for (int i = 0; i < rows.GetCount(); i++)
        texts.push_back(list->GetItemPath(rows[i], SGuiList::kRoot).GetText());
    return texts;
}

} // namespace

// A scene and an object of a new project exported into folders of the library
// folder, and the two library sheets of the real application over them.
class PSheetLibAssetTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Frees the application made by the base class first. Assigning alone would build the
        // second one while the first still exists.
        m_app.reset();
        m_app = std::make_unique<RecordingApp>();
        ASSERT_TRUE(Build(/*headless=*/true));
        ASSERT_TRUE(OpenNewProject());
        PProjectModel& project = m_app->GetProject();
        ASSERT_TRUE(project.CreateAsset("S_GARDEN", true, nullptr, nullptr));
        ASSERT_TRUE(project.CreateAsset("O_LAMP", true, nullptr, nullptr));
        const SString layers = project.GetAssetFolder("S_GARDEN") + "LAYER\\";
        ASSERT_TRUE(SDisk().CreateFolder(layers.GetText()));
        // The layer has to be on disk before the scene is exported, or the package would not
        // contain it.
        WriteSheetPicture(layers + "BACK.png", kSheetWideWidth, kSheetWideHeight);
        Export("O_LAMP", "Props\\Lamps\\");
        Export("S_GARDEN", "Places\\");
        // Loading comes after both exports, as the sheets list what the index held when it was
        // loaded.
        m_app->LoadLibraries();
        m_app->TakeLibraries();
    }

    // The folder is appended to the library folder as text, so it needs its closing backslash.
    void Export(const char* name, const char* folder) {
        SStringArray names;
        names.Add(name);
        // The thumbnails are made before the package is written.
        m_app->MakeExportThumbnails(names);
        ASSERT_TRUE(m_app->ExportLibraryZip((GetLibraryFolder() + folder).GetText(), names, false));
    }
    PSheetLibAsset& Sheet(const PSheetLibAsset::LIBSHEET& kind) {
        return *dynamic_cast<PSheetLibAsset*>(m_app->GetSheet(kind.sheetIndex));
    }
    // Opens the sheet by the new-asset command, as the author does.
    PSheetLibAsset& Open(const PSheetLibAsset::LIBSHEET& kind) {
        // The record's library kind decides which asset type is asked for; a kind other than scene
        // counts as object.
        m_app->GetProject().NewAsset(kind.libraryKind == LIBRARY::kKindScene ? kAssetScene
                                                                             : kAssetObject,
                                     /*fromLibrary=*/true);
        return Sheet(kind);
    }
    template <class T> T* Find(uint32_t id) const { return dynamic_cast<T*>(Control(id)); }
    // Calls the sheet's handler directly with the control of that id, so the reaction is finished
    // on return.
    void Tell(PSheetLibAsset& sheet, uint32_t id, uint32_t code) {
        sheet.OnNotify(Control(id), code, 0, 0, nullptr);
    }
    // Chooses the folder row of the path, then its first package.
    void Choose(PSheetLibAsset& sheet, const PSheetLibAsset::LIBSHEET& kind, const char* path) {
        auto* tree = Find<SGuiList>(kind.folderId);
        const SArray<ID> rows = tree->GetAllItems();
        // A path that is not in the tree leaves the current row as it was.
        for (int i = 0; i < rows.GetCount(); i++)
            if (tree->GetItemPath(rows[i], SGuiList::kRoot).Equals(path))
                tree->currentRow = rows[i];
        // This fills the package list for the folder, so the list can be read only afterwards.
        Tell(sheet, kind.folderId, SGuiList::kNotifySelection);
        auto* assets = Find<SGuiThumbnail>(kind.assetId);
        ASSERT_FALSE(assets->items.empty());
        // Packages are selected by their id, not by their position in the list.
        assets->selectedId = assets->items[0]->id;
        Tell(sheet, kind.assetId, SGuiThumbnail::kNotifySelected);
    }
    // The changed notification has to follow the text, as it would when typing.
    void TypeName(PSheetLibAsset& sheet, const PSheetLibAsset::LIBSHEET& kind, const char* text) {
        Find<SGuiText>(kind.nameId)->SetText(text);
        Tell(sheet, kind.nameId, SGuiText::kNotifyChanged);
    }
};

// Each sheet's tree keeps only the folders holding a package of its kind, at any
// depth, and the name field starts at the kind's letter.
TEST_F(PSheetLibAssetTest, TheTreeShowsTheFoldersOfItsKindOnly) {
    struct CASE {
        const PSheetLibAsset::LIBSHEET* kind;
        std::vector<std::string> folders;
        const char* title;
        const char* name;
    };
    // The library holds a lamp in Props\Lamps and a garden in Places. Props has no package of its
    // own but is listed as the way to Lamps, while each sheet leaves out the other's folders.
    const CASE cases[] = {
        {&PSheetLibAsset::kObjectSheet, {"Props", "Props\\Lamps"}, "LIBRARY \x95 OBJECT", "O"},
        {&PSheetLibAsset::kSceneSheet, {"Places"}, "LIBRARY \x95 SCENE", "S"},
    };
    for (const CASE& each : cases) {
        SCOPED_TRACE(each.title);
        PSheetLibAsset& sheet = Open(*each.kind);
        EXPECT_EQ(m_app->GetSheet(each.kind->sheetIndex), &sheet);
        EXPECT_EQ(TreeRowPaths(Find<SGuiList>(each.kind->folderId)), each.folders);
        EXPECT_STREQ(sheet.GetTitle().GetText(), each.title);
        EXPECT_STREQ(TextOf(each.kind->nameId).GetText(), each.name);
        // Nothing lies directly in the library folder.
        EXPECT_TRUE(Find<SGuiThumbnail>(each.kind->assetId)->items.empty());
    }
}

TEST_F(PSheetLibAssetTest, AnObjectShowsItsAnimationsAndFramesUnderDirections) {
    const auto& kind = PSheetLibAsset::kObjectSheet;
    PSheetLibAsset& sheet = Open(kind);
    Choose(sheet, kind, "Props\\Lamps");
    // The title drops the "O_" of O_LAMP and is not in capitals.
    EXPECT_EQ(ThumbnailTitles(Find<SGuiThumbnail>(kind.assetId)),
              std::vector<std::string>{"Lamp"});
    auto* animations = Find<SGuiList>(kind.animationId);
    const std::vector<std::string> rows = TreeRowPaths(animations);
    ASSERT_FALSE(rows.empty());
    // The first animation is enough, since the check is about the form of the frame list.
    animations->currentRow = animations->GetAllItems()[0];
    Tell(sheet, kind.animationId, SGuiList::kNotifySelection);
    const std::vector<std::string> frames = ThumbnailTitles(Find<SGuiThumbnail>(kind.frameId));
    // One heading and at least one frame.
    ASSERT_GE(frames.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // first item is a heading.
    EXPECT_EQ(frames[0].rfind("# ", 0), 0u);
}

// OK makes the asset of the upper-cased name from the chosen package, opens it and
// saves; a taken name keeps the sheet open.
TEST_F(PSheetLibAssetTest, OkCreatesTheAssetFromThePackage) {
    const auto& kind = PSheetLibAsset::kObjectSheet;
    PSheetLibAsset& sheet = Open(kind);
    Choose(sheet, kind, "Props\\Lamps");
    // Typed in small letters on purpose: GetName converts the name, but the field keeps what was
    // typed.
    TypeName(sheet, kind, "o_copy");
    EXPECT_STREQ(sheet.GetName().GetText(), "O_COPY");
    EXPECT_STREQ(TextOf(kind.nameId).GetText(), "o_copy");
    ASSERT_TRUE(sheet.OnOk(0));
    PProjectModel& project = m_app->GetProject();
    ASSERT_NE(project.FindAsset("O_COPY"), nullptr);
    // A frame on disk proves that the package's files were unpacked, not just an empty asset
    // registered.
    EXPECT_TRUE(
        SDisk().Exists((project.GetAssetFolder("O_COPY") + "ANIM\\STOP\\RIGHT_000.png").GetText()));
    EXPECT_FALSE(project.IsModified());
    // O_COPY exists by now, so the same name must be refused with a message.
    TypeName(sheet, kind, "O_COPY");
    EXPECT_FALSE(sheet.OnOk(0));
    // The cast is valid because SetUp replaced the application with a RecordingApp.
    const auto& log = static_cast<RecordingApp&>(*m_app).log;
    EXPECT_NE(std::find(log.begin(), log.end(), "message The name already exists"), log.end());
}

// The strip shows the package's picture as "PREVIEW", then its pictures, 300
// pixels wide; OK makes the scene with its layer.
TEST_F(PSheetLibAssetTest, ASceneShowsItsPicturesAndOkMakesIt) {
    const auto& kind = PSheetLibAsset::kSceneSheet;
    PSheetLibAsset& sheet = Open(kind);
    Choose(sheet, kind, "Places");
    const auto* strip = Find<SGuiThumbnail>(kind.stripId);
    const std::vector<std::string> titles = ThumbnailTitles(strip);
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles[0], "PREVIEW");
    // The picture BACK.png appears under its name without the extension. Its position is left
    // open, as other pictures may stand beside it.
    EXPECT_NE(std::find(titles.begin(), titles.end(), "BACK"), titles.end());
    TypeName(sheet, kind, "S_COPY");
    ASSERT_TRUE(sheet.OnOk(0));
    PProjectModel& project = m_app->GetProject();
    SImage layer;
    SMem bytes;
    ASSERT_TRUE(bytes.LoadFile((project.GetAssetFolder("S_COPY") + "LAYER\\BACK.png").GetText()));
    ASSERT_TRUE(layer.LoadFromMemory(bytes.GetBuffer(), bytes.GetSize()));
    // The layer keeps its full 1200 pixels; the reduction to 300 applies to the strip alone.
    EXPECT_EQ(layer.width, kSheetWideWidth);
}

TEST_F(PSheetLibAssetTest, StripPicturesAreScaledToTheStripWidth) {
    SImage picture;
    ASSERT_TRUE(picture.Create(kSheetWideWidth, kSheetWideHeight, SImage::kKindAlpha));
    // A height of -1 lets Resize derive it from the proportions: 1200 to 300 is a quarter, and a
    // quarter of 675 is cut to 168.
    ASSERT_TRUE(picture.Resize(PSheetLibAsset::kStripWidth, -1, nullptr, SImage::kFilterBilinear));
    EXPECT_EQ(picture.width, PSheetLibAsset::kStripWidth);
    EXPECT_EQ(picture.height, kSheetStripHeight);
}

// A new load empties the sheets; they list the new index at their next showing,
// and keep the chosen folder and package between showings of the same index.
TEST_F(PSheetLibAssetTest, AReloadListsAgainAndReopeningKeepsTheChoice) {
    const auto& kind = PSheetLibAsset::kObjectSheet;
    PSheetLibAsset& sheet = Open(kind);
    Choose(sheet, kind, "Props\\Lamps");
    // Leaves a name behind, to show that reopening sets the field back to "O" although the folder
    // and package stay chosen.
    TypeName(sheet, kind, "OX");
    m_app->CloseSheet();
    Open(kind);
    // The single package of Props\Lamps is listed without choosing the folder again.
    EXPECT_EQ(Find<SGuiThumbnail>(kind.assetId)->items.size(), 1u);
    EXPECT_STREQ(TextOf(kind.nameId).GetText(), "O");
    Export("O_LAMP", "Props\\More\\");
    // The sheet is closed before the load, so the tree checked next was emptied by the load and
    // not yet refilled by a showing.
    m_app->CloseSheet();
    m_app->LoadLibraries();
    m_app->TakeLibraries();
    EXPECT_TRUE(TreeRowPaths(Find<SGuiList>(kind.folderId)).empty());
    Open(kind);
    // Props appears once although two of its folders now hold packages.
    EXPECT_EQ(TreeRowPaths(Find<SGuiList>(kind.folderId)),
              (std::vector<std::string>{"Props", "Props\\Lamps", "Props\\More"}));
}
