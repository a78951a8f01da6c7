#include <gtest/gtest.h>

#include <string>

#include "app/AppTest.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/project/PPageProject.h"
#include "graphics/Pictures.h"
#include "graphics/SFont.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "project/PProjectModel.h"

namespace {

// The application counting the previews' reloads, which still happen.
class SettingsApp : public TestApp {
public:
    void ReloadEffectPreviews() override {
        reloads++;
        PApp::ReloadEffectPreviews();
    }
    int reloads = 0;
};

// The settings column of the project page over a project "Game" whose game
// object is given.
class ProjectSettingsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        app = UseApp<SettingsApp>();
        ASSERT_TRUE(Build());
        m_app->Show(true);
        page = m_app->GetPageProject();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->settingSheet, nullptr);
    }
    void Open(const std::string& game) {
        MakeFolder("Game");
        MakeFile("Game/Game.varnok", R"({"general":{"version":"15"},"project":{"game":)" + game +
                                         R"(},"effects":[{"uid":"E_RAIN"},{"uid":"E_FOG"}],)"
                                         R"("scenes":[{"uid":"S_MENU"}]})");
        ASSERT_TRUE(m_app->GetProject().OpenProject(Path("Game\\Game.varnok").c_str(), false));
        m_app->SetModified(false);
    }
    SGuiList& Grid() const { return *page->settingSheet; }
    ID RowOf(const char* key) const {
        const SArray<ID> all = Grid().GetAllItems();
        for (int i = 0; i < all.GetCount(); i++)
            if (SGuiListSub* value = Grid().GetValueCell(all[i]); value && value->key.Equals(key))
                return all[i];
        return SGuiList::kNone;
    }
    std::string Shown(const char* key) const {
        const SGuiListSub* cell = Grid().GetValueCell(RowOf(key));
        return cell ? cell->text.GetText() : "<none>";
    }
    // The author commits the row's new text: the page's answer.
    int64_t Edit(const char* key, const char* text) {
        SGuiListSub* cell = Grid().GetValueCell(RowOf(key));
        EXPECT_NE(cell, nullptr) << key;
        if (!cell) return 0;
        cell->text = text;
        return page->OnNotify(&Grid(), SGuiList::kNotifyValueChanged, WPARAM(cell), 0, nullptr);
    }
    std::string Game() const { return m_app->GetProject().GetGameJson()->ToString(0).GetText(); }
    std::string Titles() const {
        std::string titles;
        const SArray<ID> all = Grid().GetAllItems();
        for (int i = 0; i < all.GetCount(); i++)
            if (Grid().IsTitleRow(Grid().GetItem(all[i])))
                titles += std::string(Grid().GetSubText(all[i], SGuiList::kFirst).GetText()) + "|";
        return titles;
    }
    ID ParentOf(const char* key) const {
        const SGuiListItem* row = Grid().GetItem(RowOf(key));
        return row && row->parent ? row->parent->id : SGuiList::kNone;
    }
    bool IsExpanded(const char* key) const {
        const SGuiListItem* row = Grid().GetItem(RowOf(key));
        return row && row->expanded;
    }

    SettingsApp* app = nullptr;
    PPageProject* page = nullptr;
};

} // namespace

TEST_F(ProjectSettingsTest, AnEmptyGameShowsEachRowsDefaultAndAddsOnlyTheEmptyParts) {
    Open("{}");
    struct CASE {
        const char* key;
        const char* shown;
    } cases[] = {
        {"name", ""},
        {"portrait", "False"},
        {"noPng256", "True"},
        {"noResizePack", "True"},
        {"options", "True"},
        {"mergeAudioText", "False"},
        {"savegame_disabled", "True"},
        {"lang_os", "False"},
        {"lightAmbient", "0"},
        {"choiceSize", "0"},
        {"savegame_version", "0"},
        // The grid keeps its range: 0 is below the size's, which shows its default.
        {"width", "1820"},
        {"height", "1024"},
        {"ratioLess", "Scroll"},
        {"ratioGreat", "Letterbox"},
        {"userButtonPos", "Bottom"},
        {"userButtonSize", "x1"},
        {"subtitleSpeed", "Fast"},
        {"audioLevel", "None"},
        {"font", "Cartoon"},
        {"lang_native", "English"},
        {"lang_default", "English"},
        {"effect", ""},
        {"fontColorBack", "00000000"},
        {"lang_en", "False"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Shown(c.key), c.shown);
    }
    EXPECT_EQ(Game(), R"({"credits":{},"scripts":{},"savegame":{},"languages":{},"builds":[]})");
    EXPECT_FALSE(m_app->IsModified());
}

