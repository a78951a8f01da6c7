/*
 * Opens, saves and closes the project, telling the host at each stage. Opening reads the file into
 * m_document, upgrades it, and only then sets the path and derives the languages, palette and
 * asset registry from the project. The registry holds pointers into the document, and the project
 * languages point into the language table, so closing has to empty things in a fixed order. Work
 * of other libraries goes through registered providers, with do-nothing ones standing in.
 */
#include "project/PProjectModel.h"

#include <cctype>
#include <cerrno>
#include <string>
#include <vector>

#include "core/disk/PathTexts.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SMem.h"
#include "project/PAssetProvider.h"
#include "project/PLibraryItems.h"
#include "project/PProjectHost.h"
#include "project/PScenarioScripts.h"
#include "project/ProjectFolders.h"
#include "project/VOCABULARY.h"

namespace {

constexpr int kLanguagesResource = 157;
constexpr const char* kCustomLanguagesFile = "LOCALIZATION.jsn";
constexpr const char* kNameClashText =
    "These assets were left out, another asset having the same name:";
constexpr int kHexDigitsOfByte = 2;
constexpr const char* kNoProjectOpen = "no project is open";
constexpr const char* kSkippedLanguagesText =
    "These languages of TEXT\\LOCALIZATION.jsn were left out, their code being empty or "
    "already taken:";

// Why the path of a project file that was read cannot be the open project's path:
// the name in it that holds a character a path may not hold, and what to do.
SString DescribeRefusedProjectPath(const char* path) {
    // A negative index means that no character was refused, which leaves the length as the reason.
    const int refused = SPath::FindRefusedCharacter(path);
    if (refused < 0)
        return "The project cannot be opened: its full path is longer than the " +
               SString(SPath::kMaxFullPath - 1) +
               " characters a path may have; move the project to a shorter path and open it again.";
    // Widens the refused position to the whole name between separators: for index 4 in D:\a?b\c,
    // start stops at 3 and end at 6, giving a?b.
    const char* start = path;
    const char* at = path + refused;
    for (const char* c = path; c < at; c++)
        if (*c == '\\' || *c == '/') start = c + 1;
    const char* end = at;
    while (*end && *end != '\\' && *end != '/')
        end++;
    SString name;
    name.SetN(start, int(end - start));
    // A control character would not show in the message, so its hex value is given. The cast keeps
    // bytes above 127 from counting as negative, and so as control characters, where char is
    // signed.
    SString character =
        static_cast<unsigned char>(*at) < ' '
            ? "the control character 0x" + SString().FromHex(uint8_t(*at), kHexDigitsOfByte)
            : "'" + SString(*at) + "'";
    return "The project cannot be opened: the name " + name + " in its path holds " + character +
           ", which a name may not hold here; rename it without that character and open the "
           "project again.";
}

} // namespace

namespace {

// The text with a capital first letter and a closing point.
SString AsSentence(const SString& text) {
    // "no project is open" becomes "No project is open."; an empty text stays empty, and a text
    // that already ends with a point gets no second one.
    std::string sentence = text.GetText();
    if (!sentence.empty())
        sentence[0] = char(std::toupper(static_cast<unsigned char>(sentence[0])));
    if (!sentence.empty() && sentence.back() != '.') sentence += '.';
    return SString(std::move(sentence));
}

// The host of a model given none: it asks and tells nothing.
PProjectHost& GetQuietHost() {
    // Static, so the reference a model keeps in m_host outlives the call.
    static PProjectHost quiet;
    return quiet;
}

} // namespace

PProjectModel::PProjectModel() : PProjectModel(GetQuietHost()) {}

// Members are initialised in the order of their declaration, so m_versioning receives the model
// before m_host is bound; its constructor must not use the host.
PProjectModel::PProjectModel(PProjectHost& host) : m_versioning(*this), m_host(host) {
    FillVocabulary(m_vocabulary);
}

PProjectModel::~PProjectModel() = default;

bool PProjectModel::LoadBuiltInLanguages() {
    SMem text("BINARY", kLanguagesResource);
    SJsonObj document;
    // Returning before LoadBuiltIn leaves the language table untouched when the resource is empty
    // or does not parse.
    if (text.GetSize() == 0 || !document.Read(&text, -1)) return false;
    m_languages.LoadBuiltIn(document);
    return true;
}

