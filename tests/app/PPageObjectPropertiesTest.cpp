#include <gtest/gtest.h>

#include <string>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/object/PPageObject.h"
#include "editors/scene/PPageScene.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "project/LANGUAGE.h"
#include "shell/PBusy.h"
#include "tests/app/ObjectPageTest.h"

using namespace objectpage;

namespace {

enum class RECORD { kObject, kAnim, kSub, kFrame };

// The sheet of the hero's selection, read and edited by key.
class ObjectSheetTest : public ObjectSubObjectTest {
protected:
    ID ValueColumn() const { return page->properties->columns[1]->id; }
    ID FindRow(const char* key) const {
        return page->properties->FindItemByKey(key, ValueColumn(), SGuiList::kRoot,
                                               /*recursive=*/true, /*matchCase=*/false);
    }
    // The grid refilled, the row's value typed and told to the page as the grid does.
    int64_t Edit(const char* key, const char* value) {
        page->FillProperties();
        SGuiListSub* cell = page->properties->GetValueCell(FindRow(key));
        if (!cell) return 1;
        cell->text = value;
        return page->OnNotify(page->properties, SGuiList::kNotifyValueChanged,
                              reinterpret_cast<WPARAM>(cell), 0, nullptr);
    }
    SJsonObj* Record(RECORD which) {
        switch (which) {
        case RECORD::kObject:
            return page->object;
        case RECORD::kAnim:
            return page->anims->FindObj("name", "JUMP");
        case RECORD::kSub:
            return page->subs->GetObjAt(0);
        case RECORD::kFrame:
            return page->GetSelectedSubFrame();
        }
        return nullptr;
    }
    static std::string Member(SJsonObj* record, const char* path) {
        if (!record) return "<no record>";
        const SString whole(path);
        const int dot = whole.FindChar('.');
        if (dot >= 0) return Member(record->GetObj(whole.Left(dot).GetText()), path + dot + 1);
        const SJsonItem* item = record->Get(path);
        if (!item) return "<missing>";
        SString text;
        item->WriteCompact(text, 0);
        return text.GetText();
    }
    std::string ValueText(const char* key) {
        const ID row = FindRow(key);
        return row == SGuiList::kNone ? "<no row>"
                                      : page->properties->GetSubText(row, ValueColumn()).GetText();
    }
    std::string DefaultText(const char* key) {
        const SGuiListSub* cell = page->properties->GetValueCell(FindRow(key));
        return cell ? cell->defaultText.GetText() : "<no row>";
    }
    bool IsShown(const char* key) {
        const SGuiListItem* row = page->properties->GetItem(FindRow(key));
        if (!row) return false;
        for (const SGuiListItem* up = row->parent; up && up->parent; up = up->parent)
            if (!up->expanded && up->parent->parent) return false;
        return true;
    }
};

} // namespace

