/*
 * Runs the object import sheet from layer files to finished project assets. The fixture builds the
 * application with a project and finds the sheet; the helpers draw layers as PNG files, open the
 * import with them and work the sheet's lists, toggle and name field. A test then accepts or
 * cancels the sheet and checks the frame files, the object's settings, the scene items and the
 * messages the application recorded. The remaining tests cover proposed names, refused input,
 * finding the object a layer was made from, and clicks that set the origin.
 */
#include "editors/object/PSheetImportObject.h"

#include <string>
#include <vector>

#include "common/PngFiles.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiButton.h"
#include "gui/list/SGuiList.h"
#include "gui/text/SGuiText.h"
#include "platform/FileSystem.h"
#include "tests/app/RecordingApp.h"

namespace {

// The size of a layer unless a test gives another. Half of it, 960 by 540, is the origin the sheet
// starts with.
constexpr int kCanvasWidth = 1920;
constexpr int kCanvasHeight = 1080;

// A drawn rectangle of a layer, both corners included.
struct DRAWN {
    // As both ends count, a rectangle from 100 to 299 is 200 pixels wide, not 199.
    int left;
    int top;
    int right;
    int bottom;
};

// The import sheet the program makes, on the program's own layout, in a project
// with the scenes S12_KITCHEN and S_HOME and the object O_HERO.
class ImportSheetTest : public AppTest {
protected:
    // The recording application must be in place before Build, and the project open before
    // S12_KITCHEN can be added to it.
    void SetUp() override {
        AppTest::SetUp();
        m_recording = UseApp<RecordingApp>();
        ASSERT_TRUE(Build());
        ASSERT_TRUE(OpenNewProject());
        ASSERT_TRUE(m_app->GetProject().CreateAsset("S12_KITCHEN", true, nullptr, nullptr));
        m_sheet =
            dynamic_cast<PSheetImportObject*>(m_app->GetSheet(PSheetImportObject::kSheetIndex));
        ASSERT_NE(m_sheet, nullptr);
    }
    // The project is closed while the application still exists; the base class takes its turn
    // after that.
    void TearDown() override {
        m_app->GetProject().CloseProject();
        AppTest::TearDown();
    }

