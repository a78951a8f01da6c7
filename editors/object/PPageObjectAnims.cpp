#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "editors/object/PPageObject.h"
#include "gui/controls/SGuiButton.h"
#include "gui/list/SGuiList.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "shell/PShell.h"

namespace {

constexpr const char* kDirectionNames[] = {"LEFT", "RIGHT", "FRONT", "BACK",
                                           "FL",   "FR",    "BL",    "BR"};
constexpr const char* kFrameExtension = ".png";
constexpr const char* kBackupExtension = ".sav";
constexpr int kFrameDigits = 3;
constexpr const char* kRenameCaption = "VarnokStudio";

struct FRAME_FILE {
    SString path;
    uint64_t number = 0;
    bool numbered = false;
};

// The number after the prefix, saturated; files without one go after the numbered.
FRAME_FILE ReadFrameFile(const SString& path, int prefixLength) {
    FRAME_FILE file{path};
    constexpr uint64_t kMost = std::numeric_limits<uint64_t>::max() / 10;
    for (int i = prefixLength; i < path.GetLength() && std::isdigit(uint8_t(path.GetText()[i]));
         i++) {
        file.numbered = true;
        file.number =
            file.number >= kMost ? kMost : file.number * 10 + uint64_t(path.GetText()[i] - '0');
    }
    return file;
}

// Frame files in the order of their numbers (LEFT_7 before LEFT_10), then of their names.
std::vector<FRAME_FILE> ListFrameFiles(const SString& prefix) {
    SDisk disk;
    SStringArray paths;
    disk.ListFiles(&paths, (prefix + "*" + kFrameExtension).GetText(), SDisk::kListFiles);
    std::vector<FRAME_FILE> files;
    for (int i = 0; i < paths.GetCount(); i++)
        files.push_back(ReadFrameFile(paths.GetAt(i), prefix.GetLength()));
    std::sort(files.begin(), files.end(), [](const FRAME_FILE& a, const FRAME_FILE& b) {
        if (a.numbered != b.numbered) return a.numbered;
        if (a.number != b.number) return a.number < b.number;
        return a.path.Compare(b.path, /*caseSensitive=*/false) < 0;
    });
    return files;
}

SString WithExtension(const SString& framePath, const char* extension) {
    const int length = framePath.GetLength() - int(std::char_traits<char>::length(kFrameExtension));
    return framePath.Left(std::max(length, 0)) + extension;
}

bool IsNameChar(char c) {
    return std::isalnum(uint8_t(c)) || c == '_';
}

} // namespace

bool PPageObject::IsListedAnim(const char* name) const {
    for (const SGuiList* animList : {listDef, listAnims})
        if (animList &&
            animList->FindItemByText(name, SGuiList::kRoot, SGuiList::kRoot,
                                     /*recursive=*/false, /*matchCase=*/false) != SGuiList::kNone)
            return true;
    return false;
}

bool PPageObject::IsStandardAnim(const char* name) const {
    return listDef &&
           listDef->FindItemByText(name, SGuiList::kRoot, SGuiList::kRoot,
                                   /*recursive=*/false, /*matchCase=*/false) != SGuiList::kNone;
}

bool PPageObject::IsSafeAnimName(const char* name) const {
    // Names become folders: only letters, digits and '_' stay inside the object.
    return SString(name).IsIdentifier() && openName.IsIdentifier();
}

SStringArray PPageObject::GetSelectedAnimNames() const {
    SStringArray names;
    for (const SGuiList* animList : {listDef, listAnims}) {
        SStringArray texts;
        if (animList) animList->GetSelectedTexts(&texts);
        for (int i = 0; i < texts.GetCount(); i++)
            names.Add(texts.GetAt(i).GetText());
    }
    return names;
}

void PPageObject::EnableAnimCommands(const char* shown) {
    const bool several = listAnims && listAnims->GetAllItems().GetCount() > 1;
    const bool any = shown != nullptr;
    const bool custom = any && !IsStandardAnim(shown);
    for (auto [id, on] :
         {std::pair{kReindexId, any || several}, std::pair{kEraseId, any || several},
          std::pair{kDeleteId, custom || (!any && several)}, std::pair{kRenameId, custom}})
        if (SGuiBase* button = FindControl(id)) button->Enable(on);
}

bool PPageObject::ReindexAnimFrames(const char* name) {
    if (!IsListedAnim(name) || !IsSafeAnimName(name)) return false;
    const SString folder = GetAnimFolder(name);
    if (!IsOwnFramePlace(folder, /*tell=*/true)) return false;
    SDisk disk;
    for (const char* direction : kDirectionNames) {
        const SString prefix = folder + direction + "_";
        const std::vector<FRAME_FILE> files = ListFrameFiles(prefix);
        for (size_t i = 0; i < files.size(); i++) {
            const SString target = prefix + SString(int(i), kFrameDigits) + kFrameExtension;
            const SString& path = files[i].path;
            if (target.Compare(path, /*caseSensitive=*/false) == 0 || SDisk::IsLink(path.GetText()))
                continue;
            // A target that exists refuses the rename: the file keeps its name.
            if (!disk.RenameFile(path.GetText(), target.GetText())) continue;
            // A masked frame's backup follows it.
            disk.RenameFile(WithExtension(path, kBackupExtension).GetText(),
                            WithExtension(target, kBackupExtension).GetText());
        }
    }
    return true;
}

