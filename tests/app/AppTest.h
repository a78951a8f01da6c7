#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "app/PApp.h"
#include "app/PStartup.h"
#include "common/PushEvents.h"
#include "common/TestPaths.h"
#include "common/UserFoldersTree.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiBase.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListHit.h"
#include "gui/list/SGuiListHitResult.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "gui/list/SGuiMenu.h"
#include "shell/PPageAsset.h"
#include "shell/PQuestion.h"

// The application object with the hooks the tests call directly.
class TestApp : public PApp {
public:
    using PApp::AddRecentProject;
    using PApp::ShowGuiBox;
    using PApp::ShowInputBox;
};

// The framework and the application object, in a home, configuration and data tree
// of their own. Build makes the main window from the program's layout, as a person's
// start makes it (with a start-up context, no splash shown) or as the headless
// build makes it (without).
class AppTest : public UserFoldersTree {
protected:
    static constexpr int kMainLayout = 200;
    // Presses this close make a double-click; presses this far apart never do.
    static constexpr uint32_t kDoubleClickGap = 50;
    static constexpr uint32_t kPressGap = 1000;
    // The rows of a drop-down menu: 22 pixels and the line under each.
    static constexpr int kMenuPitch = 23;
    static constexpr int kMenuRowX = 30;

    void SetUp() override {
        UserFoldersTree::SetUp();
        char program[] = "VarnokStudio";
        char* argv[] = {program};
        m_framework = std::make_unique<SFramework>(1, argv, 12.0f);
        m_app = std::make_unique<TestApp>();
    }
    void TearDown() override {
        DispatchWaiting();
        m_app.reset();
        m_framework.reset();
        UserFoldersTree::TearDown();
    }

    // Replaces the application object with one of the test's own class, the
    // old one gone first as the application is one per process; answers it.
    template <class APP> APP* UseApp() {
        m_app.reset();
        auto made = std::make_unique<APP>();
        APP* app = made.get();
        m_app = std::move(made);
        return app;
    }

    // Waits for the busy page's worker, dispatching what it posts, at most the time
    // given; true once the busy page is idle.
    bool WaitForIdleBusy(std::chrono::milliseconds limit) {
        constexpr auto kStep = std::chrono::milliseconds(5);
        for (auto waited = std::chrono::milliseconds(0); m_app->GetBusy().GetTask() != PBusy::kIdle;
             waited += kStep) {
            if (waited >= limit) return false;
            std::this_thread::sleep_for(kStep);
            DispatchWaiting();
        }
        return true;
    }

    bool Build(bool headless = false) {
        SMem text("BINARY", kMainLayout);
        SJsonObj layout;
        if (text.GetSize() == 0 || !layout.Read(&text, -1)) return false;
        PStartup* startup = headless ? nullptr : &m_startup;
        return m_app->CreateFromJson(&layout, nullptr, reinterpret_cast<LPARAM>(startup), false);
    }

    // Makes the project "Demo" in the folder "Games" and opens it.
    bool OpenNewProject() {
        MakeFolder("Games");
        PProjectModel& project = m_app->GetProject();
        const SString path = project.NewProject(Path("Games\\").c_str(), "Demo");
        return project.OpenProject(path.GetText(), false);
    }

