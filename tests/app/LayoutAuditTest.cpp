#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "graphics/Pictures.h"
#include "graphics/SFont.h"
#include "graphics/SGpuApp.h"
#include "graphics/SSurface.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiTab.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/text/SGuiText.h"
#include "platform/WindowPosition.h"
#include "tests/app/AppTest.h"

namespace {

// A screen the program may run on, in its pixels, at a desktop scale.
struct AUDITSCREEN {
    const char* name;
    int width;
    int height;
    float scale;
};

constexpr AUDITSCREEN kAuditScreens[] = {
    {"1024x768", 1024, 768, 1.0f},          {"1280x800", 1280, 800, 1.0f},
    {"1920x1080", 1920, 1080, 1.0f},        {"2560x1600 at 1.5", 2560, 1600, 1.5f},
    {"2560x1600 at 2.0", 2560, 1600, 2.0f},
};

constexpr const char* kAuditSample = "Gadabout";
// A button's caption is inset by this much on each side; a check box's starts this
// far into it.
constexpr int kCaptionPadding = 2;
constexpr int kCheckBoxIndent = 20;
constexpr int kTallText = 10000;
// Findings shown in a failure, at most.
constexpr size_t kShownFindings = 60;

// Whether a person can click the control or type into it: all but the labels.
bool TakesInput(const SGuiBase& control) {
    const auto* text = dynamic_cast<const SGuiText*>(&control);
    if (!text || control.typeCode != SGuiText::kTypeCode) return true;
    return text->IsEditor() || control.expandPage != 0;
}

std::string NameOf(const SGuiBase& control) {
    std::string name = control.name.GetText();
    if (name.empty()) name = "control " + std::to_string(control.id);
    return name;
}

bool Inside(const REC2& inner, const REC2& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

bool Overlap(const REC2& a, const REC2& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The program hides a cell on purpose by giving it no size (a collapsed panel, the
// Cancel button of a sheet that has none).
bool IsHiddenOnPurpose(const SGuiCell& leaf) {
    for (const SGuiCell* cell = &leaf; cell->parent; cell = cell->parent) {
        const SGuiCell& parent = *cell->parent;
        const int index = cell->GetIndex();
        if (parent.kind == SGuiCell::kPages || index < 0) continue;
        if (parent.declaredSizes[index] == 0) return true;
    }
    return false;
}

// What was taken from the cell or a cell around it: a fixed size that did not fit,
// a flexible one below its least size. Empty when nothing.
std::string FindCut(const SGuiCell& leaf) {
    for (const SGuiCell* cell = &leaf; cell->parent; cell = cell->parent) {
        const SGuiCell& parent = *cell->parent;
        const int index = cell->GetIndex();
        if (parent.kind == SGuiCell::kPages || index < 0 || index >= parent.workingSizes.GetCount())
            continue;
        if (!Inside(cell->rect, parent.rect)) return "runs out of the cell around it";
        const int extent = parent.kind == SGuiCell::kColumns ? cell->rect.w : cell->rect.h;
        const int wanted = parent.workingSizes[index];
        const char* along = parent.kind == SGuiCell::kColumns ? " wide" : " high";
        if (wanted > 0 && !parent.flexible[index] && extent < wanted)
            return "cut to " + std::to_string(extent) + " of its " + std::to_string(wanted) +
                   " pixels" + along;
        const int least = parent.minimumSizes[index];
        if (wanted == SGuiCell::kFlexible && extent < least)
            return "below its least size: " + std::to_string(extent) + " of " +
                   std::to_string(least) + " pixels" + along;
    }
    return {};
}

// A button shows its caption and its picture whole.
std::string FindButtonCut(const SGuiButton& button) {
    const REC2& at = button.cell->rect;
    if (button.image && (button.image->width > at.w || button.image->height > at.h))
        return "its picture is cut";
    if (button.text.IsEmpty()) return {};
    SFont* font = (button.option & SGuiButton::kOptionBold) ? button.boldFont : button.font;
    if (!font) return {};
    const bool box = (button.style & SGuiButton::kStyleCheckBox) != 0;
    const int room = box ? at.w - kCheckBoxIndent : at.w - 2 * kCaptionPadding;
    const REC2 wrapped =
        font->MeasureTextBox(button.text.GetText(), {0, 0, room, kTallText}, SFont::kWordWrap, -1);
    if (wrapped.w > room || wrapped.h > at.h - (box ? 0 : 2 * kCaptionPadding))
        return "its caption \"" + std::string(button.text.GetText()) + "\" is cut";
    return {};
}

// Each column of a list shows something, a property grid's values too; a column
// made with no width is hidden on purpose.
std::string FindColumnCut(const SGuiList& list) {
    if (list.columns.size() < 2) return {};
    const std::vector<int> widths = list.GetColumnWidths(list.cell->laidOutSize.x);
    for (size_t i = 0; i < widths.size(); i++)
        if (widths[i] <= 0 && list.columns[i]->width != 0)
            return "shows nothing of its column " + std::to_string(i + 1);
    return {};
}

// Every tab shows, or the strip scrolls and each tab shows whole in its turn.
std::string FindTabCut(SGuiTab& strip) {
    if (strip.visibleCount == int(strip.tabs.size()) && strip.firstVisible == 0) return {};
    const REC2 view = strip.GetViewRect();
    if (!Inside(strip.nextRect, view) || !Inside(strip.previousRect, view))
        return "shows " + std::to_string(strip.visibleCount) + " of its " +
               std::to_string(strip.tabs.size()) + " tabs and cannot scroll";
    const int first = strip.firstVisible;
    std::string cut;
    for (int i = 0; i < int(strip.tabs.size()) && cut.empty(); i++) {
        strip.firstVisible = i;
        strip.UpdateLayout();
        const REC2& tab = strip.tabRects[size_t(i)];
        if (tab.w < strip.minimumTabWidth || tab.w == 0 || tab.x + tab.w > strip.previousRect.x)
            cut = "its tab " + std::to_string(i + 1) + " never shows whole";
    }
    strip.firstVisible = first;
    strip.UpdateLayout();
    return cut;
}

class LayoutAuditTest : public AppTest, public testing::WithParamInterface<AUDITSCREEN> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The desktop's scale, before the main window is made.
        SetDpiScale(GetParam().scale);
        ASSERT_TRUE(Build());
        m_app->Show(true);
        const std::string shipped = TestDataPath(std::string("../../samples/Demo/") + kAuditSample);
        MakeFolder("Games");
        std::filesystem::copy(shipped, Os(std::string("Games/") + kAuditSample),
                              std::filesystem::copy_options::recursive);
        ASSERT_TRUE(m_app->GetProject().OpenProject(
            Path(std::string("Games\\") + kAuditSample + "\\" + kAuditSample + ".varnok").c_str(),
            false));
    }
    // The window takes the whole screen, as a maximized one does.
    void FillScreen() {
        const AUDITSCREEN& screen = GetParam();
        ASSERT_TRUE(platform::MoveWindow(m_app->handle, 0, 0, screen.width, screen.height));
        DispatchWaiting();
        m_app->LayoutCells(nullptr, /*recompute=*/true);
    }
    // Each editor page with the first asset of its kind open.
    void OpenAnAssetOfEachKind() {
        using LIST = SJsonArray* (PProjectModel::*)();
        const struct {
            int page;
            LIST assets;
        } kinds[] = {{PPage::kRolePage, &PProjectModel::GetRolesJson},
                     {PPage::kScenePage, &PProjectModel::GetScenesJson},
                     {PPage::kDialogPage, &PProjectModel::GetDialogsJson},
                     {PPage::kObjectPage, &PProjectModel::GetObjectsJson},
                     {PPage::kPlayerPage, &PProjectModel::GetPlayersJson},
                     {PPage::kCinematicPage, &PProjectModel::GetCinematicsJson},
                     {PPage::kEffectPage, &PProjectModel::GetEffectsJson}};
        for (const auto& kind : kinds) {
            SJsonArray* assets = (m_app->GetProject().*kind.assets)();
            SJsonObj* first = assets ? assets->GetObjAt(0) : nullptr;
            if (!first) continue;
            m_app->SelectPage(kind.page);
            const SString name = first->GetString("uid");
            m_app->OpenAsset(name.GetText(), nullptr, nullptr, /*force=*/false);
        }
    }

    // The controls that take input in the window's visible cells, checked one by one
    // and against each other.
    void AuditShown(const std::string& where) {
        const AUDITSCREEN& screen = GetParam();
        const REC2 content = m_app->rootCell.rect;
        WINDOWRECT window;
        ASSERT_TRUE(platform::GetWindowRect(m_app->handle, window));
        const REC2 onScreen{-window.x - m_app->contentOrigin.x, -window.y - m_app->contentOrigin.y,
                            screen.width, screen.height};
        std::vector<const SGuiBase*> shown;
        for (int i = 0; i < m_app->leafCells.GetCount(); i++) {
            SGuiCell* leaf = m_app->leafCells[i];
            SGuiBase* control = leaf->control.get();
            if (!control || !TakesInput(*control) || IsHiddenOnPurpose(*leaf)) continue;
            const REC2& at = leaf->rect;
            std::string problem;
            if (at.w <= 0 || at.h <= 0)
                problem = "has no room";
            else if (!Inside(at, content))
                problem = "lies outside its window";
            else if (!Inside(at, onScreen))
                problem = "lies off the screen";
            if (problem.empty()) problem = FindCut(*leaf);
            if (problem.empty())
                if (auto* button = dynamic_cast<SGuiButton*>(control))
                    problem = FindButtonCut(*button);
            if (problem.empty())
                if (auto* strip = dynamic_cast<SGuiTab*>(control)) problem = FindTabCut(*strip);
            if (problem.empty())
                if (auto* list = dynamic_cast<SGuiList*>(control)) problem = FindColumnCut(*list);
            if (!problem.empty()) Note(where, *control, problem);
            if (at.w > 0 && at.h > 0) shown.push_back(control);
        }
        for (size_t i = 0; i < shown.size(); i++)
            for (size_t j = i + 1; j < shown.size(); j++)
                if (Overlap(shown[i]->cell->rect, shown[j]->cell->rect))
                    Note(where, *shown[i], "lies under " + NameOf(*shown[j]));
    }
    // Every page of every stack in turn, those inside it too; each stack is left on
    // the page it showed.
    void AuditStacks(SGuiCell& cell, const std::string& where) {
        if (cell.kind != SGuiCell::kPages) {
            for (const auto& child : cell.children)
                AuditStacks(*child, where);
            return;
        }
        const int shown = cell.currentPage;
        for (int page = 0; page < cell.GetChildCount(); page++) {
            const std::string here =
                where + " > stack " + std::to_string(cell.id) + " page " + std::to_string(page);
            cell.SetPage(page);
            m_app->LayoutCells(nullptr, /*recompute=*/true);
            AuditShown(here);
            AuditStacks(*cell.GetChild(page), here);
        }
        cell.SetPage(shown);
        m_app->LayoutCells(nullptr, /*recompute=*/true);
    }
    void Note(const std::string& where, const SGuiBase& control, const std::string& problem) {
        const std::string finding = NameOf(control) + " " + problem;
        const REC2& at = control.cell->rect;
        if (m_findings.insert(finding).second)
            m_places.push_back(finding + " at " + std::to_string(at.x) + "," +
                               std::to_string(at.y) + " " + std::to_string(at.w) + "x" +
                               std::to_string(at.h) + " (" + where + ")");
    }
    std::string Findings() const {
        std::string told;
        for (size_t i = 0; i < m_places.size() && i < kShownFindings; i++)
            told += "\n  " + m_places[i];
        if (m_places.size() > kShownFindings)
            told += "\n  and " + std::to_string(m_places.size() - kShownFindings) + " more";
        return told;
    }

    std::set<std::string> m_findings;
    std::vector<std::string> m_places;
};

} // namespace

// On each screen every control of every page, sheet and box that takes a click or a
// key lies inside the window and the screen at its full size, under no other, and
// every tab strip shows each of its tabs, by scrolling where the screen is small.
TEST_P(LayoutAuditTest, EveryControlIsWithinReach) {
    const AUDITSCREEN& screen = GetParam();
    const VEC2 least = m_app->GetMinTrackSize();
    EXPECT_LE(least.x, screen.width) << "the window cannot be as narrow as the screen";
    EXPECT_LE(least.y, screen.height) << "the window cannot be as low as the screen";
    OpenAnAssetOfEachKind();
    m_app->SelectPage(PPage::kScenePage);
    FillScreen();
    m_app->Paint();
    SavePicture(*ReadAll(m_app->gpu), std::string("audit-scene-page-") + screen.name);
    AuditStacks(m_app->rootCell, screen.name);
    EXPECT_TRUE(m_places.empty()) << m_places.size() << " controls out of reach:" << Findings();
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutAuditTest, testing::ValuesIn(kAuditScreens),
                         [](const testing::TestParamInfo<AUDITSCREEN>& info) {
                             std::string name = info.param.name;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     return !std::isalnum(static_cast<unsigned char>(c));
                                 },
                                 '_');
                             return name;
                         });