TEST_F(ObjectSheetTest, EachKeyWritesItsMemberWithItsSideEffect) {
    enum EFFECT { kNone, kShift, kFrames, kUpdate, kRefused };
    struct CASE {
        const char* key;
        const char* value;
        RECORD record;
        const char* member;
        const char* stored;
        EFFECT effect;
    } cases[] = {
        {"obj_x", "12abc", RECORD::kObject, "x", "12", kShift},
        {"obj_y", "abc", RECORD::kObject, "y", "0", kNone},
        {"obj_speedX", "  -7", RECORD::kObject, "speedX", "-7", kNone},
        {"obj_speedY", "99999999999", RECORD::kObject, "speedY", "2147483647", kNone},
        {"obj_tolerance", "20", RECORD::kObject, "tolerance", "20", kNone},
        {"obj_avatarOpacity", "55", RECORD::kObject, "avatarOpacity", "55", kNone},
        {"obj_color", "Red", RECORD::kObject, "speech", "\"Red\"", kNone},
        {"obj_avatarImage", "1,2,3,4", RECORD::kObject, "avatarImage", "\"1,2,3,4\"", kNone},
        {"obj_avatarTextAlign", "Top Left", RECORD::kObject, "avatarTextAlign", "\"Top Left\"",
         kNone},
        {"obj_movie", "yes", RECORD::kObject, "speechMovie", "false", kNone},
        {"obj_enabled", "False", RECORD::kObject, "disabled", "true", kNone},
        {"obj_enabled", "1", RECORD::kObject, "disabled", "false", kNone},
        {"obj_subEnabled", "false", RECORD::kObject, "subDisabled", "true", kNone},
        {"obj_bbox", "TRUE", RECORD::kObject, "bbox", "true", kNone},
        {"obj_animationSpeed", "50", RECORD::kObject, "animationSpeed", "50", kNone},
        {"obj_monochrome", "ff000080", RECORD::kObject, "monochrome", "\"ff000080\"", kNone},
        {"obj_packsize", "256", RECORD::kObject, "packsize", "3", kFrames},
        {"obj_low", "True", RECORD::kObject, "low", "true", kNone},
        {"obj_trim", "False", RECORD::kObject, "noTrim", "true", kFrames},
        {"obj_title:en", "Hero", RECORD::kObject, "title.en", "\"Hero\"", kNone},
        {"anim_turning", "LEFT", RECORD::kAnim, "turning", "\"LEFT\"", kNone},
        {"anim_fps", "-3", RECORD::kAnim, "fps", "-3", kNone},
        {"anim_loopCount", "4", RECORD::kAnim, "loopCount", "4", kNone},
        {"anim_random", "Loop", RECORD::kAnim, "random", "\"Loop\"", kNone},
        {"anim_profile", "Calm", RECORD::kAnim, "profile", "\"Calm\"", kNone},
        {"anim_groupType", "Streaming", RECORD::kAnim, "groupType", "4", kFrames},
        {"anim_flip", "True", RECORD::kAnim, "flip", "true", kUpdate},
        {"sub_name", "door_1", RECORD::kSub, "name", "\"DOOR_1\"", kNone},
        {"sub_name", "a b", RECORD::kSub, "name", "\"DOOR_1\"", kRefused},
        {"sub_name", "", RECORD::kSub, "name", "\"SUB\"", kNone},
        {"sub_title:en", "Door", RECORD::kSub, "title.en", "\"Door\"", kNone},
        {"frame_x", "7", RECORD::kFrame, "x", "7", kNone},
        {"frame_w", "30", RECORD::kFrame, "w", "30", kNone},
        {"frame_h", "0", RECORD::kFrame, "h", "0", kNone},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        page->framesChanged = false;
        m_app->SetModified(false);
        const int anchorBefore = page->anchorX;
        const int64_t answer = Edit(c.key, c.value);
        EXPECT_EQ(answer, c.effect == kRefused ? -1 : 0);
        EXPECT_EQ(m_app->IsModified(), c.effect != kRefused);
        EXPECT_EQ(Member(Record(c.record), c.member), c.stored);
        EXPECT_EQ(page->anchorX != anchorBefore, c.effect == kShift) << "placements follow";
        if (c.effect == kUpdate) {
            EXPECT_NE(m_app->GetBusy().GetTask(), PBusy::kIdle) << "the update runs at once";
            Finish();
            page->UpdateViews("JUMP", 1);
            SelectSub(0);
        } else {
            EXPECT_EQ(page->framesChanged, c.effect == kFrames);
        }
    }
    const SArray<ID> rows = page->subList->GetAllItems();
    EXPECT_STREQ(page->subList->GetSubText(rows[0], SGuiList::kRoot).GetText(), "SUB");
}

TEST_F(ObjectSheetTest, FillShowsTheSectionsOfTheSelection) {
    struct CASE {
        const char* anim;
        int sub;
        const char* loopDefault;
        bool frame;
        bool optimization;
    } cases[] = {
        {"STOP", -1, "-1", false, false},
        {"JUMP", 0, "0", true, true},
        {"JUMP", 1, "0", true, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.anim) + " " + std::to_string(c.sub));
        page->UpdateViews(c.anim, 1);
        if (c.sub >= 0) SelectSub(c.sub);
        page->FillProperties();
        EXPECT_EQ(DefaultText("anim_loopCount"), c.loopDefault);
        EXPECT_EQ(FindRow("frame_x") != SGuiList::kNone, c.frame);
        EXPECT_EQ(FindRow("sub_name") != SGuiList::kNone, c.sub >= 0);
        EXPECT_EQ(FindRow("anim_groupType") != SGuiList::kNone, c.optimization);
        EXPECT_EQ(FindRow("anim_groupScene") != SGuiList::kNone, c.optimization);
        if (c.optimization) {
            EXPECT_FALSE(IsShown("anim_groupScene")) << "group 0 hides Scene";
        }
        EXPECT_NE(FindRow("obj_packsize"), SGuiList::kNone);
    }
    SelectSub(0);
    Record(RECORD::kAnim)->SetInt("groupType", 1);
    page->object->SetInt("packsize", 9);
    page->FillProperties();
    EXPECT_TRUE(IsShown("anim_groupScene"));
    EXPECT_EQ(ValueText("anim_groupType"), "Loaded only for scene");
    EXPECT_EQ(ValueText("obj_packsize"), "") << "an index outside the sizes shows nothing";
    EXPECT_EQ(ValueText("obj_color"), "White");
    EXPECT_EQ(ValueText("obj_enabled"), "True");
    EXPECT_EQ(ValueText("frame_w"), "10");
    // A frame whose record is no object has no rectangle rows.
    SJsonArray* frames =
        page->GetAnimDir("JUMP", 1)->GetArray("subs")->GetObjAt(0)->GetArray("frames");
    frames->Remove(frames->GetItemAt(0));
    frames->AddInt(3);
    frames->MoveItem(frames->GetCount() - 1, frames, 0);
    page->FillProperties();
    EXPECT_EQ(FindRow("frame_x"), SGuiList::kNone);
    EXPECT_NE(FindRow("sub_name"), SGuiList::kNone);
}

