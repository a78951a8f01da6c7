/*
 * Takes a project document through the chain of version steps, entering at the step for its own
 * version and stopping at the first that fails. A step passes BeginStep, stores its target
 * version, changes the document and writes it to the project file before the next one starts. The
 * question and the backup therefore belong to the first step, while the file still has its old
 * content.
 */
#include "project/PVersioning.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/formats/SJsonObj.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"

namespace {

constexpr int kOldestVersion = 2;
constexpr const char* kProductWebSite = "https://www.varnokstudio.com/";
// The versions that have a step, in the order the chain runs them; there is no 13.
constexpr int kStepVersions[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14};
// The last character is the ellipsis of Windows-1252.
constexpr const char* kObsoleteQuestion =
    "This project is obsolete.\n\nDid you backup your project and do you want to convert it "
    "now?\n\n(Please be patient\x85)";
// Copies of one version's backup that are tried before giving up.
constexpr int kBackupCopies = 1000;

// Writes the bytes to a file of a name that nothing had, and reads them back:
// a backup must be whole. A file that is not is removed again.
bool WriteNewFile(const SString& path, const SMem& bytes) {
    SFile file;
    // Returns before the delete below, so a path this call did not create is never deleted.
    if (!file.CreateNew(path.GetText())) return false;
    bool written = file.WriteData(bytes.GetBuffer(), bytes.GetSize()) == bytes.GetSize();
    file.Close();
    SMem check;
    // Sizes are compared first, so memcmp stays inside both buffers; for an empty file it is
    // skipped.
    if (written && check.LoadFile(path.GetText()) && check.GetSize() == bytes.GetSize() &&
        (bytes.GetSize() == 0 ||
         memcmp(check.GetBuffer(), bytes.GetBuffer(), size_t(bytes.GetSize())) == 0))
        return true;
    DeleteFileForce(path.GetText());
    return false;
}

} // namespace

bool PVersioning::UpgradeProject(int version, const char* projectFile, SJsonObj* document) {
    if (version < kOldestVersion) {
        Refuse("This project version is too old");
        return false;
    }
    // Must come before the search: the current version has no step and would be refused as too
    // new.
    if (version == kCurrentVersion) return true;
    const int* first = std::find(std::begin(kStepVersions), std::end(kStepVersions), version);
    if (first == std::end(kStepVersions)) {
        Refuse("Please install the latest version");
        return false;
    }
    // From 11 the steps 11, 12 and 14 run. A failure midway does not undo earlier steps: starting
    // at 9 and answering No to the version-10 step's own question leaves the file at version 10.
    for (const int* step = first; step != std::end(kStepVersions); ++step)
        if (!RunStep(*step, projectFile, document, /*askFirst=*/step == first)) return false;
    return true;
}

// Version 2 takes no askFirst because it always asks, and as the lowest version it can only be
// first. A new step needs both a case here and an entry in kStepVersions; with the entry alone the
// chain fails at default.
bool PVersioning::RunStep(int version, const char* projectFile, SJsonObj* document, bool askFirst) {
    switch (version) {
    case 2:
        return UpgradeFromVersion2(projectFile, document);
    case 3:
        return UpgradeFromVersion3(projectFile, document, askFirst);
    case 4:
        return UpgradeFromVersion4(projectFile, document, askFirst);
    case 5:
        return UpgradeFromVersion5(projectFile, document, askFirst);
    case 6:
        return UpgradeFromVersion6(projectFile, document, askFirst);
    case 7:
        return UpgradeFromVersion7(projectFile, document, askFirst);
    case 8:
        return UpgradeFromVersion8(projectFile, document, askFirst);
    case 9:
        return UpgradeFromVersion9(projectFile, document, askFirst);
    case 10:
        return UpgradeFromVersion10(projectFile, document, askFirst);
    case 11:
        return UpgradeFromVersion11(projectFile, document, askFirst);
    case 12:
        return UpgradeFromVersion12(projectFile, document, askFirst);
    case 14:
        return UpgradeFromVersion14(projectFile, document, askFirst);
    default:
        return false;
    }
}

void PVersioning::Refuse(const char* message) {
    m_model.GetHost().ShowMessage(message);
    m_model.GetHost().OpenWebSite(kProductWebSite);
}

bool PVersioning::BeginStep(int version, const char* projectFile, const SJsonObj* document,
                            bool ask) {
    if (!document) return false;
    if (!ask) return true;
    // The backup is made only after Yes, and its failure stops the step before the document is
    // touched.
    return m_model.GetHost().AskYesNo(kObsoleteQuestion) && BackUpProjectFile(projectFile, version);
}

// For "a.json" at version 9, copy 1 gives "a.json.v9.bak" and copy 2 gives "a.json.v9-2.bak".
SString PVersioning::GetBackupPath(const char* projectFile, int version, int copy) {
    SString path = SString(projectFile ? projectFile : "") + ".v" + SString(version);
    if (copy > 1) path += "-" + SString(copy);
    return path + ".bak";
}

bool PVersioning::BackUpProjectFile(const char* projectFile, int version) {
    SString path = GetBackupPath(projectFile, version, 1);
    // With copies 1 and 2 present the loop ends on copy 3. The last name, copy 1000, is not tested
    // here; creating the file decides.
    for (int copy = 2; copy <= kBackupCopies && m_disk.Exists(path.GetText()); copy++)
        path = GetBackupPath(projectFile, version, copy);
    SMem bytes;
    if (bytes.LoadFile(projectFile) && WriteNewFile(path, bytes)) return true;
    m_model.GetHost().ShowMessage(("Cannot write the backup file:\r\n" + path).GetText());
    return false;
}

void PVersioning::SetVersion(SJsonObj& document, int version) {
    // The number is stored as text. The version-2 step calls this on a document it has just
    // cleared, so GetObj has to supply a missing "general".
    document.GetObj("general")->SetString("version", SString(version));
}

bool PVersioning::WriteDocument(const char* projectFile, const SJsonObj& document) {
    return document.SaveFile(projectFile, /*indent=*/1, /*flags=*/0, /*followLinks=*/true);
}

bool PVersioning::UpgradeFromVersion6(const char* projectFile, SJsonObj* document, bool askFirst) {
    if (!BeginStep(6, projectFile, document, askFirst)) return false;
    // The stored number is all that this step changes.
    SetVersion(*document, 7);
    return WriteDocument(projectFile, *document);
}
