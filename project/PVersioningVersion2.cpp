// Version 2 kept the scenario and every asset in side files of their own; version 3
// holds everything in the project document and calls shaders effects.
#include "project/PVersioning.h"

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SMem.h"
#include "core/text/SPath.h"
#include "core/text/SStringArray.h"
#include "project/ProjectFolders.h"

namespace {

constexpr const char* kScenarioFile = "SCENARIO\\SCENARIO.jsn";
constexpr const char* kShaderFolder = "ASSET\\SHADER\\";
constexpr const char* kEffectFolder = "ASSET\\EFFECT\\";
constexpr const char* kAssetFilePattern = "*.uid";
constexpr uint32_t kAssetFileListing =
    SDisk::kListFiles | SDisk::kListDescend | SDisk::kListSkipHidden;
constexpr char kShaderLetter = 'X';
constexpr const char* kEffectLetter = "E";

// The arrays of the new document, in their order, with the first letters of the
// side files that fill them.
struct ASSET_ARRAY {
    char letter;
    const char* key;
};
constexpr ASSET_ARRAY kAssetArrays[] = {
    {'S', "scenes"},  {'D', "dialogs"},    {'O', "objects"},
    {'P', "players"}, {'C', "cinematics"}, {'X', "effects"},
};

char ToUpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The array of a side file's capital first letter; null for another.
const char* FindAssetArray(char letter) {
    for (const ASSET_ARRAY& array : kAssetArrays)
        if (array.letter == letter) return array.key;
    return nullptr;
}

// The text after the last separator, '/' for a path in URL form.
SString GetNameOfPath(const SString& path) {
    return path.Mid(path.ReverseFindChars(-1, {'\\', '/'}) + 1);
}

// The name without the text from its last '.' on.
SString GetTitleOfName(const SString& name) {
    int dot = name.ReverseFindChars(-1, {'.'});
    return dot < 0 ? name : name.Left(dot);
}

// The name as the writer puts it between double quotes.
SString QuoteName(const SString& name) {
    return SJsonValue(name).ToString(0);
}

} // namespace

bool PVersioning::UpgradeFromVersion2(const char* projectFile, SJsonObj* document) {
    if (!BeginStep(2, projectFile, document, /*ask=*/true)) return false;
    SString folder = GetPathFolder(SPath(projectFile));
    // Side files leave only once the new document is on disk, and only those
    // that were read: a file that was not stays where it is.
    SStringArray readFiles;

    SJsonObj old(*document);
    document->Clear();
    SetVersion(*document, 3);
    SJsonObj* project = document->GetObj("project");
    project->CopyFrom(old);
    project->RemoveAt(project->FindKey("general"));
    SString scenarioFile = folder + kScenarioFile;
    if (document->GetObj("scenario")->LoadFile(scenarioFile.GetText()))
        readFiles.Add(scenarioFile.GetText());
    for (const ASSET_ARRAY& array : kAssetArrays)
        document->GetArray(array.key);

    SStringArray files;
    SStringArray oldNames;
    SStringArray newNames;
    m_disk.ListFiles(&files, (folder + kAssetFilePattern).GetText(), kAssetFileListing);
    for (int i = 0; i < files.GetCount(); i++) {
        const SString& file = files.GetAt(i);
        SString name = GetNameOfPath(file);
        char letter = ToUpperAscii(name.GetFirstChar());
        const char* key = FindAssetArray(letter);
        if (!key) continue;
        SString title = GetTitleOfName(name);
        bool isShader = letter == kShaderLetter;
        if (isShader) {
            oldNames.Add(title.GetText());
            newNames.Add((kEffectLetter + title.Mid(1)).GetText());
        }
        SJsonObj* asset = document->GetArray(key)->AddObj(-1);
        if (asset->LoadFile(file.GetText())) readFiles.Add(file.GetText());
        if (isShader) asset->RenameKey("shader", "effect");
    }

    if (!RenameShaders(*document, oldNames, newNames)) return false;
    if (!WriteDocument(projectFile, *document)) return false;
    RemoveSideFiles(folder, readFiles);
    m_disk.CreateFolder((folder + kEffectFolder).GetText());
    return true;
}

// Renames, in the text form of the whole document, every member "shaders" and
// every string that is exactly an old shader's name; the renames change letters
// only, so the text parses again.
bool PVersioning::RenameShaders(SJsonObj& document, const SStringArray& oldNames,
                                const SStringArray& newNames) {
    SMem text;
    if (!document.Write(&text, /*indent=*/1, /*flags=*/0)) return false;
    text.ReplaceAll("\"shaders\":", "\"effects\":", 0);
    for (int i = 0; i < oldNames.GetCount(); i++)
        text.ReplaceAll(QuoteName(oldNames.GetAt(i)).GetText(),
                        QuoteName(newNames.GetAt(i)).GetText(), 0);
    text.Seek(0);
    return document.Read(&text, -1);
}

// Moves the side files that were read to the trash, then the old shader folder
// unless it still holds a side file. A link goes itself, never what it leads to.
void PVersioning::RemoveSideFiles(const SString& folder, const SStringArray& readFiles) {
    for (int i = 0; i < readFiles.GetCount(); i++)
        SDisk::MoveToRecycleBin(readFiles.GetAt(i).GetText());
    SString shaders = folder + kShaderFolder;
    if (!m_disk.FolderExists(shaders.GetText())) return;
    if (m_disk.ListFiles(nullptr, (shaders + kAssetFilePattern).GetText(), kAssetFileListing) == 0)
        SDisk::MoveToRecycleBin(shaders.GetText());
}
