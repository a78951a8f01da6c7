#include "core/containers/SArray.h"
#include "core/desktop/FontFamilies.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "editors/project/PPageProject.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiTab.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/text/SGuiText.h"
#include "project/GameFont.h"
#include "project/PProjectModel.h"
#include "project/VOCABULARY.h"
#include "shell/PShell.h"

namespace {

constexpr const char* kAlphabetNames[] = {"Latin", "Cyrillic", "Vietnamese"};
static_assert(std::size(kAlphabetNames) == PPageProject::kAlphabetCount);
constexpr const char* kUserFontFile = "FONT.zip";
constexpr const char* kFontPagesFailed =
    "The user font could not be made from the alphabets' settings; check each included "
    "alphabet's face, size and stroke.";
constexpr const char* kFontWriteFailed =
    "The user font could not be written to TEXT/FONT.zip; check that the project folder can be "
    "written and the disk has room. The old font is unchanged.";
// Game font pages are shown at this size.
constexpr int kShownPageSide = 512;

} // namespace

void PPageProject::FillFontControls() {
    if (auto* list = dynamic_cast<SGuiList*>(FindControl(kFontListId));
        list && !list->GetItem(SGuiList::kFirst)) {
        list->AddTextItems(&m_vocabulary.gameFontNames, SGuiList::kRoot, SGuiList::kLast,
                           SGuiList::kRoot);
        list->SelectItem(SGuiList::kFirst, /*show=*/true, /*user=*/false, /*notify=*/true);
    }
    if (auto* faces = dynamic_cast<SGuiList*>(FindControl(kFontFaceId));
        faces && !faces->GetItem(SGuiList::kFirst)) {
        SStringArray families;
        GetFontFamilies(families);
        faces->AddTextItems(&families, SGuiList::kRoot, SGuiList::kLast, SGuiList::kRoot);
    }
    if (fontAlphabet && fontAlphabet->GetList() &&
        !fontAlphabet->GetList()->GetItem(SGuiList::kFirst)) {
        for (const char* name : kAlphabetNames)
            fontAlphabet->AddItem(name, -1);
        fontAlphabet->SetSelection(0);
    }
}

FONT_SETTINGS PPageProject::GetFontSettings() const {
    FONT_SETTINGS settings;
    settings.space = fontSpace;
    settings.spacing = fontSpacing;
    settings.lineSpacing = fontLineSpacing;
    settings.alphabets = alphabetFonts;
    return settings;
}

void PPageProject::ReadFontSettings() {
    SJsonObj* font = projectJson ? projectJson->GetObj("font") : nullptr;
    if (font) font->GetArray("alphabets");
    const FONT_SETTINGS settings = ::ReadFontSettings(font);
    fontSpace = settings.space;
    fontSpacing = settings.spacing;
    fontLineSpacing = settings.lineSpacing;
    alphabetFonts = settings.alphabets;
}

void PPageProject::SaveFontSettings() {
    if (!projectJson) return;
    ::SaveFontSettings(*projectJson->GetObj("font"), GetFontSettings());
    MarkModified();
}

void PPageProject::RefreshFontTab() {
    ReadFontSettings();
    SelectFaceRow(alphabetFonts[0].face);
    const std::pair<uint32_t, int> numbers[] = {{kFontSpaceId, fontSpace},
                                                {kFontSpacingId, fontSpacing},
                                                {kFontLineSpacingId, fontLineSpacing}};
    for (const auto& [id, value] : numbers)
        if (SGuiBase* edit = FindControl(id)) edit->SetText(SString(value).GetText());
    // The controls show Latin: so does the combo.
    if (fontAlphabet) fontAlphabet->SetSelection(0);
    ShowAlphabet(0);
    for (int alphabet = 0; alphabet < kAlphabetCount; alphabet++)
        RenderAlphabet(alphabet, /*rebuildPages=*/false);
    BuildFontPages(nullptr, 0);
    ShowGameFontPages();
}

void PPageProject::SelectFaceRow(const SString& face) {
    auto* faces = dynamic_cast<SGuiList*>(FindControl(kFontFaceId));
    if (!faces) return;
    const ID row = faces->FindItemByText(face.GetText(), SGuiList::kRoot, SGuiList::kRoot,
                                         /*recursive=*/false, /*matchCase=*/false);
    if (row == SGuiList::kNone) return;
    faces->SelectItem(row, /*show=*/true, /*user=*/false, /*notify=*/false);
    faces->ScrollToItem(row);
}

void PPageProject::ShowAlphabet(int alphabet) {
    if (alphabet < 0 || alphabet >= kAlphabetCount) return;
    const ALPHABET& font = alphabetFonts[size_t(alphabet)];
    SelectFaceRow(font.face);
    const std::pair<uint32_t, bool> switches[] = {
        {kFontActiveId, font.included}, {kFontBoldId, font.bold}, {kFontCapsId, font.allCaps}};
    for (const auto& [id, on] : switches)
        if (auto* button = dynamic_cast<SGuiButton*>(FindControl(id)))
            button->SetChecked(on, /*notify=*/false);
    const std::pair<uint32_t, int> numbers[] = {
        {kFontSizeId, font.size}, {kFontStrokeId, font.stroke}, {kFontOffsetId, font.offset}};
    for (const auto& [id, value] : numbers)
        if (SGuiBase* edit = FindControl(id)) edit->SetText(SString(value).GetText());
    // Latin is always in the font.
    if (SGuiBase* included = FindControl(kFontActiveId)) included->Enable(alphabet != 0);
    if (window) window->Invalidate();
}