    // A left click in the middle of the control, as a person clicks it, and what it
    // sets off dispatched.
    void ClickControl(const SGuiBase* control) {
        ASSERT_NE(control, nullptr);
        ClickAt(Middle(control));
    }
    // A question the test left waiting is told with its text, and answered.
    void EndWaitingQuestion() {
        if (!m_app->IsMessageShown()) return;
        ADD_FAILURE() << "a question waited unanswered: " << TextOf(PQuestion::kTextId).GetText();
        platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(VK_RETURN), 0);
    }
    SGuiBase* Control(uint32_t id) const {
        SGuiBase* found = nullptr;
        m_app->controlsById.Find(ID(id), found);
        return found;
    }
    SString TextOf(uint32_t id) const {
        SString text;
        if (SGuiBase* control = Control(id)) control->GetText(text);
        return text;
    }
    int StackIndex(int cellId) const {
        const SGuiCell* cell = m_app->FindCell(cellId);
        return cell ? cell->currentPage : -1;
    }
    // Presses of the left button at a point of a window's content; two make a
    // double-click. Dispatching them is the caller's.
    void PushClicks(const SGui& window, VEC2 at, int clicks = 1) {
        const int x = window.contentOrigin.x + at.x;
        const int y = window.contentOrigin.y + at.y;
        PushMotion(window.handle, x, y);
        for (int i = 0; i < clicks; i++) {
            const uint32_t time = m_pressClock + uint32_t(i) * kDoubleClickGap;
            PushButton(window.handle, SDL_BUTTON_LEFT, true, x, y, time);
            PushButton(window.handle, SDL_BUTTON_LEFT, false, x, y, time + 1);
        }
        m_pressClock += kPressGap;
    }
    // Presses of the left button at a point of the main window's content, and
    // what they set off dispatched. The window must be shown.
    void ClickAt(VEC2 at, int clicks = 1) {
        PushClicks(*m_app, at, clicks);
        DispatchWaiting();
    }
    // The middle of a control in its window's content.
    static VEC2 Middle(const SGuiBase* control) {
        const REC2& rect = control->cell->rect;
        return {rect.x + rect.w / 2, rect.y + rect.h / 2};
    }
    // The middle of the value of the grid's row of the key, as its window paints
    // it now, in the window's content; the grid's origin without one.
    static VEC2 ValuePoint(SGuiList* grid, const char* key) {
        grid->GetWindow()->Redraw(/*force=*/true);
        const SGuiListHit* found = nullptr;
        for (const auto& hit : grid->hitParts)
            if (hit->cell && hit->cell->key.Equals(key) &&
                hit->cell != hit->row->GetSub(SGuiList::kRoot))
                found = hit.get();
        EXPECT_NE(found, nullptr) << "no painted row " << key;
        const REC2 area = found ? found->cellArea : REC2{};
        return {grid->cell->rect.x + area.x + area.w / 2, grid->cell->rect.y + area.y + area.h / 2};
    }
    // The row of the list that shows the text, as its window paints it now,
    // clicked; two clicks make a double-click.
    void ClickRow(SGuiList* list, const char* text, int clicks = 1) {
        ClickPaintedRow(
            list, [text](const SGuiListSub& cell) { return cell.text.Equals(text); }, text, clicks);
    }
    // The same for the row whose cell holds the key.
    void ClickRowOfKey(SGuiList* list, const char* key, int clicks = 1) {
        ClickPaintedRow(
            list, [key](const SGuiListSub& cell) { return cell.key.Equals(key); }, key, clicks);
    }
    void ClickPaintedRow(SGuiList* list, const std::function<bool(const SGuiListSub&)>& shows,
                         const char* what, int clicks) {
        ASSERT_NE(list, nullptr);
        SGui* window = list->GetWindow();
        ASSERT_NE(window, nullptr);
        window->Redraw(/*force=*/true);
        const SGuiListHit* found = nullptr;
        for (const auto& hit : list->hitParts)
            if (!found && hit->row && hit->cell && shows(*hit->cell)) found = hit.get();
        ASSERT_NE(found, nullptr) << "no painted row " << what;
        const REC2& area = found->cellArea;
        PushClicks(
            *window,
            {list->cell->rect.x + area.x + area.w / 2, list->cell->rect.y + area.y + area.h / 2},
            clicks);
        DispatchWaiting();
    }
    // The point of the list's cell over the icon part, as last painted.
    VEC2 PartPoint(const SGuiList* list, int part) {
        m_app->Paint();
        for (int y = 0; y < list->cell->rect.h; y++)
            for (int x = 0; x < list->cell->rect.w; x++) {
                SGuiListHitResult hit;
                list->HitTest(&hit, x, y);
                if (hit.area == SGuiListHitResult::kAreaPart && hit.part == part) return {x, y};
            }
        ADD_FAILURE() << "no part " << part;
        return {};
    }
    // The page's tab clicked, then the asset's row of the page's navigator
    // double-clicked (none for a page without assets), as a person opens it.
    void OpenByClicks(int pageKind, const char* asset) {
        ClickControl(Control(PApp::kTabIds[pageKind]));
        ASSERT_EQ(m_app->currentPage, pageKind);
        if (!asset) return;
        auto* page = dynamic_cast<PPageAsset*>(m_app->GetPageOfKind(pageKind));
        ASSERT_NE(page, nullptr);
        ClickRow(page->list, asset, /*clicks=*/2);
        EXPECT_STREQ(page->openName.GetText(), asset);
    }
    // Pushes a click of the left button on the open menu's entry of the command,
    // where its popup shows it; dispatching it is the caller's.
    void PushEntryClick(const SGuiMenu* menu, int command) {
        ASSERT_TRUE(menu->IsOpen());
        HWND popup = menu->GetPopupWindow()->handle;
        const int index = menu->GetItemIndex(command);
        ASSERT_GE(index, 0) << "no entry " << command;
        const int y = 1 + index * kMenuPitch + kMenuPitch / 2;
        PushMotion(popup, kMenuRowX, y);
        PushButton(popup, SDL_BUTTON_LEFT, true, kMenuRowX, y, m_pressClock);
        PushButton(popup, SDL_BUTTON_LEFT, false, kMenuRowX, y, m_pressClock + 1);
        m_pressClock += kPressGap;
    }
    // The menu bar's title of the command clicked, then the command's row, as a
    // person chooses a menu item, and the keys pressed after, which answer what the
    // command asks. The window must be shown.
    void ChooseMenu(uint32_t command, std::initializer_list<SDL_Keycode> answers = {}) {
        auto* bar = dynamic_cast<SGuiMenu*>(Control(PApp::kMenuBarId));
        SGuiMenu* menu = m_app->GetSubmenuOf(command);
        ASSERT_TRUE(bar && menu);
        int title = -1;
        for (int i = 0; i < bar->barSubmenus.GetCount(); i++)
            if (bar->barSubmenus[i] == menu) title = i;
        ASSERT_GE(title, 0);
        m_app->Redraw(/*force=*/true);
        const REC2& rect = bar->barRects[title];
        ClickAt({bar->cell->rect.x + rect.x + rect.w / 2, bar->cell->rect.y + rect.y + rect.h / 2});
        PushEntryClick(menu, int(command));
        for (SDL_Keycode key : answers) {
            PushKey(key, true);
            PushKey(key, false);
        }
        DispatchWaiting();
    }

    // A copy of a project of the test data in the tree; its internal path.
    std::string CopyProject(const std::string& name, const std::string& folder) {
        MakeFolder(folder);
        MakeFile(folder + "/" + name, ReadData(TestDataPath("project/" + name)));
        return Path(folder + "\\" + name);
    }
    static std::string ReadData(const std::string& osPath) {
        std::ifstream file(osPath, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::unique_ptr<SFramework> m_framework;
    std::unique_ptr<TestApp> m_app;
    PStartup m_startup;
    uint32_t m_pressClock = SDL_GetTicks() + kPressGap;
};
