/*
 * Works on scenes straight in the project's JSON. The scene named in the source combo is looked
 * up, its entry arrays become rows with check boxes, and every row carries the position of its
 * entry in the array. A button press turns the checked rows back into positions and hands them to
 * the functions that change the JSON. Those positions hold only while the arrays stay as they were
 * when listed, so a successful deletion or copy ends by filling the lists again.
 */
#include "editors/scene/PSheetSceneManager.h"

#include <memory>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "editors/scene/PPageScene.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "project/AssetNames.h"
#include "project/PProjectModel.h"
#include "shell/PShell.h"

namespace {

constexpr const char* kAskSure = "Are your sure?";
constexpr const char* kNoSources = "No selected sources";
constexpr const char* kNoTargets = "No selected targets";
constexpr const char* kCancelled = "Operation cancelled";
constexpr const char* kDone = "Alright!";
constexpr int kFirstPart = 0;

void Empty(SGuiList* list) {
    if (list) list->RemoveItem(SGuiList::kAll, /*notify=*/false, nullptr);
}

} // namespace

void PSheetSceneManager::Init() {
    // Gives null when there is no window or no control of that id, and the casts below make a
    // control of another type null too. The methods further down test the pointers for this
    // reason.
    const auto find = [this](uint32_t id) {
        SGuiBase* control = nullptr;
        if (window) window->controlsById.Find(ID{id}, control);
        return control;
    };
    source = dynamic_cast<SGuiCombo*>(find(kSourceId));
    for (int category = 0; category < kEntryCategoryCount; category++)
        lists[size_t(category)] = dynamic_cast<SGuiList*>(find(kListIds[category]));
    targets = dynamic_cast<SGuiList*>(find(kTargetsId));
    StyleLists();
}

void PSheetSceneManager::StyleLists() {
    for (SGuiList* list : lists)
        if (list)
            if (SGuiListCol* column = list->GetCol(SGuiList::kRoot))
                column->flags |= SGuiListCol::kFlagCheckBoxes;
    if (targets)
        if (SGuiListCol* column = targets->GetCol(SGuiList::kRoot))
            column->flags |= SGuiListCol::kFlagCheckBoxes;
    // The list shows pictures by their index in thumbnails, so that array has to outlive the
    // list's use of it. AddCol adds a column on each call, so StyleLists is to run once, from
    // Init.
    if (SGuiList* stills = lists[kEntryStills]) {
        stills->imageList = &thumbnails;
        stills->imageSize = kThumbnailSlot;
        m_pictureColumn = stills->AddCol("", kThumbnailSlot, 0, SGuiList::kLast);
    }
}

void PSheetSceneManager::OnShow(WPARAM, LPARAM, XPARAM*) {
    ShowOkCancel();
    ShowCancel(false);
    SStringArray names;
    // The same names feed the source combo and the target list. The source scene can therefore be
    // checked as a target as well, and Run drops it.
    if (HasApp()) GetApp().GetProject().ListAssets(names, "S", /*unique=*/false);
    if (source) {
        source->Clear();
        source->AddItems(&names);
        // The scene being edited is the likeliest source.
        const PPageScene* scenes = HasApp() ? GetApp().GetPageScene() : nullptr;
        if (scenes && scenes->IsOpen()) source->SelectText(scenes->openName.GetText());
    }
    Empty(targets);
    if (targets) targets->AddTextItems(&names, SGuiList::kRoot, SGuiList::kLast, SGuiList::kRoot);
    // The document may have changed since the sheet last showed.
    FillSourceLists();
}

int64_t PSheetSceneManager::OnNotify(SGuiBase* sender, uint32_t code, WPARAM, LPARAM, XPARAM*) {
    if (!sender) return 0;
    if (sender == source && code == SGuiCombo::kNotifySelection)
        FillSourceLists();
    else if (code == SGuiButton::kNotifyClicked)
        OnButton(sender->id);
    return 0;
}

void PSheetSceneManager::OnButton(uint32_t id) {
    // The place of the button's id in kDeleteIds is the category: 453 stands at index 2, so
    // category is 2. It stays -1 for other buttons, of which only kCopyId goes on.
    int category = -1;
    for (int i = 0; i < kEntryCategoryCount; i++)
        if (kDeleteIds[i] == id) category = i;
    if ((category < 0 && id != kCopyId) || !HasApp()) return;
    PShell& app = GetApp();
    if (!app.AskYesNo(kAskSure)) return;
    // The operation reads the check marks and the combo's text after this call, so closing the
    // assets must leave the sheet's controls as they are.
    app.CloseAllAssets();
    const bool changed = category >= 0 ? DeleteEntries(category) : Run();
    if (changed) app.SetModified(true);
    // A copy without checked entries or targets shows two messages: the reason, from Run, then
    // kCancelled. A deletion ends without a message.
    if (id == kCopyId) app.ShowMessage(changed ? kDone : kCancelled);
}

// Answers null without an app, so a caller that got a scene can use GetApp() without asking
// HasApp() again. DeleteEntries, Run and FillCategory count on this.
SJsonObj* PSheetSceneManager::LoadSceneJson(const char* name) {
    if (!HasApp()) return nullptr;
    SString text;
    if (name)
        text = name;
    else if (source)
        source->GetText(text);
    return FindSceneAsset(GetApp().GetProject(), text.GetText());
}

void PSheetSceneManager::ReleaseThumbnails() {
    // A slot is null when its surface could not be made; it held its place in the array but has
    // nothing to release.
    for (int i = 0; i < thumbnails.GetCount(); i++)
        if (m_thumbnailGpu && thumbnails[i]) m_thumbnailGpu->ReleaseSurface(thumbnails[i]);
    thumbnails.RemoveAll();
}

