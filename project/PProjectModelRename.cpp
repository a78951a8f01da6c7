/*
 * Deletes and renames the assets of a project and carries the change through what names them: the
 * folder on disk, the document, the registry, the scripts and the preview picture. Both operations
 * flush the open pages and close the asset through the host, then deal with the folder, and update
 * the references and the registry only once the folder step has succeeded. RenameAsset has
 * CheckNewName refuse a bad name before any of that, so a refusal leaves the project as it was.
 */
#include "project/PProjectModel.h"

#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonValue.h"
#include "project/PProjectHost.h"
#include "project/PScenarioScripts.h"
#include "project/ProjectFolders.h"

namespace {

constexpr const char* kBoxCaption = "VarnokStudio";
constexpr const char* kFolderInUse = "Cannot rename folder because an application is using it.";
constexpr const char* kFolderNotWritable = "Cannot rename folder because the folder cannot be written.";
// The read-only bit of GetPathAttributes.
constexpr int kReadOnlyAttribute = 1;

bool IsReadOnly(const SString& path) {
    int attributes = GetPathAttributes(path.GetText());
    // The sign test must stay: -1 & 1 is 1, so a negative result would otherwise pass for
    // read-only.
    return attributes >= 0 && (attributes & kReadOnlyAttribute) != 0;
}

} // namespace

bool PProjectModel::DeleteAsset(const char* name) {
    int kind = GetAssetKindOfName(name);
    if (kind == -1 || !IsProjectOpen()) return false;
    m_host.FlushPages();
    m_host.CloseAsset(name);
    SJsonObj* asset = FindAsset(name);
    // The folder of a name that another asset has in other letters is that asset's.
    if (asset || !IsNameTaken(name)) {
        SString folder = GetAssetFolder(name);
        // A failed move returns before the asset leaves the document, so the asset and the
        // references to it remain.
        if (HasExactFolder(folder) && !SDisk::MoveToRecycleBin(folder.GetText()))
            return false;
    }
    if (asset) RemoveAssetObject(asset);
    // The same two calls that RenameAsset makes, with null because no name takes the place of the
    // old one.
    RenameGameEffectReferences(name, nullptr);
    RenameReferences(name, nullptr);
    m_host.OnAssetDeleted(kind);
    SetModified(true);
    return true;
}

bool PProjectModel::RenameAsset(const char* oldName, const char* newName, bool quiet) {
    int kind = GetAssetKindOfName(oldName);
    if (kind == -1) return false;
    SString name(newName ? newName : "");
    // Only a null name opens the input box; an empty one goes on to CheckNewName. The quiet flag
    // silences the refusal message alone, not this box or the Retry and Cancel box of
    // RenameAssetFolder.
    if (!newName && !AskNewName(oldName, name)) return false;
    name.MakeUpper();
    if (const char* refusal = CheckNewName(oldName, name)) {
        if (!quiet) m_host.ShowMessage(refusal);
        return false;
    }
    m_host.FlushPages();
    m_host.CloseAsset(oldName);
    // From here on this is the one step whose failure ends the rename, so it comes before the
    // references, the uid and the registry key change.
    if (!RenameAssetFolder(oldName, name.GetText())) return false;
    RenameReferences(oldName, name.GetText());
    SJsonObj* scripts = GetScriptsJson();
    if (SJsonValue* init = SJsonItem::AsValue(scripts->Get("init"));
        init && init->GetType() == SJsonValue::TypeString) {
        SString text = init->PeekString();
        if (text.ReplaceWord(oldName, name.GetText(), 0, /*caseSensitive=*/true) > 0)
            init->SetString(text);
    }
    GetScenarioScripts().ReplaceScenarioWords(oldName, name.GetText());
    // The asset is looked up by its old name, so this comes before Rekey. CheckNewName has already
    // made sure that the old name finds an asset.
    FindAsset(oldName)->SetString("uid", name);
    m_registry.Rekey(SString(oldName), name);
    RenamePreviewPicture(oldName, name.GetText());
    // After the registry: the settings shown again list the new name.
    RenameGameEffectReferences(oldName, name.GetText());
    m_host.OnAssetRenamed(kind);
    SetModified(true);
    return true;
}

bool PProjectModel::AskNewName(const char* oldName, SString& newName) {
    newName = oldName;
    if (!m_host.ShowInputBox(oldName, newName, 1, kInputNameChars | kInputUpperCase)) return false;
    newName.MakeUpper();
    return true;
}

const char* PProjectModel::CheckNewName(const char* oldName, const SString& newName) const {
    int kind = GetAssetKindOfName(newName.GetText());
    // The kind follows from the name itself, so a new name that implies another kind is refused as
    // well as one that implies none.
    if (kind == -1 || kind != GetAssetKindOfName(oldName)) return "Name not valid";
    if (!FindAsset(oldName)) return "The current name doesn't exist";
    if (IsNameTaken(newName.GetText())) return "The new name already exists";
    return nullptr;
}

// A folder that an application holds gets the author's Retry or Cancel; a missing
// one is made under the new name.
bool PProjectModel::RenameAssetFolder(const char* oldName, const char* newName) {
    SDisk disk;
    SString folder = GetAssetFolder(oldName);
    SString newFolder = GetAssetFolder(newName);
    if (!HasExactFolder(folder)) {
        if (!disk.Exists(newFolder.GetText())) disk.CreateFolder(newFolder.GetText());
        return true;
    }
    // Renaming a folder writes both it and the folder that holds it.
    SString parent = GetAssetKindFolder(GetAssetKindOfName(oldName));
    while (!disk.RenameFolder(folder.GetText(), newFolder.GetText())) {
        // Worked out again after each failed try, as the attributes may have changed while the box
        // was open. It only picks the message; Retry is offered either way.
        bool readOnly = IsReadOnly(parent) || IsReadOnly(folder);
        SString text = SString(readOnly ? kFolderNotWritable : kFolderInUse) + "\n\n" + folder;
        if (m_host.ShowGuiBox(kBoxRetryCancel, kBoxCaption, text.GetText()) != kBoxRetry) return false;
    }
    return true;
}

// The preview picture in TEMP\ follows, replacing one of the new name.
void PProjectModel::RenamePreviewPicture(const char* oldName, const char* newName) {
    SDisk disk;
    SString picture = GetProjectTempFolder() + oldName + ".png";
    SString newPicture = GetProjectTempFolder() + newName + ".png";
    if (!disk.FileExists(picture.GetText())) return;
    if (disk.FileExists(newPicture.GetText())) DeleteFileForce(newPicture.GetText());
    disk.RenameFile(picture.GetText(), newPicture.GetText());
}
