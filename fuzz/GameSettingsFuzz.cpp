// Opens a project document of the input (the bytes up to the first zero), whose
// game settings may be of any shape, on the project page of an offscreen main
// window, and commits the input's tail into every row of the settings column,
// language rows included, then a language row of the tail's own identifier.
// Every row of the table must be shown, a refill must show the same rows, and
// the document must read again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzProjectPage.h"
#include "core/formats/SJsonObj.h"
#include "editors/project/PPageProject.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "project/GameSettings.h"

namespace {

// The keys of the column's rows, in order, each after a blank.
std::string RowKeys(const SGuiList& grid) {
    std::string keys;
    const SArray<ID> rows = grid.GetAllItems();
    for (int i = 0; i < rows.GetCount(); i++)
        if (const SGuiListSub* cell = grid.GetValueCell(rows[i]))
            keys += std::string(" ") + cell->key.GetText();
    return keys;
}

bool ShowsEveryRow(const std::string& keys) {
    const std::string padded = keys + " ";
    for (const GAMEKEY& key : kGameKeys)
        if (padded.find(std::string(" ") + key.key + " ") == std::string::npos) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto* fuzz = new FuzzProjectPage<>("GameSettings");
    SString tail;
    if (!fuzz->OpenInput(data, size, tail)) return 0;
    PProjectModel& project = fuzz->shell.answering;
    PPageProject& page = fuzz->page;
    FuzzCheck(page.settingSheet != nullptr, "the column is bound");
    SGuiList& grid = *page.settingSheet;
    const std::string keys = RowKeys(grid);
    FuzzCheck(ShowsEveryRow(keys), "every row of the table is shown");

    const SArray<ID> rows = grid.GetAllItems();
    for (int i = 0; i < rows.GetCount(); i++) {
        SGuiListSub* cell = grid.GetValueCell(rows[i]);
        if (!cell || cell->key.IsEmpty()) continue;
        cell->text = tail;
        FuzzCheck(page.OnNotify(&grid, SGuiList::kNotifyValueChanged, WPARAM(cell), 0, nullptr) ==
                      0,
                  "every edit is accepted");
    }
    ApplyGameSetting(project, (SString(kGameLanguagePrefix) + tail).GetText(), tail);
    page.ShowGameSettings();
    FuzzCheck(RowKeys(grid) == keys, "a refill shows the same rows");
    fuzz->CheckDocumentReads();
    fuzz->Close();
    return 0;
}
