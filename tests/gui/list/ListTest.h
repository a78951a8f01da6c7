#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "gui/GuiTest.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "gui/list/SGuiListSubInfo.h"
#include "platform/WindowPosition.h"

// The number a list notification carries in an XPARAM member.
inline uint64_t Member(const EVENT& event, int index) {
    return uint64_t(reinterpret_cast<uintptr_t>(event.x.item[index]));
}

// The notifications of a code the window got, in order.
inline std::vector<EVENT> NotificationsOf(const void* window, uint32_t code) {
    std::vector<EVENT> found;
    for (const EVENT& event : Events())
        if (event.receiver == window && event.code == code) found.push_back(event);
    return found;
}

// A window that records the notifications of its list with their second
// argument, and answers codes as told.
class ListGui : public RecordingGui {
public:
    struct NOTIFICATION {
        uint32_t code;
        WPARAM wParam;
        LPARAM lParam;
    };

    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override {
        notifications.push_back({code, wParam, lParam});
        RecordingGui::OnNotify(sender, code, wParam, lParam, x);
        if (react) react(code);
        const auto answer = answers.find(code);
        return answer == answers.end() ? 0 : answer->second;
    }

    std::vector<NOTIFICATION> notifications;
    std::map<uint32_t, int64_t> answers;
    // Runs on each notification before the answer, as an owner acting on it.
    std::function<void(uint32_t code)> react;
};

// A shown window at the screen's origin whose content is one list, created with
// the style; its notifications reach the window, which records them.
class ListTest : public GuiTest {
protected:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 210; // ten rows of 21 pixels

    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(m_window.Create(0, nullptr, 0, false));
        m_window.SetClientSize(kWidth, kHeight);
        platform::MoveWindow(m_window.handle, 0, 0, kWidth, kHeight);
        m_window.Show(true);
        MakeList(0);
    }
    void TearDown() override {
        Destroy(m_window);
        GuiTest::TearDown();
    }
    // Replaces the list by a new one of that style.
    void MakeList(uint64_t style) {
        m_window.ClearLayout(/*resetFocus=*/true);
        SGuiCell* cell = m_window.rootCell.AddCell(SGuiCell::kColumns, -1, 0, -1);
        auto made = std::make_unique<SGuiList>();
        m_list = made.get();
        ASSERT_TRUE(m_list->Create(style));
        ASSERT_TRUE(cell->SetControl(std::move(made)));
        ASSERT_TRUE(m_window.LayoutCells(nullptr, /*recompute=*/true));
        DispatchWaiting();
        Events().clear();
        m_window.notifications.clear();
    }
    // A row with the text in the first column.
    ID Add(const char* text, ID parent = SGuiList::kRoot) {
        return m_list->AddTextItem(text, parent, SGuiList::kLast, SGuiList::kRoot);
    }
    SString Text(ID row) const { return m_list->GetSubText(row, SGuiList::kRoot); }
    // The first-column texts of the children, in order.
    std::vector<std::string> ChildTexts(ID parent) const {
        std::vector<std::string> texts;
        SArray<ID> children;
        m_list->GetChildren(&children, parent, /*recursive=*/false);
        for (int i = 0; i < children.GetCount(); i++)
            texts.push_back(Text(children[i]).GetText());
        return texts;
    }
    std::vector<EVENT> Notifications(uint32_t code) const {
        return NotificationsOf(&m_window, code);
    }

    ListGui m_window;
    SGuiList* m_list = nullptr;
};

// The IDs of an array, for comparisons.
inline std::vector<uint32_t> Ids(const SArray<ID>& ids) {
    std::vector<uint32_t> values;
    for (int i = 0; i < ids.GetCount(); i++)
        values.push_back(ids[i].value);
    return values;
}
