#include <cstdint>

#include "builder/PBuilder.h"
#include "core/disk/SDisk.h"
#include "core/text/SPath.h"
#include "core/text/SStringArray.h"
#include "core/text/SStringParser.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "project/Preferences.h"

namespace {
constexpr const char* kHubBelowHome = "Unity\\Hub\\Editor\\";
constexpr const char* kEditorBelowVersion = "Editor\\Unity";
constexpr const char* kAndroidPlayer = "Data\\PlaybackEngines\\AndroidPlayer\\";
constexpr const char* kJdkBelowPlayer = "OpenJDK\\bin\\";
constexpr const char* kBundletoolPrefix = "bundletool";
// A version folder's name is four numbers: 2021.3.5f1.
constexpr int kVersionParts = 4;
constexpr int64_t kVersionStep = 100;

// The text after the last separator.
SString FileNameOf(const SString& path) {
    return path.Mid(path.ReverseFindChars(-1, {'\\', '/'}) + 1);
}

// The full path of the file when it exists, else "".
SString ExistingFile(const SString& path) {
    SDisk disk;
    if (path.IsEmpty() || !disk.FileExists(path.GetText())) return "";
    return disk.GetPath();
}

// The preference names the editor itself, not a folder of versions.
bool IsEditorFile(const SString& preference) {
    const SString name = FileNameOf(preference);
    const int dot = name.ReverseFindChars(-1, {'.'});
    return name.Compare("Unity", /*caseSensitive=*/false) == 0 ||
           (dot >= 0 && name.Mid(dot + 1).Compare("exe", /*caseSensitive=*/false) == 0);
}

// ((a x 100 + b) x 100 + c) x 100 + d of a folder "a.b.cfd"; 0 for another name.
int64_t EditorVersion(const SString& folder) {
    SString name = folder;
    while (name.GetLength() > 0 && (name.GetText()[name.GetLength() - 1] == '\\' ||
                                    name.GetText()[name.GetLength() - 1] == '/'))
        name.SetLength(name.GetLength() - 1);
    SStringParser parts(FileNameOf(name));
    if (parts.Split(".f") != kVersionParts) return 0;
    int64_t version = 0;
    for (int i = 0; i < kVersionParts; i++)
        version = version * kVersionStep + parts.GetInt64(i);
    return version;
}

// The editor below the newest version folder of the folder; "" when that one lacks it.
SString NewestEditor(const SString& folder, bool& found) {
    SDisk disk;
    SStringArray versions;
    disk.ListFiles(&versions, (folder + "*.*").GetText(), SDisk::kListFolders);
    int64_t best = 0;
    SString candidate;
    for (int i = 0; i < versions.GetCount(); i++) {
        const int64_t version = EditorVersion(versions.GetAt(i));
        if (version <= best) continue;
        best = version;
        candidate = versions.GetAt(i) + kEditorBelowVersion;
    }
    found = !candidate.IsEmpty();
    return ExistingFile(candidate);
}

// The folder of a path, with its separator.
SString FolderOf(const SString& path) {
    return path.Left(path.ReverseFindChars(-1, {'\\', '/'}) + 1);
}
} // namespace

SString PBuilder::GetUnityExePath() const {
    const SString preference = GetSetting("unity_exe", /*compressed=*/false);
    if (!preference.IsEmpty() && IsEditorFile(preference)) return ExistingFile(preference);
    const bool ownFolder =
        !preference.IsEmpty() && SPath(preference, /*folder=*/true).GetKind() != SPath::kInvalid;
    SString folder = preference;
    if (!ownFolder) {
        const std::string home = platform::GetHomeFolder();
        if (home.empty()) return ExistingFile(m_singleEditorPath);
        folder = SString(home.c_str()) + kHubBelowHome;
    }
    bool found = false;
    const SString editor = NewestEditor(folder, found);
    if (found || ownFolder) return editor;
    return ExistingFile(m_singleEditorPath);
}

SString PBuilder::FindBundletoolJar() const {
    const SString chosen = ExistingFile(GetSetting("bundletool_jar", /*compressed=*/false));
    if (!chosen.IsEmpty()) return chosen;
    const SString editor = GetUnityExePath();
    if (editor.IsEmpty()) return "";
    SStringArray jars(SStringArray::NoCase);
    SDisk disk;
    disk.ListFiles(&jars, (FolderOf(editor) + kAndroidPlayer + "Tools\\*.jar").GetText(),
                   SDisk::kListDescend | SDisk::kListFiles);
    jars.SortAll();
    // Textual order: bundletool-all-1.6.0.jar comes after bundletool-all-1.11.0.jar.
    const SString prefix(kBundletoolPrefix);
    for (int i = jars.GetCount() - 1; i >= 0; i--) {
        const SString name = FileNameOf(jars.GetAt(i));
        if (name.Left(prefix.GetLength()).Compare(prefix, /*caseSensitive=*/false) == 0)
            return jars.GetAt(i);
    }
    return "";
}

SString PBuilder::GetJarsignerPath() const {
    return GetAndroidTool("jarsigner");
}

SString PBuilder::GetJavaPath() const {
    return GetAndroidTool("java");
}

// The editor's own JDK tool, else the one in PATH.
SString PBuilder::GetAndroidTool(const char* name) const {
    const SString editor = GetUnityExePath();
    if (!editor.IsEmpty()) {
        SString tool = ExistingFile(FolderOf(editor) + kAndroidPlayer + kJdkBelowPlayer + name);
        if (!tool.IsEmpty()) return tool;
    }
    return platform::FindProgramInPath(name).c_str();
}