    // A canvas-sized layer, transparent but for the rectangles, written into Layers/.
    std::string Layer(const std::string& name, const std::vector<DRAWN>& drawn,
                      int width = kCanvasWidth, int height = kCanvasHeight) {
        SImage image;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(image.Create(width, height, SImage::kKindAlpha));
        // Each rectangle gets a first channel of its own: 40, then 100, then 160. A later
        // rectangle drawn over an earlier one therefore changes pixels without changing the box,
        // which the reimport test relies on.
        uint8_t shade = 40;
        for (const DRAWN& d : drawn) {
            for (int y = d.top; y <= d.bottom; y++)
                for (int x = d.left; x <= d.right; x++) {
                    // The stride is the length of a row in bytes and a pixel takes four. Nothing
                    // is clipped, so the rectangles must lie within the given width and height.
                    uint8_t* pixel = &image.pixels[size_t(y) * image.stride + size_t(x) * 4];
                    pixel[0] = shade;
                    pixel[1] = 200;
                    pixel[2] = 90;
                    pixel[3] = 255;
                }
            shade += 60;
        }
        // The file is written under its system path, but the caller gets the program's own form of
        // the path, which is what the import takes. Using a name again overwrites the earlier
        // layer.
        WritePngFile(Os("Layers/" + name), image);
        return Path("Layers\\" + name);
    }
    // Opens the sheet through the application's own import call. The order of the paths matters:
    // it decides which frame each picture becomes.
    void Show(const std::vector<std::string>& paths) {
        SStringArray files;
        for (const std::string& path : paths)
            files.Add(path.c_str());
        m_app->ImportImages(&files);
    }
    SGuiList& Scenes() { return *m_sheet->scenes; }
    SGuiList& Objects() { return *m_sheet->objects; }
    // Gives kNone when no row has the text.
    ID Row(SGuiList& list, const char* text) {
        return list.FindItemByText(text, SGuiList::kRoot, SGuiList::kRoot, false, true);
    }
    // Chooses scene rows as the author does: the first as the current row, the
    // others added.
    void ChooseScenes(const std::vector<const char*>& names) {
        // The first name replaces the old selection and the others extend it, so a second call
        // starts afresh instead of adding to the first.
        bool first = true;
        for (const char* name : names) {
            if (first)
                Scenes().SelectItem(Row(Scenes(), name), false, /*user=*/true, /*notify=*/true);
            else
                Scenes().AddToSelection(Row(Scenes(), name), /*user=*/true);
            first = false;
        }
    }
    // Sets the name without the change notification, so the sheet does not take it for typing. A
    // null name leaves the field as it is.
    void SetNew(bool on, const char* name) {
        m_sheet->newToggle->SetChecked(on, /*notify=*/true);
        if (name) m_sheet->nameField->SetText(name);
    }
    // Unlike SetNew, this also sends the notification that the field sends for typing, after which
    // the sheet stops proposing names.
    void TypeName(const char* name) {
        m_sheet->nameField->SetText(name);
        m_sheet->OnNotify(m_sheet->nameField, SGuiText::kNotifyChanged, 0, 0, nullptr);
    }
    std::string Name() {
        SString text;
        m_sheet->nameField->GetText(text);
        return text.GetText();
    }
    // The path is in the program's own form; code that opens the file directly has to pass it
    // through ToOsPath first.
    std::string Frame(const char* object, int n) {
        return PSheetImportObject::GetFramePath(object, n).GetText();
    }
    // If the file cannot be loaded, the image is left as it was passed in.
    static void Picture(const std::string& path, SImage& image) {
        SMem file;
        if (file.LoadFile(path.c_str())) image.Load(&file, -1);
    }
    static int WidthOf(const std::string& path) {
        SImage image;
        Picture(path, image);
        return image.width;
    }
    // Picks the log lines that start with "message " and cuts off those eight characters. The
    // whole log is then cleared, so each call reports only what came after the last one.
    std::vector<std::string> Messages() {
        std::vector<std::string> messages;
        for (const std::string& line : m_recording->log)
            if (line.rfind("message ", 0) == 0) messages.push_back(line.substr(8));
        m_recording->log.clear();
        return messages;
    }

    RecordingApp* m_recording = nullptr;
    PSheetImportObject* m_sheet = nullptr;
};

} // namespace

