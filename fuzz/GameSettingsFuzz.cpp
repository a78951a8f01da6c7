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
#include "FuzzFramework.h"
#include "FuzzProjectFile.h"
#include "common/QuietShell.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "editors/project/PPageProject.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "project/GameSettings.h"

namespace {

constexpr int kMainLayout = 200;
constexpr int kPageStackCell = 1;

// The main window with the project page in its page stack.
class SettingsWindow : public SGui {
public:
    PPageProject* page = nullptr;
    SGuiPage* GetPage(SGuiCell* pagesCell, int pageIndex) override {
        return pagesCell && pagesCell->id == kPageStackCell && pageIndex == 0 ? page : nullptr;
    }
};

class SettingsShell : public QuietShell {
public:
    PProjectModel& GetProject() override { return project; }
    SGui& GetMainWindow() override { return main; }

    PProjectHost host;
    PProjectModel project{host};
    SettingsWindow main;
};

struct GAMESETTINGSFUZZ {
    GAMESETTINGSFUZZ() {
        StartFuzzFramework();
        main.page = &page;
        SMem text("BINARY", kMainLayout);
        SJsonObj layout;
        if (!layout.Read(&text, -1) || !shell.main.CreateFromJson(&layout, nullptr, 0, false))
            std::abort();
    }
    SettingsShell shell;
    SettingsWindow& main = shell.main;
    PPageProject page{shell.project.GetVocabulary()};
    FuzzProjectFile file{"GameSettings"};
};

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
    static GAMESETTINGSFUZZ* fuzz = new GAMESETTINGSFUZZ;
    if (size > 1 << 14) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string document = input.substr(0, split);
    const SString tail(split == std::string::npos ? "" : input.substr(split + 1).c_str());
    PProjectModel& project = fuzz->shell.project;
    PPageProject& page = fuzz->page;
    if (!fuzz->file.Open(project, reinterpret_cast<const uint8_t*>(document.data()),
                         document.size()))
        return 0;
    page.OnProjectOpen();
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
    SJsonObj again;
    FuzzCheck(again.Parse(project.GetProjectDocument().ToString(0).GetText(), nullptr),
              "the document reads again");
    page.OnProjectClose();
    project.CloseProject();
    return 0;
}
