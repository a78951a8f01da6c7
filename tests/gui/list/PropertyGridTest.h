#pragma once
#include <SDL.h>

#include <string>

#include "common/PushEvents.h"
#include "gui/list/ListTest.h"
#include "gui/list/SGuiListHit.h"
#include "gui/list/SGuiListPropertyGui.h"

// A property grid whose value column is the right half, with the ways a test
// reaches its value cells, their editors and the notifications they sent. The
// base is a list fixture.
template <class Base> class PropertyGridTestOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        this->m_list->AddCol("Value", -1, 0, SGuiList::kLast);
    }
    void Painted() {
        this->m_window.Redraw(true);
        DispatchWaiting();
    }
    SGuiListSub& Value(ID row) const { return *this->m_list->GetValueCell(row); }
    std::string ValueText(ID row) const { return Value(row).text.GetText(); }
    SGuiListPropertyGui* Popup(ID row) const {
        return dynamic_cast<SGuiListPropertyGui*>(Value(row).editor.get());
    }
    // The popup's edit control as the kind it should be, or null.
    template <class Control> Control* Editor(ID row) const {
        SGuiListPropertyGui* popup = Popup(row);
        return popup ? dynamic_cast<Control*>(popup->GetEditControl()) : nullptr;
    }
    // Opens the row's editor after a paint.
    void Open(ID row) {
        Painted();
        Value(row).OpenEditor();
        DispatchWaiting();
    }
    static void Key(SDL_Keycode key) {
        PushKey(key, true);
        PushKey(key, false);
        DispatchWaiting();
    }
    size_t Told(uint32_t code) const {
        size_t count = 0;
        for (const auto& each : this->m_window.notifications)
            count += each.code == code;
        return count;
    }
    REC2 PaintedCell(ID row) const {
        const SGuiListSub* cell = this->m_list->GetValueCell(row);
        for (const auto& hit : this->m_list->hitParts)
            if (hit->cell == cell) return hit->cellArea;
        return {};
    }
};