// Three layers: the box they cover together, frames cut to it, the anchor from the
// default origin and the object placed in the chosen scenes.
TEST_F(ImportSheetTest, ThreeLayersBecomeFramesOfTheirCommonBox) {
    EXPECT_TRUE(m_app->IsCommandAvailable(PApp::kCommandImportImages));
    // Together the layers reach from 100 to 349 across and from 200 to 419 down, a box of 250 by
    // 220. No single layer fills it, so the frame size below proves that the boxes were joined.
    Show({Layer("cup.png", {{100, 200, 299, 399}}), Layer("cup1.png", {{150, 220, 349, 419}}),
          Layer("cup2.png", {{120, 210, 319, 409}})});
    EXPECT_EQ(m_app->GetSheet(PSheetImportObject::kSheetIndex), m_sheet);
    EXPECT_STREQ(m_sheet->GetTitle().GetText(), "IMPORT OBJECT");
    EXPECT_EQ(m_sheet->mediaWidth, kCanvasWidth);
    EXPECT_EQ(m_sheet->originX, 960);
    EXPECT_EQ(m_sheet->originY, 540);
    EXPECT_STREQ(TextOf(PSheetImportObject::kFileNameId).GetText(), "cup.png");
    EXPECT_EQ(Name(), "CUP");
    EXPECT_NE(Row(Objects(), "O_HERO"), SGuiList::kNone);
    ChooseScenes({"S_HOME", "S12_KITCHEN"});
    // Typed in small letters, yet the asset is found as O_CUP: the sheet turns the name into
    // capitals.
    SetNew(true, "o_cup");
    m_sheet->locked->SetChecked(true, false);
    ASSERT_TRUE(m_app->OkSheet(/*fromKeyboard=*/false));
    EXPECT_TRUE(Messages().empty());
    SJsonObj* cup = m_app->GetProject().FindAsset("O_CUP");
    ASSERT_NE(cup, nullptr);
    for (int n = 0; n < 3; n++) {
        SCOPED_TRACE(n);
        SImage frame;
        Picture(Frame("O_CUP", n), frame);
        EXPECT_EQ(frame.width, 250);
        EXPECT_EQ(frame.height, 220);
    }
    // Three pictures make frames 0 to 2 and nothing beyond.
    EXPECT_FALSE(SDisk().FileExists(Frame("O_CUP", 3).c_str()));
    SJsonObj* settings = cup->GetObj("object");
    // The anchor is the origin measured from the corner of the box: 960 - 100 = 860 and 540 - 200
    // = 340.
    EXPECT_EQ(settings->GetInt("x"), 860);
    EXPECT_EQ(settings->GetInt("y"), 340);
    EXPECT_EQ(settings->GetInt("px"), 860);
    EXPECT_EQ(settings->GetInt("py"), 340);
    for (const char* name : {"S_HOME", "S12_KITCHEN"}) {
        SCOPED_TRACE(name);
        SJsonArray* items = m_app->GetProject().FindAsset(name)->GetArray("objects");
        SJsonObj* item = nullptr;
        // Goes through all the items instead of stopping at the first match, so that a second
        // placement of the object is noticed.
        for (int k = 0; k < items->GetCount(); k++)
            if (items->GetObjAt(k)->GetString("uid").Equals("O_CUP")) {
                EXPECT_EQ(item, nullptr) << "placed once";
                item = items->GetObjAt(k);
            }
        ASSERT_NE(item, nullptr);
        // The item stands at the origin on the canvas, not at the corner of the box, because the
        // anchor already accounts for the difference.
        EXPECT_EQ(item->GetInt("x"), 960);
        EXPECT_EQ(item->GetInt("y"), 540);
        EXPECT_TRUE(item->GetBool("locked"));
    }
}

TEST_F(ImportSheetTest, ChosenScenesProposeANameUntilTheAuthorTypesOne) {
    const std::string cup = Layer("cup.png", {{10, 10, 20, 20}});
    Show({cup});
    ChooseScenes({"S12_KITCHEN"});
    // The proposal joins the scene and file names: O, the scene's number, its name without the
    // number, then the file. S12_KITCHEN with cup.png gives O12S_KITCHEN_CUP, and S_HOME, which
    // has no number, gives OS_HOME_CUP.
    EXPECT_EQ(Name(), "O12S_KITCHEN_CUP");
    ChooseScenes({"S_HOME"});
    EXPECT_EQ(Name(), "OS_HOME_CUP");
    m_app->CancelSheet();
    // With a blank in the file name, the field keeps the plain name in capitals whichever scene is
    // chosen.
    Show({Layer("old cup.png", {{10, 10, 20, 20}})});
    ChooseScenes({"S_HOME"});
    EXPECT_EQ(Name(), "OLD CUP") << "a space proposes nothing";
    TypeName("O_MINE");
    ChooseScenes({"S12_KITCHEN"});
    EXPECT_EQ(Name(), "O_MINE");
    m_app->CancelSheet();
    // A new import still fills in the name of the file; what stays off after the typing is the
    // proposal made from the scenes.
    Show({cup});
    ChooseScenes({"S12_KITCHEN"});
    EXPECT_EQ(Name(), "CUP") << "typing holds for later imports too";
}

TEST_F(ImportSheetTest, NamesAndSelectionAreCheckedBeforeAnythingChanges) {
    const std::string cup = Layer("cup.png", {{10, 10, 20, 20}});
    // The refusals in turn: no O_ at the start, a character that is not allowed, a name already
    // taken when case is ignored, and no row chosen while the toggle for a new object is off.
    struct CASE {
        bool isNew;
        const char* name;
        const char* message;
    } cases[] = {{true, "LAMP", "The object name is not valid"},
                 {true, "O_LAMP!", "The object name is not valid"},
                 {true, "o_hero", "The object name already exists"},
                 {false, nullptr, "Please select an object"}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.message);
        Show({cup});
        SetNew(c.isNew, c.name);
        EXPECT_FALSE(m_app->OkSheet(false));
        // Comparing the whole list also shows that a refusal gives one message and no more.
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        m_app->CancelSheet();
    }
    Show({cup});
    // The counterpart to the refusals: a valid name in small letters passes and creates both the
    // asset and its first frame.
    SetNew(true, "o_lamp");
    ASSERT_TRUE(m_app->OkSheet(false));
    EXPECT_NE(m_app->GetProject().FindAsset("O_LAMP"), nullptr);
    EXPECT_TRUE(SDisk().FileExists(Frame("O_LAMP", 0).c_str()));
    SetNew(false, nullptr);
}