bool PPageProject::RenderAlphabet(int alphabet, bool rebuildPages) {
    if (alphabet < 0 || alphabet >= kAlphabetCount) return false;
    if (!RenderAlphabetStrip(alphabetStrips[size_t(alphabet)], alphabetFonts[size_t(alphabet)],
                             alphabet)) {
        ClearFontPages();
        return false;
    }
    return rebuildPages ? BuildFontPages(nullptr, -1) : true;
}

void PPageProject::ClearFontPages() {
    fontPages.clear();
    if (auto* textures = dynamic_cast<SGuiThumbnail*>(FindControl(kFontTextureId))) {
        textures->Clear();
        textures->UpdateLayout();
    }
    if (SGuiBase* preview = FindControl(kFontPreviewId)) preview->SetImage(nullptr);
    if (window) window->Invalidate();
}

bool PPageProject::BuildFontPages(const char* path, int position) {
    const std::array<const SImage*, kAlphabetCount> strips = {
        &alphabetStrips[0], &alphabetStrips[1], &alphabetStrips[2]};
    SJsonObj description;
    if (!MakeFontPages(GetFontSettings(), strips, description, fontPages, path != nullptr)) {
        ClearFontPages();
        return false;
    }
    auto* textures = dynamic_cast<SGuiThumbnail*>(FindControl(kFontTextureId));
    if (textures) {
        if (position == -1)
            position = textures->selectedId == SGuiList::kNone
                           ? -1
                           : textures->GetItemIndex(textures->selectedId);
        textures->Clear();
        for (const std::unique_ptr<SImage>& page : fontPages)
            textures->AddItem(page.get(), "", SGuiList::kLast, /*fill=*/false);
        textures->UpdateLayout();
        const bool shown = position >= 0 && position < int(textures->items.size());
        if (shown)
            textures->SelectItem(textures->items[size_t(position)]->id, /*byUser=*/false,
                                 /*notify=*/true);
        else
            ShowFontTexture();
    }
    return !path || SaveFontPackage(path, description, fontPages);
}

void PPageProject::ShowGameFontPages() {
    if (!IsOpen()) return;
    ClearFontPages();
    auto* list = dynamic_cast<SGuiList*>(FindControl(kFontListId));
    auto* textures = dynamic_cast<SGuiThumbnail*>(FindControl(kFontTextureId));
    if (!list || !textures) return;
    const SString name = list->GetSubText(list->currentRow, SGuiList::kRoot);
    SArray<SMem*> files;
    bool whole = LoadGameFont(GetApp().GetProject().GetProjectFolder(), name.GetText(), files);
    for (int i = 1; i < files.GetCount(); i++) {
        auto page = std::make_unique<SImage>();
        whole = whole && page->Load(files[i], files[i]->GetSize()) &&
                page->Resize(kShownPageSide, kShownPageSide, nullptr, SImage::kFilterBilinear);
        if (whole) {
            textures->AddItem(page.get(), "", SGuiList::kLast, /*fill=*/false);
            fontPages.push_back(std::move(page));
        }
    }
    for (int i = 0; i < files.GetCount(); i++)
        delete files[i];
    if (!whole || fontPages.empty()) {
        ClearFontPages();
        return;
    }
    textures->UpdateLayout();
    textures->SelectItem(textures->items.front()->id, /*byUser=*/false, /*notify=*/true);
}

void PPageProject::ShowFontTexture() {
    auto* textures = dynamic_cast<SGuiThumbnail*>(FindControl(kFontTextureId));
    SGuiBase* preview = FindControl(kFontPreviewId);
    if (!textures || !preview) return;
    const int position =
        textures->selectedId == SGuiList::kNone ? -1 : textures->GetItemIndex(textures->selectedId);
    if (position >= 0 && position < int(fontPages.size()))
        preview->SetImageCopy(fontPages[size_t(position)].get());
    else
        preview->SetImage(nullptr);
    preview->Invalidate();
}

void PPageProject::GenerateUserFont() {
    if (!IsOpen()) return;
    const SString folder = GetApp().GetProject().GetProjectTextFolder();
    // A project that travelled without its empty folders lacks this one.
    disk.CreateFolder(folder.GetText());
    if (!BuildFontPages((folder + kUserFontFile).GetText(), -1)) {
        // The Editor stays, so that the author can change what failed.
        GetApp().ShowMessage(fontPages.empty() ? kFontPagesFailed : kFontWriteFailed);
        return;
    }
    if (fontTab) fontTab->SelectTab(SGuiList::kFirst, /*byUser=*/true);
}
