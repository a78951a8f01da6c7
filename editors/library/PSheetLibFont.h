#pragma once
#include <cstdint>

#include "core/text/SString.h"
#include "gui/controls/Forward.h"
#include "library/Forward.h"
#include "shell/PSheet.h"

// The font library sheet (5): one large preview per interface package of the
// library that carries a font; OK makes its FONT.zip the project's user font.
class PSheetLibFont : public PSheet {
public:
    static constexpr int kSheetIndex = 5;
    static constexpr uint32_t kItemId = 594;
    static constexpr const char* kTitle = "LIBRARY \x95 FONT";
    static constexpr const char* kEraseQuestion = "Are you sure to erase the current user font?";

    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    SString GetTitle() override;
    void OnShow(WPARAM, LPARAM, XPARAM*) override;
    bool OnOk(uint32_t) override;

    // Lists the fonts of the library once per loaded index; answers the items added.
    int ListFonts();

private:
    void EnableOk(bool on);

    SGuiBase* m_ok = nullptr;
    SGuiThumbnail* m_items = nullptr;
    // The index the items were listed from; another one lists again.
    const LIBRARY_INDEX* m_listed = nullptr;
};
