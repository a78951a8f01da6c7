#include "editors/library/PSheetLibFont.h"

#include <cinttypes>
#include <cstdlib>

#include "core/io/SMem.h"
#include "editors/project/PPageProject.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiList.h"
#include "library/LIBRARY.h"
#include "library/LIBRARY_INDEX.h"
#include "project/FontSettings.h"
#include "project/PProjectModel.h"
#include "shell/PShell.h"

namespace {

constexpr const char* kFontFile = "FONT.zip";
constexpr const char* kNotReplaced = "The user font was not replaced: ";
constexpr int kDecimal = 10;

} // namespace

void PSheetLibFont::Init() {
    SGuiBase* control = nullptr;
    if (window && window->controlsById.Find(ID{PShell::kSheetOkId}, control)) m_ok = control;
    control = nullptr;
    if (window && window->controlsById.Find(ID{kItemId}, control))
        m_items = dynamic_cast<SGuiThumbnail*>(control);
}

SString PSheetLibFont::GetTitle() {
    return kTitle;
}

void PSheetLibFont::EnableOk(bool on) {
    if (m_ok) m_ok->Enable(on);
}

void PSheetLibFont::OnShow(WPARAM, LPARAM, XPARAM*) {
    ShowOkCancel();
    EnableOk(false);
    ListFonts();
}

int PSheetLibFont::ListFonts() {
    if (!m_items || !HasApp()) return 0;
    // While the start-up loader runs there is no index: a later showing lists.
    const LIBRARY_INDEX* index = GetApp().GetLibraryIndex();
    if (!index || (index == m_listed && !m_items->items.empty())) return 0;
    m_items->RemoveItem(SGuiList::kAll);
    m_listed = index;
    int added = 0;
    for (const std::unique_ptr<LIBRARY>& record : index->libraryInterfaces) {
        if (record->manifestFont == -1) continue;
        SImage preview;
        if (!record->LoadEntryImage(&preview,
                                    record->thumbnailFiles.GetItemAt(record->manifestFont)))
            continue;
        const ID item =
            m_items->AddItem(&preview, record->name.GetText(), SGuiList::kLast, /*fill=*/false);
        SString serial;
        serial.Format("%" PRIu64, record->serial);
        m_items->SetItemData(item, serial.GetText());
        added++;
    }
    m_items->UpdateLayout();
    return added;
}

int64_t PSheetLibFont::OnNotify(SGuiBase* sender, uint32_t code, WPARAM, LPARAM, XPARAM*) {
    if (!sender || sender != m_items) return 0;
    if (code == SGuiThumbnail::kNotifySelected)
        EnableOk(m_items->selectedId != SGuiList::kNone);
    else if (code == SGuiThumbnail::kNotifyDoubleClick && HasApp())
        GetApp().OkSheet(/*fromKeyboard=*/false);
    return 0;
}

bool PSheetLibFont::OnOk(uint32_t) {
    if (!m_items || !HasApp()) return false;
    const SGuiThumbnail::_SItem* item = m_items->FindItem(m_items->selectedId);
    const uint64_t serial =
        item ? std::strtoull(item->dataText.GetText(), nullptr, kDecimal) : uint64_t(0);
    const LIBRARY_INDEX* index = GetApp().GetLibraryIndex();
    const LIBRARY* record = serial && index ? index->FindBySerial(serial) : nullptr;
    if (!record) return false;
    PShell& app = GetApp();
    if (!app.AskYesNo(kEraseQuestion)) return false;
    SMem package;
    if (!record->ReadFile(&package, kFontFile)) {
        app.ShowMessage((kNotReplaced + SString("the FONT.zip of the package ") + record->name +
                         " cannot be read; it may be damaged: take the package again")
                            .GetText());
        return false;
    }
    const SString path = app.GetProject().GetProjectTextFolder() + kFontFile;
    SString failure;
    if (!ReplaceFontPackage(path.GetText(), package, &failure)) {
        app.ShowMessage((kNotReplaced + failure).GetText());
        return false;
    }
    if (PPageProject* page = app.GetPageProject()) page->RefreshFontTab();
    return true;
}
