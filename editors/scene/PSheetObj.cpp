/*
 * Lets the user pick objects of the project and place them in the open scene. OnShow lists the
 * objects not yet in the scene, a selection fills chosenNames and updates the picture and the OK
 * button, and OnOk adds the chosen names to the scene view. The names are the only state passed
 * between these steps, so OnOk does not read the list again.
 */
#include "editors/scene/PSheetObj.h"

#include "core/io/SMem.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PPageScene.h"
#include "graphics/SImage.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiList.h"
#include "project/PProjectModel.h"
#include "scene/PSceneModelItem.h"
#include "shell/EditorIcons.h"
#include "shell/PPageAsset.h"
#include "shell/PShell.h"

namespace {

// False if the file can't be read or its bytes can't be decoded; ShowPreview treats both as a
// missing thumbnail.
bool ReadPicture(const SString& path, SImage& image) {
    SMem bytes;
    return bytes.LoadFile(path.GetText()) &&
           image.LoadFromMemory(bytes.GetBuffer(), bytes.GetSize());
}

} // namespace

// A control that is missing or of the wrong type leaves its pointer null, so later methods check
// before use.
void PSheetObj::Init() {
    const auto find = [this](uint32_t id) {
        SGuiBase* control = nullptr;
        if (window) window->controlsById.Find(ID{id}, control);
        return control;
    };
    objectList = dynamic_cast<SGuiList*>(find(kListId));
    preview = find(kPreviewId);
}

// Null without a shell or while no scene page is open, so a view returned from here also implies
// that GetApp can be called.
PGuiScene* PSheetObj::GetView() const {
    PPageScene* page = HasApp() ? GetApp().GetPageScene() : nullptr;
    return page && page->IsOpen() ? page->GetView() : nullptr;
}

void PSheetObj::EnableOk(bool on) {
    if (SGuiBase* ok = FindControl(PShell::kSheetOkId)) ok->Enable(on);
}

void PSheetObj::OnShow(WPARAM, LPARAM, XPARAM*) {
    ShowOkCancel();
    EnableOk(false);
    SStringArray names;
    if (HasApp()) GetApp().GetProject().ListAssets(names, "O", /*unique=*/false);
    // Each object is placed once.
    if (PGuiScene* view = GetView())
        for (int i = 0; i < view->items.GetCount(); i++) {
            const PSceneModel::_PItem* item = view->items[i];
            if (item->kind != PSceneModel::kKindObject) continue;
            // Runs from the end because DeleteAt moves later names down, and a forward loop would
            // skip one. Names are compared without regard to case.
            for (int n = names.GetCount() - 1; n >= 0; n--)
                if (names.GetAt(n).Compare(item->name.GetText(), /*caseSensitive=*/false) == 0)
                    names.DeleteAt(n);
        }
    if (!objectList) return;
    objectList->Clear(/*notify=*/false);
    objectList->AddTextItems(&names, SGuiList::kRoot, SGuiList::kLast, SGuiList::kRoot);
    // No row is selected yet.
    if (preview) preview->SetSurface(GetEditorIcon(PPageAsset::kNoPreviewIcon));
}

int64_t PSheetObj::OnNotify(SGuiBase* sender, uint32_t code, WPARAM, LPARAM, XPARAM*) {
    if (!sender || sender != objectList) return 0;
    if (code == SGuiList::kNotifySelection)
        OnSelection();
    else if (code == SGuiList::kNotifyDoubleClick && HasApp())
        GetApp().OkSheet(/*fromKeyboard=*/false);
    return 0;
}

// Rebuilds the names from scratch on each change. The list needs no null check, since OnNotify has
// matched it to a sender that is not null.
void PSheetObj::OnSelection() {
    chosenNames.DeleteAll();
    const SArray<ID> rows = objectList->GetSelection();
    for (int i = 0; i < rows.GetCount(); i++)
        chosenNames.Add(objectList->GetSubText(rows[i], SGuiList::kRoot).GetText());
    ShowPreview();
    EnableOk(chosenNames.GetCount() > 0);
}

// Shows a picture only when exactly one object is chosen.
void PSheetObj::ShowPreview() {
    if (!preview) return;
    SImage image;
    bool shown = false;
    if (chosenNames.GetCount() == 1 && HasApp()) {
        const SString& name = chosenNames.GetAt(0);
        const SString folder = GetApp().GetProject().GetProjectTempFolder();
        const SString path = folder + name + ".png";
        // An existing thumbnail is tried first. Only if it can't be read is one made, after which
        // the same path is read again.
        shown = ReadPicture(path, image) ||
                (GetApp().MakeObjectThumbnail(name.GetText(), folder.GetText()) &&
                 ReadPicture(path, image));
    }
    if (shown)
        preview->SetImageCopy(&image);
    else
        preview->SetSurface(GetEditorIcon(PPageAsset::kNoPreviewIcon));
}

bool PSheetObj::OnOk(uint32_t) {
    if (chosenNames.GetCount() == 0) return false;
    PGuiScene* view = GetView();
    if (!view) return true;
    // The old selection is dropped first, so that afterwards just the added objects are selected
    // and the property sheet, filled last, describes them. A name for which AddObject returns null
    // is passed over.
    view->ClearSelection(/*unmark=*/true);
    for (int i = 0; i < chosenNames.GetCount(); i++)
        if (PSceneModel::_PItem* item = view->AddObject(chosenNames.GetAt(i).GetText()))
            view->SelectItem(item, /*mark=*/true);
    view->FillPropertySheet();
    GetApp().SetModified(true);
    return true;
}
