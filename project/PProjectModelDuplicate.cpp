/*
 * Copies assets inside the open project, singly, as a numbered series or as an object clone, and
 * writes chosen assets as JSON to the clipboard. Each duplicating method saves the asset counter,
 * adds the JSON through AddAssetCopy and then prepares the asset's folder through a PAssetFiles.
 * When the folder step fails, the copies, the counter and the files go to TakeBackAssets together.
 * The counter has to be saved before the first AddAssetCopy, because that call takes a new asset
 * id.
 */
#include "project/PProjectModel.h"

#include <vector>

#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/io/SMem.h"
#include "graphics/SClipboard.h"
#include "project/PAssetFiles.h"
#include "project/PAssetProvider.h"
#include "project/PProjectHost.h"
#include "project/ProjectFolders.h"

namespace {

// A series holds at most this many copies beyond its first.
constexpr int kMaxSeriesSpan = 1000;
// The clipboard type of copied assets: a 32-bit length, the JSON text, a zero byte.
constexpr const char* kAssetsClipboardType = "application/x-varnok-assets";
constexpr int kClipboardIndent = 2;

} // namespace

// An unknown name, kind -1, ends the call before the user is asked for a new one. An object
// finishes in a busy update task, while the other kinds are announced to the host and the project
// is saved here.
bool PProjectModel::DuplicateAsset(const char* name) {
    int kind = GetAssetKindOfName(name);
    SString newName;
    if (kind == -1 || !AskValidNewName(name, newName)) return false;
    m_host.FlushPages();
    std::unique_ptr<SJsonItem> counter = SaveAssetCounter();
    PAssetFiles files;
    SJsonObj* copy = AddAssetCopy(*FindAsset(name), newName.GetText(), /*keepRole=*/false);
    if (!CopyAssetFolder(name, newName.GetText(), files)) {
        TakeBackAssets({copy}, std::move(counter), files, newName.GetText());
        return false;
    }
    if (kind == kAssetObject) {
        UpdateObjectLater(newName);
        return true;
    }
    m_host.OnAssetAdded(kind);
    SaveProjectOrTell();
    return true;
}

// Each copy is named by appending its number: "tree" with first 3 and last 5 gives tree3, tree4
// and tree5. A negative last asks for a single copy, numbered first.
bool PProjectModel::DuplicateAssetAs(const char* name, int first, int last) {
    if (first < 0) return false;
    if (last < 0) last = first;
    if (last < first || last - first > kMaxSeriesSpan) return false;
    int kind = GetAssetKindOfName(name);
    SJsonObj* source = kind == -1 ? nullptr : FindAsset(name);
    if (!source) return false;
    // All names are checked before anything is added, so one taken name refuses the whole series
    // with nothing to take back.
    std::vector<SString> names;
    for (int number = first; number <= last; number++) {
        names.push_back(SString(name) + SString(number));
        if (IsNameTaken(names.back().GetText())) return false;
    }
    std::unique_ptr<SJsonItem> counter = SaveAssetCounter();
    PAssetFiles files;
    std::vector<SJsonObj*> copies;
    for (const SString& newName : names) {
        copies.push_back(AddAssetCopy(*source, newName.GetText(), /*keepRole=*/true));
        if (!CopyAssetFolder(name, newName.GetText(), files)) {
            // The list already holds the copy whose folder failed, so the series is taken back as
            // a whole and not just its last member.
            TakeBackAssets(copies, std::move(counter), files, /*failedName=*/nullptr);
            return false;
        }
        if (kind == kAssetObject)
            GetAssetProvider().UpdateObject(copies.back(), /*force=*/true, /*silent=*/true);
    }
    m_host.OnAssetsAdded();
    return true;
}

bool PProjectModel::DuplicateObjectClone(const char* name) {
    SString newName;
    if (GetAssetKindOfName(name) != kAssetObject || !AskValidNewName(name, newName)) return false;
    m_host.FlushPages();
    std::unique_ptr<SJsonItem> counter = SaveAssetCounter();
    PAssetFiles files;
    SJsonObj* clone = AddAssetCopy(*FindAsset(name), newName.GetText(), /*keepRole=*/false);
    // The source is held by name, so RenameReferences has to rewrite this member when the source
    // gets another name.
    clone->GetObj("object")->SetString("clone", name);
    // A clone shows its source's frames: its own folder starts empty.
    if (!files.ResetFolder(GetAssetFolder(newName.GetText()))) {
        TakeBackAssets({clone}, std::move(counter), files, newName.GetText());
        return false;
    }
    UpdateObjectLater(newName);
    return true;
}

// Names that match no asset are skipped. When none match, the text is still a valid empty JSON
// array.
bool PProjectModel::CopyAssetsToClipboard(const SStringArray* names) {
    if (!names) return false;
    SMem text;
    text.WriteString("[\r\n\t", -1);
    int written = 0;
    for (int i = 0; i < names->GetCount(); i++) {
        const SJsonObj* asset = FindAsset(names->GetAt(i).GetText());
        if (!asset) continue;
        // Counts the assets written and not the names visited, so a skipped name leaves no stray
        // comma.
        if (written++ > 0) text.WriteString(",\r\n\t", -1);
        asset->Write(&text, kClipboardIndent, /*flags=*/0);
    }
    text.WriteString(written > 0 ? "\r\n]" : "]", -1);
    SMem block;
    // The length covers the JSON text alone, without the zero byte: a text of 500 bytes makes a
    // block of 505.
    block.WriteU32(uint32_t(text.GetSize()));
    block.WriteData(text.GetBuffer(), text.GetSize());
    block.WriteU8(0);
    return SClipboard().SetData(kAssetsClipboardType, block.GetBuffer(), block.GetSize());
}

SJsonObj* PProjectModel::AddAssetCopy(const SJsonObj& source, const char* newName, bool keepRole) {
    int sid = NextAssetId();
    SJsonObj* copy = AddAssetJson(sid, newName, /*newAsset=*/false, nullptr);
    copy->CopyFrom(source);
    // The id and name are set after CopyFrom because the copied members include the source's own.
    copy->SetInt("sid", sid);
    copy->SetString("uid", newName);
    bool isScene = GetAssetKindOfName(newName) == kAssetScene;
    if (isScene && !keepRole) copy->GetObj("scene")->SetString("role", "");
    m_registry.Add(newName, copy, isScene);
    return copy;
}

// When no name was obtained the method ends without a message; a name that CheckNewName refuses is
// answered with its text. Use newName only when the result is true.
bool PProjectModel::AskValidNewName(const char* oldName, SString& newName) {
    if (!AskNewName(oldName, newName)) return false;
    const char* refusal = CheckNewName(oldName, newName);
    if (refusal) m_host.ShowMessage(refusal);
    return !refusal;
}

// The new folder starts empty and takes the source folder's whole tree.
bool PProjectModel::CopyAssetFolder(const char* name, const char* newName, PAssetFiles& files) {
    SString folder = GetAssetFolder(name);
    SString newFolder = GetAssetFolder(newName);
    // The reset comes first even when the source has no folder; that case counts as success and
    // leaves the new folder empty.
    if (!files.ResetFolder(newFolder)) return false;
    SDisk disk;
    return !HasExactFolder(folder) ||
           disk.CopyFolder(folder.GetText(), newFolder.GetText(), /*onlyChanged=*/false);
}

void PProjectModel::UpdateObjectLater(const SString& name) {
    SStringArray names;
    names.Add(name.GetText());
    m_host.RunBusyTask(kTaskUpdateObject, 0, &names);
}