// Pictures without a visible pixel: refused before an object is made, a page
// closed or a file written.
TEST_F(ImportSheetTest, PicturesWithoutAVisiblePixelAreRefused) {
    // A page is opened beforehand so that the check below can tell whether the refused import
    // closed it.
    ASSERT_TRUE(m_app->OpenAsset("O_HERO", nullptr, nullptr, /*force=*/true));
    Show({Layer("empty.png", {}), Layer("empty1.png", {})});
    SetNew(true, "O_EMPTY");
    EXPECT_FALSE(m_app->OkSheet(false));
    EXPECT_EQ(Messages(), std::vector<std::string>{"The pictures have no visible pixel"});
    EXPECT_EQ(m_app->GetProject().FindAsset("O_EMPTY"), nullptr);
    EXPECT_TRUE(m_app->GetPageOfKind(PPage::kObjectPage)->IsOpen());
    m_app->CancelSheet();
    SetNew(false, nullptr);
}

// Two pictures into an object of five frames: frames 2 to 4 stay; a picture that
// does not decode leaves its frame alone.
TEST_F(ImportSheetTest, FramesPastTheImportedOnesStay) {
    // The old frames are 40 pixels wide, which sets them apart from the imported ones, 60 wide.
    for (int n = 0; n < 5; n++) {
        SImage old;
        Picture(Layer("old" + std::to_string(n) + ".png", {{0, 0, 9, 9}}, 40, 40), old);
        WritePngFile(platform::ToOsPath(Frame("O_HERO", n).c_str()), old);
    }
    const std::string before = ReadData(platform::ToOsPath(Frame("O_HERO", 3).c_str()));
    MakeFile("Layers/broken.png", "not a picture");
    // The broken file keeps its place in the numbering: a.png becomes frame 0 and b.png frame 2,
    // while frames 1, 3 and 4 are left alone. The box comes from the two readable layers, 100 to
    // 159 across, which makes 60.
    Show({Layer("a.png", {{100, 100, 149, 129}}), Path("Layers\\broken.png"),
          Layer("b.png", {{110, 100, 159, 139}})});
    Objects().SelectItem(Row(Objects(), "O_HERO"), true, true, true);
    ASSERT_TRUE(m_app->OkSheet(false));
    EXPECT_EQ(WidthOf(Frame("O_HERO", 0)), 60);
    EXPECT_EQ(WidthOf(Frame("O_HERO", 1)), 40) << "the broken picture's frame stays";
    EXPECT_EQ(WidthOf(Frame("O_HERO", 2)), 60);
    // Compares the bytes of the file, so even writing the same picture again in another encoding
    // would be noticed.
    EXPECT_EQ(ReadData(platform::ToOsPath(Frame("O_HERO", 3).c_str())), before);
    EXPECT_TRUE(SDisk().FileExists(Frame("O_HERO", 4).c_str()));
}