TEST_F(ObjectSheetTest, AClonedObjectHasNoGraphicsNorOptimization) {
    page->clone->SelectText("");
    page->FillProperties();
    EXPECT_NE(FindRow("obj_adjustment"), SGuiList::kNone);
    page->object->SetString("clone", "O_OTHER");
    page->clone->AddItem("O_OTHER", -1);
    page->clone->SelectText("O_OTHER");
    page->FillProperties();
    for (const char* key :
         {"obj_adjustment", "obj_animation", "obj_monochrome", "obj_packsize", "obj_trim"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(FindRow(key), SGuiList::kNone);
    }
    EXPECT_NE(FindRow("obj_bbox"), SGuiList::kNone);
}

TEST_F(ObjectSheetTest, TagsAndTitlesAreMadeOnFillAndATagEditWritesFour) {
    page->object->RemoveAt(page->object->FindKey("tags"));
    if (page->object->FindKey("title") >= 0) page->object->RemoveAt(page->object->FindKey("title"));
    page->FillProperties();
    EXPECT_EQ(Member(page->object, "tags"), "[]");
    EXPECT_EQ(Member(page->object, "title"), "{}");
    EXPECT_EQ(ValueText("obj_title:en"), "") << "a language without a member shows empty";
    EXPECT_EQ(Edit("obj_tags:2", "sword"), 0);
    EXPECT_EQ(Member(page->object, "tags"), "[\"\",\"\",\"sword\",\"\"]");
    page->FillProperties();
    EXPECT_EQ(ValueText("obj_tags:2"), "sword");
}

TEST_F(ObjectSheetTest, EditsOfASelectionThatWentAwayChangeNothing) {
    page->subList->SelectItem(SGuiList::kNone, false, false, /*notify=*/true);
    const std::string before = Member(page->subs->GetObjAt(0), "name");
    SGuiListSub cell;
    cell.key = "sub_name";
    cell.text = "GONE";
    EXPECT_TRUE(page->ApplyProperty(&cell));
    cell.key = "frame_x";
    cell.text = "99";
    EXPECT_TRUE(page->ApplyProperty(&cell));
    EXPECT_EQ(Member(page->subs->GetObjAt(0), "name"), before);
    page->listDef->SelectItem(SGuiList::kNone, false, false, false);
    page->listAnims->SelectItem(SGuiList::kNone, false, false, false);
    cell.key = "anim_fps";
    cell.text = "9";
    EXPECT_TRUE(page->ApplyProperty(&cell));
    EXPECT_EQ(Member(Record(RECORD::kAnim), "fps"), "5");
}

// F4 on a row whose value names an asset opens that asset; on another value
// nothing opens.
TEST_F(ObjectSheetTest, F4OnARowNamingAnAssetOpensIt) {
    SJsonObj* jump = Record(RECORD::kAnim);
    jump->SetInt("groupType", 1);
    jump->SetString("groupScene", "S_HOME");
    jump->SetInt("loopCount", 12);
    page->FillProperties();
    const struct {
        const char* key;
        bool opens;
    } cases[] = {{"anim_loopCount", false}, {"anim_groupScene", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const ID row = FindRow(c.key);
        ASSERT_NE(row, SGuiList::kNone);
        page->properties->SelectItem(row, /*show=*/true, /*user=*/true, /*notify=*/true);
        page->properties->SetFocus();
        PressKey(SDLK_F4);
        PPageScene* scenes = m_app->GetPageScene();
        ASSERT_NE(scenes, nullptr);
        EXPECT_EQ(scenes->IsOpen() && scenes->openName.Equals("S_HOME"), c.opens);
        EXPECT_EQ(m_app->currentPage == PPage::kScenePage, c.opens);
    }
}