void PSheetSceneManager::FillSourceLists() {
    // The rows go before the surfaces, so no row is left pointing at a picture that has been
    // released.
    for (SGuiList* list : lists)
        Empty(list);
    ReleaseThumbnails();
    SJsonObj* scene = LoadSceneJson(nullptr);
    if (!scene) return;
    for (int category = 0; category < kEntryCategoryCount; category++)
        FillCategory(scene, category);
}

void PSheetSceneManager::FillCategory(SJsonObj* scene, int category) {
    SJsonArray* entries = TakeEntryArray(scene, category);
    SGuiList* list = lists[size_t(category)];
    if (!list) return;
    // Only stills have pictures. An empty folder leaves their rows with text alone.
    const SString folder =
        category == kEntryStills
            ? GetApp().GetProject().GetAssetStillFolder(GetAssetUid(scene).GetText(), false)
            : SString();
    SGuiListCol* column = list->GetCol(SGuiList::kRoot);
    if (!column) return;
    // Laid out once at the end: a scene may have hundreds of entries.
    for (int i = 0; i < entries->GetCount(); i++) {
        const SJsonObj* entry = SJsonItem::AsObj(entries->GetItemAt(i));
        // This source is the row being built and hides the combo of the same name. Its intData
        // keeps the entry's position in the array, which GetCheckedIndices reads back later.
        SGuiListItem source(list);
        source.AddSub(column, GetEntryText(entry, category).GetText())->intData = i;
        const ID row = list->AddItem(source, SGuiList::kRoot, SGuiList::kLast, /*update=*/false);
        if (category == kEntryStills && !folder.IsEmpty())
            AddStillPicture(folder, entry ? entry->GetInt("id") : 0, row);
    }
    list->UpdateLayout();
}

// Leaves the row without a picture when the file does not load, does not decode or cannot be
// fitted. FillCategory has already made sure that the stills list exists.
void PSheetSceneManager::AddStillPicture(const SString& folder, int id, ID row) {
    SString file;
    file.Format("%d.png", id);
    SMem bytes;
    auto picture = std::make_unique<SImage>();
    // Folder and file name are joined as they are, so the folder must end in its separator. Id 12
    // gives the name "12.png".
    if (!bytes.LoadFile((folder + file).GetText()) ||
        !picture->LoadFromMemory(bytes.GetBuffer(), bytes.GetSize()) ||
        !picture->FitSize(kThumbnailSide))
        return;
    SGpu* gpu = lists[kEntryStills]->GetGpu();
    // The surface takes over the image. Without a drawing context the image is freed on return,
    // and a null still takes a slot so that the index below is valid.
    SSurface* surface = gpu ? gpu->CreateSurfaceOwning(std::move(picture)) : nullptr;
    if (gpu) m_thumbnailGpu = gpu;
    const int index = thumbnails.Add(surface);
    lists[kEntryStills]->SetSubPartImage(row, index, m_pictureColumn, kFirstPart);
}

std::vector<int> PSheetSceneManager::GetCheckedIndices(int category) const {
    std::vector<int> indices;
    SGuiList* list = lists[size_t(category)];
    if (!list) return indices;
    SArray<ID> rows;
    list->GetCheckedItems(&rows, SGuiList::kRoot, SGuiList::kRoot);
    // A row is matched to its entry by the stored number and not by its place in the list.
    for (int i = 0; i < rows.GetCount(); i++) {
        const SGuiListItem* row = list->GetItem(rows[i]);
        const SGuiListSub* cell = row ? row->GetSub(SGuiList::kRoot) : nullptr;
        const int index = cell ? cell->intData : 0;
        if (index >= 0) indices.push_back(index);
    }
    return indices;
}

bool PSheetSceneManager::DeleteEntries(int category) {
    SJsonObj* scene = LoadSceneJson(nullptr);
    if (!scene) return false;
    // On failure the lists keep their rows and check marks. On success they are rebuilt, because
    // removing entry 1 of 0, 1, 2 would leave the last row with a number that no longer fits.
    if (!DeleteSceneEntries(GetApp().GetProject(), scene, category, GetCheckedIndices(category)))
        return false;
    FillSourceLists();
    return true;
}

bool PSheetSceneManager::Run() {
    SJsonObj* scene = LoadSceneJson(nullptr);
    if (!scene) return false;
    const SString sourceName = GetAssetUid(scene);
    SCENE_ENTRY_PICKS picks;
    bool picked = false;
    for (int category = 0; category < kEntryCategoryCount; category++) {
        // The loop goes through every category even after one has picks, since the copy takes all
        // of them together.
        TakeEntryArray(scene, category);
        picks[size_t(category)] = GetCheckedIndices(category);
        picked |= !picks[size_t(category)].empty();
    }
    SStringArray checked;
    if (targets) targets->GetCheckedTexts(&checked, SGuiList::kRoot, SGuiList::kRoot);
    std::vector<SString> names;
    // The source is never its own target: with "Hall" as source and "Hall" and "Attic" checked,
    // just "Attic" remains. If "Hall" alone is checked, names is empty and the copy stops with
    // kNoTargets.
    for (int i = 0; i < checked.GetCount(); i++)
        if (checked.GetAt(i).Differs(sourceName.GetText())) names.push_back(checked.GetAt(i));
    if (!picked) {
        GetApp().ShowMessage(kNoSources);
        return false;
    }
    if (names.empty()) {
        GetApp().ShowMessage(kNoTargets);
        return false;
    }
    CopySceneEntries(GetApp().GetProject(), sourceName.GetText(), picks, names);
    // The new rows start unchecked, while the target list is not refilled here.
    FillSourceLists();
    return true;
}