// Each failure return comes before m_projectPath is set and clears the document, so a failed
// opening leaves neither a path nor half-read data behind.
bool PProjectModel::OpenProject(const char* path, bool addToRecent) {
    if (IsProjectOpen()) CloseProject();
    m_projectPath.Set("");
    m_host.UpdateTitle();
    if (int readError = 0; !ReadProjectFile(path, readError)) {
        // The author sees the path as the desktop writes it, and where its links go
        // round when they do, else why the system could not read it.
        SString shown = DescribeLinkLoop(SString(path ? path : ""));
        if (shown.IsEmpty()) {
            shown = path ? path : "";
            shown.ReplaceChar('\\', '/');
            // An error of 0 means that the bytes were read but did not parse, so there is no
            // system reason to add.
            if (readError != 0) shown += ": " + DescribeError(readError);
        }
        m_host.ShowMessage((SString("The project file cannot be read:\r\n") + shown).GetText());
        m_document.Clear();
        return false;
    }
    // Tried on a local path first, so that a refusal leaves m_projectPath empty. The path is
    // neither null nor empty here, as ReadProjectFile has refused both.
    SPath projectPath;
    if (projectPath.Set(path) == SPath::kInvalid) {
        m_host.ShowMessage(DescribeRefusedProjectPath(path).GetText());
        m_document.Clear();
        return false;
    }
    // A document without a "general" object counts as version 0.
    const SJsonObj* general = SJsonItem::AsObj(m_document.Get("general"));
    int version = general ? ParseInt(general->GetString("version").GetText()) : 0;
    // The upgrade works on the document before the palette and the registry are taken from it, so
    // neither can hold anything from before the upgrade.
    if (!m_versioning.UpgradeProject(version, path, &m_document)) {
        m_document.Clear();
        return false;
    }
    // From here on the project counts as open. The folder getters below need the path: without it
    // they give relative texts such as TEMP\.
    m_projectPath = projectPath;
    MakeOwnFolder(GetProjectTempFolder());
    // The custom records have to be in the table before LoadProjectLanguages collects pointers to
    // the languages switched on.
    LoadCustomLanguages();
    LoadProjectLanguages();
    LoadPalette();
    RegisterAssets();

    m_host.OnProjectOpened(*m_document.GetObj("scenario"));
    CreateDefaultAssets();
    if (addToRecent) m_host.AddRecentProject(m_projectPath.GetFullPath().GetText());
    m_host.OnProjectShown();
    m_host.UpdateTitle();
    return true;
}

bool PProjectModel::ReadProjectFile(const char* path, int& readError) {
    // Preset for a null or empty path, which is reported like a missing file.
    readError = ENOENT;
    if (!path || !*path) return false;
    SMem text;
    // Cleared so that an error left by an earlier call is not reported as this one's; a failure
    // that sets no errno is reported as EIO.
    errno = 0;
    if (!text.LoadFile(path)) {
        readError = errno != 0 ? errno : EIO;
        return false;
    }
    readError = 0;
    return m_document.Read(&text, -1);
}

void PProjectModel::LoadCustomLanguages() {
    SJsonObj languages;
    SString path = GetProjectTextFolder() + kCustomLanguagesFile;
    // A project whose file cannot be loaded goes on with the built-in languages, without a
    // message.
    if (!languages.LoadFile(path.GetText())) return;
    std::vector<SString> skipped = m_languages.LoadCustom(languages);
    if (skipped.empty()) return;
    SString text(kSkippedLanguagesText);
    for (const SString& name : skipped)
        text += "\r\n" + name;
    m_host.ShowMessage(text.GetText());
}

// Adds one entry for each colour name, even without a "palette" object, so that an index into
// colorNames also fits m_palette.
void PProjectModel::LoadPalette() {
    m_palette.RemoveAll();
    const SJsonObj* project = SJsonItem::AsObj(m_document.Get("project"));
    const SJsonObj* palette = project ? SJsonItem::AsObj(project->Get("palette")) : nullptr;
    const SStringArray& names = m_vocabulary.colorNames;
    for (int i = 0; i < names.GetCount(); i++)
        m_palette.Add(palette ? palette->GetInt(names.GetAt(i).GetText()) : 0);
}

// CloseProject leaves m_palette as it is, so the colours of the last project stay in use; the
// defaults serve while the palette is still empty.
int PProjectModel::GetNamedColor(int index) const {
    if (index < 0) return 0;
    if (index < m_palette.GetCount()) return m_palette[index];
    const SArray<int>& defaults = m_vocabulary.colorValues;
    return index < defaults.GetCount() ? defaults[index] : 0;
}