TEST_F(ProjectSettingsTest, GroupsHoldTheirRowsAndTheSwitchGroupsFollowTheirSwitch) {
    Open(R"({"balloon":"1","choice":"0"})");
    EXPECT_EQ(Titles(), "Game|Graphics|Filter|Light|Bokeh|Menu|Text|Audio|Savegame|Languages|"
                        "Post-build \x97 Release build|");
    EXPECT_EQ(ParentOf("balloonTextMargin"), RowOf("balloon"));
    EXPECT_EQ(ParentOf("choiceMargin"), RowOf("choice"));
    EXPECT_EQ(ParentOf("choice"), ParentOf("font")) << "under the title Text";
    EXPECT_EQ(ParentOf("audioLevel"), ParentOf("preloadSounds"));
    EXPECT_TRUE(IsExpanded("balloon"));
    EXPECT_FALSE(IsExpanded("choice"));
    // Language rows follow the fixed ones: the 13 built-in languages.
    const SArray<ID> languages = [&] {
        SArray<ID> rows;
        Grid().GetChildren(&rows, ParentOf("lang_os"), /*recursive=*/false);
        return rows;
    }();
    ASSERT_EQ(languages.GetCount(), 16);
    EXPECT_STREQ(Grid().GetSubText(languages[3], SGuiList::kFirst).GetText(), "English / EN");
    EXPECT_EQ(Shown("lang_cn"), "False");
}

TEST_F(ProjectSettingsTest, EditsAreStoredAndMarkTheProjectModified) {
    Open(R"({"noPng256":"true","bokehShapeWidth":"5"})");
    EXPECT_EQ(Shown("noPng256"), "False") << "\"true\" reads as on, shown inverted";
    EXPECT_EQ(Shown("bokehShapeWidth"), "0");
    struct CASE {
        const char* key;
        const char* text;
        const char* member; // in the written game text
    } cases[] = {
        {"options", "True", R"("noOptions":"0")"},
        {"options", "False", R"("noOptions":"1")"},
        {"mergeAudioText", "True", R"("mergeAudioText":"1")"},
        {"bokehShapeWidth", "5", R"("bokehShapeWidth":5)"},
        {"fontColorBack", "FF000080", R"("fontColorBack":"2147483903")"},
        {"lang_cn", "True", R"("simplifiedchinese":"1")"},
        {"savegame_server", "http://s", R"("server":"http://s")"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.key);
        m_app->SetModified(false);
        EXPECT_EQ(Edit(c.key, c.text), 0) << "every edit is accepted";
        EXPECT_NE(Game().find(c.member), std::string::npos) << Game();
        EXPECT_TRUE(m_app->IsModified());
    }
    EXPECT_EQ(app->reloads, 0);
    page->ShowGameSettings();
    EXPECT_EQ(Shown("fontColorBack"), "FF000080");
    EXPECT_EQ(Shown("bokehShapeWidth"), "5");
    EXPECT_EQ(Shown("savegame_server"), "http://s") << "as stored";
    EXPECT_EQ(Shown("lang_cn"), "True");
}

TEST_F(ProjectSettingsTest, TheEffectAndTheAdjustmentRenderThePreviewsAgain) {
    Open(R"({"effect":"E_RAIN"})");
    EXPECT_EQ(Shown("effect"), "E_RAIN");
    Edit("effect", "");
    EXPECT_NE(Game().find(R"("effect":"")"), std::string::npos);
    Edit("adjustment", "");
    EXPECT_EQ(app->reloads, 2);
    Edit("menuEffect", "E_FOG");
    Edit("hudAdjustment", "");
    EXPECT_EQ(app->reloads, 2) << "no other member renders again";
}

TEST_F(ProjectSettingsTest, RenamedAndDeletedEffectsAreFollowedAndShown) {
    Open(R"({"menuEffect":"E_RAIN","customMenu":"S_MENU","effect":"E_FOG"})");
    ASSERT_TRUE(m_app->GetProject().RenameAsset("E_RAIN", "E_STORM", /*quiet=*/true));
    EXPECT_EQ(Shown("menuEffect"), "E_STORM");
    EXPECT_TRUE(m_app->IsModified());
    ASSERT_TRUE(m_app->GetProject().DeleteAsset("E_FOG"));
    EXPECT_EQ(Shown("effect"), "");
    EXPECT_NE(Game().find(R"("effect":"")"), std::string::npos);
}

TEST_F(ProjectSettingsTest, TheColumnIsDrawnWithItsGroupsAndLanguages) {
    Open(R"({"name":"Quest","choice":"0","balloon":"1"})");
    m_app->Paint();
    SavePicture(*ReadAll(m_app->gpu), "ProjectSettings");
    Grid().ScrollToItem(RowOf("zip"));
    m_app->Paint();
    SavePicture(*ReadAll(m_app->gpu), "ProjectSettingsLanguages");
    m_app->GetProject().CloseProject();
    EXPECT_EQ(Grid().GetAllItems().GetCount(), 0) << "closing empties the column";
}

// The label column holds every row name whole, the longest ones ("Width (e.g. 1820,
// 2048, 2436)", a child row's "only if RAM (MB) less than") included.
TEST_F(ProjectSettingsTest, TheLabelColumnHoldsEveryRowName) {
    Open("{}");
    ASSERT_NE(Grid().font, nullptr);
    const int column = Grid().GetCol(SGuiList::kFirst)->width;
    const SArray<ID> all = Grid().GetAllItems();
    ASSERT_GT(all.GetCount(), 10);
    for (int i = 0; i < all.GetCount(); i++) {
        const SString label = Grid().GetSubText(all[i], SGuiList::kFirst);
        SCOPED_TRACE(label.GetText());
        EXPECT_LT(Grid().font->MeasureText(label.GetText(), -1).x, column);
    }
    m_app->Paint();
    SavePicture(*ReadAll(m_app->gpu), "project-settings-column");
}
