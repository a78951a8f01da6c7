#include "core/formats/SJsonObj.h"
#include "core/geometry/Color.h"
#include "editors/project/PPageProject.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "gui/text/SGuiText.h"
#include "project/LANGUAGE.h"
#include "project/LanguageTexts.h"
#include "project/PProjectModel.h"
#include "project/VOCABULARY.h"
#include "shell/PShell.h"

namespace {

// A palette row's value: six hexadecimal digits, red first.
constexpr int kColorDigits = 6;

} // namespace

// Palette.

void PPageProject::FillPalette() {
    if (!palette) return;
    palette->Clear(/*notify=*/false);
    if (IsOpen()) {
        const PProjectModel& project = GetApp().GetProject();
        const SStringArray& names = m_vocabulary.colorNames;
        palette->AddPropertyTitle(kPaletteTitle);
        for (int i = 0; i < names.GetCount(); i++) {
            const char* name = names.GetAt(i).GetText();
            const int color = project.GetNamedColor(i);
            const int defaultColor =
                i < m_vocabulary.colorValues.GetCount() ? m_vocabulary.colorValues[i] : 0;
            palette->AddPropertyColor(name, name, uint32_t(color), uint32_t(defaultColor),
                                      SGuiList::kNone);
        }
    }
    palette->UpdateLayout();
}

void PPageProject::ApplyPaletteColor(const SGuiListSub* cell) {
    if (!cell || !IsOpen()) return;
    const int index = m_vocabulary.colorNames.Find(cell->key.GetText());
    const bool digits = cell->text.GetLength() == kColorDigits;
    GetApp().GetProject().SetPaletteColor(index,
                                          digits ? int(HexRGBToColor(cell->text.GetText())) : 0);
}

// Credits.

void PPageProject::FillCreditsLanguages() {
    m_creditsSlots.clear();
    if (!creditsLanguage) return;
    creditsLanguage->Clear();
    if (IsOpen()) {
        const PProjectModel& project = GetApp().GetProject();
        for (int slot = 0; slot < LanguageCount; slot++) {
            const LANGUAGE* language = project.GetLanguage(slot);
            if (!language) continue;
            creditsLanguage->AddItem(language->displayName.GetText(), -1);
            m_creditsSlots.push_back(slot);
        }
    }
    creditsLanguage->SetSelection(0);
}

// The slot of the combo's entry; -1 for none.
static int GetChosenSlot(const SGuiCombo* combo, const std::vector<int>& slots) {
    const int entry = combo ? combo->GetSelection() : -1;
    return entry >= 0 && entry < int(slots.size()) ? slots[size_t(entry)] : -1;
}

void PPageProject::ShowCredits() {
    if (!IsOpen()) return;
    PProjectModel& project = GetApp().GetProject();
    ReadLanguageTexts(project, creditsTexts, project.GetCreditsJson(), nullptr);
    if (creditsText)
        creditsText->SetText(
            GetLanguageSlot(creditsTexts, GetChosenSlot(creditsLanguage, m_creditsSlots))
                .GetText());
}

void PPageProject::StoreCredits() {
    if (!IsOpen()) return;
    const int slot = GetChosenSlot(creditsLanguage, m_creditsSlots);
    if (slot >= 0 && creditsText) creditsText->GetText(creditsTexts[size_t(slot)]);
    PProjectModel& project = GetApp().GetProject();
    WriteLanguageTexts(project, creditsTexts, project.GetCreditsJson(), nullptr);
}