// Writes the colour to the document, which is what gets saved, and to m_palette, which
// GetNamedColor reads; the two have to change together. The modified flag is not touched here.
bool PProjectModel::SetPaletteColor(int index, int color) {
    const SStringArray& names = m_vocabulary.colorNames;
    SJsonObj* project = GetProjectJson();
    if (!project || index < 0 || index >= names.GetCount() || index >= m_palette.GetCount())
        return false;
    project->GetObj("palette")->SetInt(names.GetAt(index).GetText(), color);
    m_palette[index] = color;
    return true;
}

// Two names that differ only in letter case would share one folder where the file
// system ignores case: the first registers, the others are reported.
void PProjectModel::RegisterAssets() {
    SString clashes;
    for (int kind = 0; kind < kAssetKindCount; kind++) {
        SJsonArray* assets = GetAssetsJson(kind);
        for (int i = 0; assets && i < assets->GetCount(); i++) {
            SJsonObj* asset = assets->GetObjAt(i);
            SString uid = asset->GetString("uid");
            // An asset stored in the array of another kind than its name tells is passed over
            // without a message.
            if (GetAssetKindOfName(uid.GetText()) != kind) continue;
            // Checked against all names registered so far, so the first in kind and array order
            // wins. An asset left out stays in the document and is saved with it, but lookups do
            // not find it.
            if (IsNameTaken(uid.GetText()))
                clashes += "\r\n" + uid;
            else
                m_registry.Add(uid, asset, /*isScene=*/kind == kAssetScene);
        }
    }
    if (!clashes.IsEmpty()) m_host.ShowMessage((SString(kNameClashText) + clashes).GetText());
}

bool PProjectModel::SaveProject(SString* failure) {
    if (!IsProjectOpen()) return TellFailure(failure, kNoProjectOpen);
    // Open pages may hold edits the document lacks, so they have to write them before the file is
    // made.
    m_host.FlushPages();
    const SString path = m_projectPath.GetFullPath();
    // errno is read straight after the failed save, before another call can change it. The
    // modified flag is cleared only after success.
    if (!m_document.SaveFile(path.GetText(), 0, kProjectFileFlags, /*followLinks=*/true))
        return TellFailure(failure, DescribeUnwritable(path.GetText(), errno));
    SetModified(false);
    return true;
}

bool PProjectModel::SaveProjectOrTell() {
    if (!IsProjectOpen()) return false;
    SString failure;
    if (SaveProject(&failure)) return true;
    m_host.ShowMessage((SString(kSaveFailedText) + " " + AsSentence(failure)).GetText());
    return false;
}

// The pages let go first, then the registry is emptied, and only later is the document cleared,
// because the registry's pointers lead into it. Nothing is saved here.
void PProjectModel::CloseProject() {
    m_host.OnProjectClosing();
    // Workers find nothing from here on, before the objects go.
    m_registry.RemoveAll();
    m_host.OnProjectClosed();
    SetModified(false);
    m_projectPath.Set("");
    m_host.UpdateTitle();
    m_host.SetTip("");
    m_document.Clear();
    // This destroys records that m_projectLanguages may still point to, so that list is emptied at
    // once, before the host is called again.
    m_languages.ClearCustom();
    m_projectLanguages.RemoveAll();
    m_host.OnProjectEnded();
}

void PProjectModel::SetModified(bool modified) {
    // The exchange sets the flag and gives its old value in one step, so when two threads set the
    // same value, only one of them tells the host.
    if (m_modified.exchange(modified) != modified) m_host.OnModifiedChanged(modified);
}

// Callers get a usable provider without testing for null; registering null brings back the quiet
// one.
PAssetProvider& PProjectModel::GetAssetProvider() const {
    static PAssetProvider quiet;
    return m_assetProvider ? *m_assetProvider : quiet;
}

PScenarioScripts& PProjectModel::GetScenarioScripts() const {
    static PScenarioScripts quiet;
    return m_scenarioScripts ? *m_scenarioScripts : quiet;
}

// The quiet one answers false for an item's JSON but true for unpacking, so having no files to
// unpack does not count as a failure.
PLibraryItems& PProjectModel::GetLibraryItems() const {
    static PLibraryItems quiet;
    return m_libraryItems ? *m_libraryItems : quiet;
}