// The single layer an object's frame 0 was made from chooses that object again;
// a changed pixel inside its box does not.
TEST_F(ImportSheetTest, ReimportingTheSameLayerPreselectsItsObject) {
    const std::string cup = Layer("cup.png", {{300, 300, 339, 319}});
    Show({cup});
    SetNew(true, "O_CUP");
    ASSERT_TRUE(m_app->OkSheet(false));
    SetNew(false, nullptr);
    Show({cup});
    // The sheet was filled once before, so these counts show that the lists are rebuilt on opening
    // and not added to.
    EXPECT_EQ(Scenes().GetAllItems().GetCount(), 2) << "each scene once";
    EXPECT_EQ(Objects().GetAllItems().GetCount(), 2) << "each object once";
    ASSERT_NE(Objects().currentRow, SGuiList::kNone);
    EXPECT_STREQ(Objects().GetSubText(Objects().currentRow, SGuiList::kRoot).GetText(), "O_CUP");
    EXPECT_TRUE(m_sheet->objectPreviewShown);
    // The marker shows the origin within the frame: the box starts at 300, so it stands at 960 -
    // 300 = 660.
    EXPECT_EQ(m_sheet->objectMarkerX, 960 - 300);
    m_app->CancelSheet();
    // The second rectangle is a single pixel inside the first, with shade 100 instead of 40. The
    // box stays the same, so only a comparison of the pixels can tell the two layers apart.
    Show({Layer("cup.png", {{300, 300, 339, 319}, {310, 305, 310, 305}})});
    EXPECT_EQ(Objects().currentRow, SGuiList::kNone);
    m_app->CancelSheet();
    // A clone that sorts first shows the same frames: it is the one chosen.
    ASSERT_TRUE(m_app->GetProject().CreateAsset("O_ALSO", true, nullptr, nullptr));
    m_app->GetProject().FindAsset("O_ALSO")->GetObj("object")->SetString("clone", "O_CUP");
    // The layer is written again with its first pixels, because the changed one had overwritten
    // cup.png.
    Show({Layer("cup.png", {{300, 300, 339, 319}})});
    ASSERT_NE(Objects().currentRow, SGuiList::kNone);
    EXPECT_STREQ(Objects().GetSubText(Objects().currentRow, SGuiList::kRoot).GetText(), "O_ALSO");
    m_app->CancelSheet();
}

// A click on the media view: two composite pixels per view pixel where the
// composite shows at half size, one where it is smaller than the view.
TEST_F(ImportSheetTest, ClicksMapToCompositePixels) {
    Show({Layer("big.png", {{1, 1, 2, 2}})});
    const REC2 view = m_sheet->media->GetViewRect();
    ASSERT_GT(view.w, 0);
    REC2 box = view;
    // The picture is fitted into the view with its proportions kept, so clicks count from the
    // corner of this box and not from the corner of the view.
    box.FitAspect(kCanvasWidth, kCanvasHeight, false);
    GUICLICK click{GUICLICK::kLeft | GUICLICK::kClick, box.x + 10, box.y + 20, 0, 0};
    m_sheet->OnNotify(m_sheet->media, kNotifyMouse, WPARAM(&click), 0, nullptr);
    // With a box 960 wide, each view pixel stands for two composite pixels, so a click 10 from the
    // edge gives 20. The fraction is cut off, not rounded.
    EXPECT_EQ(m_sheet->originX, int(float(kCanvasWidth) / float(box.w) * 10));
    EXPECT_EQ(m_sheet->originY, int(float(kCanvasHeight) / float(box.h) * 20));
    m_app->CancelSheet();
    Show({Layer("small.png", {{1, 1, 2, 2}}, 40, 30)});
    REC2 small = view;
    // A picture smaller than the view is not enlarged, so the click at 7, 5 gives exactly that
    // origin.
    small.FitAspect(40, 30, false);
    GUICLICK inside{GUICLICK::kLeft | GUICLICK::kClick, small.x + 7, small.y + 5, 0, 0};
    m_sheet->OnNotify(m_sheet->media, kNotifyMouse, WPARAM(&inside), 0, nullptr);
    EXPECT_EQ(m_sheet->originX, 7);
    EXPECT_EQ(m_sheet->originY, 5);
    // This click lies on the corner of the box and would set the origin to 0 if it were accepted,
    // so a 7 that stays proves it was ignored.
    GUICLICK right{GUICLICK::kRight | GUICLICK::kClick, small.x, small.y, 0, 0};
    m_sheet->OnNotify(m_sheet->media, kNotifyMouse, WPARAM(&right), 0, nullptr);
    EXPECT_EQ(m_sheet->originX, 7) << "only the left button sets the origin";
    m_app->CancelSheet();
}