bool PPageObject::EraseAnimFrames(const char* name) {
    if (!IsListedAnim(name) || !IsSafeAnimName(name)) return false;
    const SString folder = GetAnimFolder(name);
    if (!IsOwnFramePlace(folder, /*tell=*/true)) return false;
    SDisk disk;
    if (disk.FolderExists(folder.GetText()))
        disk.DeleteFolder(folder.GetText(), /*deleteContents=*/true, /*removeFolder=*/false);
    else
        disk.CreateFolder(folder.GetText());
    if (SJsonObj* anim = FindAnim(name)) {
        SJsonArray* dirs = anim->GetArray("dirs");
        for (int i = 0; i < dirs->GetCount(); i++) {
            SJsonObj* entry = dirs->GetObjAt(i);
            if (!entry) continue;
            entry->SetInt("count", 0);
            entry->GetArray("frames")->Clear();
        }
    }
    return true;
}

void PPageObject::RunAnimCommand(bool (PPageObject::*command)(const char*)) {
    Lock();
    const SStringArray names = GetSelectedAnimNames();
    bool changed = false;
    for (int i = 0; i < names.GetCount(); i++)
        changed = (this->*command)(names.GetAt(i).GetText()) || changed;
    FinishAnimCommand(changed);
}

void PPageObject::FinishAnimCommand(bool changed) {
    if (changed) {
        OnAnimationSelected(GetSelectedAnimName().GetText());
        framesChanged = true;
        Save();
        if (HasApp()) GetApp().SetModified(true);
    }
    Unlock();
    if (HasApp()) GetApp().ReloadSceneImages(openName.GetText());
}

void PPageObject::ReindexSelectedAnims() {
    if (!HasApp() ||
        !GetApp().AskYesNo("Are you sure to reindex all frames of all selected anims?"))
        return;
    RunAnimCommand(&PPageObject::ReindexAnimFrames);
}

void PPageObject::EraseSelectedAnims() {
    if (!HasApp() || !GetApp().ConfirmDelete("frames of all selected anims", nullptr)) return;
    RunAnimCommand(&PPageObject::EraseAnimFrames);
}

void PPageObject::DeleteSelectedAnims() {
    if (!HasApp() || !anims || !GetApp().ConfirmDelete("all selected anims", nullptr)) return;
    Lock();
    const SStringArray names = GetSelectedAnimNames();
    bool deleted = false;
    SDisk disk;
    for (int i = 0; i < names.GetCount(); i++) {
        const char* name = names.GetAt(i).GetText();
        if (IsStandardAnim(name) || !IsSafeAnimName(name) ||
            !IsOwnFramePlace(GetAnimFolder(name), /*tell=*/true))
            continue;
        SJsonObj* anim = FindAnim(name);
        if (!anim) continue;
        anims->Remove(anim);
        if (listAnims) {
            const ID row = listAnims->FindItemByText(name, SGuiList::kRoot, SGuiList::kRoot,
                                                     /*recursive=*/false, /*matchCase=*/false);
            if (row != SGuiList::kNone) listAnims->RemoveItem(row, /*notify=*/false, nullptr);
        }
        disk.DeleteFolder(GetAnimFolder(name).GetText(), /*deleteContents=*/true,
                          /*removeFolder=*/true);
        deleted = true;
    }
    FinishAnimCommand(deleted);
}

bool PPageObject::AskNewAnimName(const SString& oldName, SString& newName) {
    PShell& app = GetApp();
    SString proposal = oldName;
    for (;;) {
        SString typed = proposal;
        if (!app.GetProject().GetHost().ShowInputBox(kRenameCaption, typed, 0, 0)) return false;
        const bool valid =
            !typed.IsEmpty() &&
            std::all_of(typed.GetText(), typed.GetText() + typed.GetLength(), IsNameChar);
        if (!valid) {
            proposal = typed;
            app.ShowMessage("Invalid name");
            continue;
        }
        typed.MakeUpper();
        if (typed.Compare(oldName, /*caseSensitive=*/false) == 0 || FindAnim(typed.GetText())) {
            proposal = typed;
            app.ShowMessage("This name already exists");
            continue;
        }
        newName = typed;
        return true;
    }
}

bool PPageObject::RenameAnim(const char* name) {
    if (!HasApp()) return false;
    PShell& app = GetApp();
    Lock();
    const SString oldName = name ? name : "";
    const SString oldFolder = GetAnimFolder(oldName.GetText());
    SJsonObj* anim = FindAnim(oldName.GetText());
    SDisk disk;
    if (oldName.IsEmpty() || !anim || !IsSafeAnimName(oldName.GetText()) ||
        !disk.FolderExists(oldFolder.GetText())) {
        app.ShowMessage("Anim not found");
        Unlock();
        return false;
    }
    if (!IsOwnFramePlace(oldFolder, /*tell=*/true)) {
        Unlock();
        return false;
    }
    SString newName;
    if (!AskNewAnimName(oldName, newName)) {
        Unlock();
        return false;
    }
    // The rename refuses a target that exists.
    if (!disk.RenameFolder(oldFolder.GetText(), GetAnimFolder(newName.GetText()).GetText())) {
        app.ShowMessage("Cannot rename the anim folder");
        Unlock();
        return false;
    }
    anim->SetString("name", newName.GetText());
    if (listAnims) {
        const ID row = listAnims->FindItemByText(oldName.GetText(), SGuiList::kRoot,
                                                 SGuiList::kRoot, /*recursive=*/false,
                                                 /*matchCase=*/false);
        if (row != SGuiList::kNone) listAnims->SetSubText(row, newName.GetText(), SGuiList::kRoot);
    }
    OnAnimationSelected(newName.GetText());
    Unlock();
    app.ReloadSceneImages(openName.GetText());
    app.SetModified(true);
    return true;
}
