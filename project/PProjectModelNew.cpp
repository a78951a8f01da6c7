/*
 * Creates a new project on disk: its folders, its document file and the files of the template.
 * NewProject checks the name and the target, makes the folders, has MakeDefaultDocument fill a
 * document from the constants here, a program resource and the vocabulary's colors, saves it and
 * copies the template last. The document is a local one, so the model's own document stays as it
 * is and the new project is not opened. The result is the path of the saved file, or an empty
 * string on failure.
 */
#include "project/PProjectModel.h"

#include "core/base/Characters.h"
#include "core/disk/ProgramData.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/io/SMem.h"
#include "core/text/SPath.h"
#include "project/PProjectHost.h"
#include "project/ProjectFolders.h"
#include "project/VOCABULARY.h"

namespace {

constexpr int kStarterScenarioResource = 159;
constexpr int kProjectVersion = 15;
constexpr const char* kProjectExtension = ".varnok";
constexpr const char* kTemplateFolder = "Template\\";

// Parents stand before their children because the folders are created in this order. Each entry
// ends in a backslash and is appended to the project folder as it stands.
constexpr const char* kProjectSubFolders[] = {"ASSET\\",
                                              "ASSET\\CINEMATIC\\",
                                              "ASSET\\DIALOG\\",
                                              "ASSET\\OBJECT\\",
                                              "ASSET\\PLAYER\\",
                                              "ASSET\\SCENE\\",
                                              "ASSET\\EFFECT\\",
                                              "ASSET\\ROLE\\",
                                              "IMAGE\\",
                                              "PLATFORM\\",
                                              "PLATFORM\\ANDROID\\",
                                              "PLATFORM\\IOS\\",
                                              "SCENARIO\\",
                                              "SONG\\",
                                              "SOUND\\",
                                              "TEMP\\",
                                              "TEXT\\"};

// The game settings of a new project after its name, in their order; all are texts.
struct GAME_DEFAULT {
    const char* key;
    const char* value;
};
constexpr GAME_DEFAULT kGameDefaults[] = {
    {"version", "1.0.0"},
    {"width", "1820"},
    {"height", "1024"},
    {"font", "Cartoon"},
    {"lightAmbient", "255"},
    {"balloonImageMargin", "10,10,63,33"},
    {"balloonTextMargin", "10,10,11,36"},
    {"choiceMargin", "10,150,10,10"},
};
constexpr const char* kInitScript =
    "// this script is called when a new game is started or when a previous game is loaded\r\n"
    "// you can set here your variables that will be initialized even for old savegames";
// The text "1" switches English on in the way IsSwitchedOn reads it, while "native" and "default"
// hold a language's name for GetChosenLanguage to look up.
constexpr const char* kDefaultLanguages = R"({"english": "1", "os": "1", "native": "English",
    "default": "English"})";
constexpr const char* kDefaultBuilds = R"({"builds": [
    {"platform": "WINDOWS", "name": "windows"},
    {"platform": "WINDOWS", "name": "play_windows"},
    {"platform": "WEB", "name": "play_web", "distribution": "Local"}]})";
// The game's interface: each element's active, x, y, width and height first.
constexpr const char* kDefaultLayout = R"({
    "autosave": {"active": true, "width": 128, "height": 128},
    "bag": {"active": true, "x": 1688, "y": 0, "width": 128, "height": 128, "horz": 2,
        "rclick": true},
    "detach": {"active": false, "x": 0, "y": 128, "width": 128, "height": 128, "horz": 2,
        "bag": "Enabled"},
    "items": {"active": true, "x": 0, "y": 880, "width": 1820, "height": 128, "horz": 3,
        "vert": 2, "bag": "Enabled", "dynamic": false},
    "legend": {"active": true, "x": 160, "y": 16, "width": 1500, "height": 32, "horz": 3,
        "align": "Top"},
    "magnify": {"active": true, "x": 0, "y": 0, "width": 400, "height": 400, "zoom": 200},
    "menu": {"active": true, "x": 1688, "y": 128, "width": 128, "height": 128, "horz": 2,
        "bag": "Enabled"},
    "players": {"active": false, "x": 1688, "y": 256, "width": 128, "height": 512, "vert": 3,
        "bag": "Enabled"},
    "shutup": {"active": true, "x": 1688, "y": 0, "width": 128, "height": 128, "horz": 2}})";

void AddGameDefaults(SJsonObj& game, const SString& name) {
    game.SetString("name", name);
    for (const GAME_DEFAULT& setting : kGameDefaults)
        game.SetString(setting.key, setting.value);
    game.GetObj("scripts")->SetString("init", kInitScript);
    game.GetObj("languages")->Parse(kDefaultLanguages, nullptr);
    // The list is parsed into a holder object of its own, and just its "builds" member is copied
    // over, beside the settings the game already has.
    SJsonObj builds;
    builds.Parse(kDefaultBuilds, nullptr);
    builds.CopyMemberTo("builds", &game);
}

// Names and values run in parallel: the value at an index belongs to the name at that index, so
// colorValues needs at least as many entries as colorNames.
void AddPalette(SJsonObj& palette, const VOCABULARY& vocabulary) {
    const SStringArray& names = vocabulary.colorNames;
    for (int i = 0; i < names.GetCount(); i++)
        palette.SetInt(names.GetAt(i).GetText(), vocabulary.colorValues[i]);
}

// The document of a new project named after its file's title.
void MakeDefaultDocument(SJsonObj& document, const SString& name,
                         const VOCABULARY& vocabulary) {
    // The version is stored as the text "15" and not as a number.
    document.GetObj("general")->SetString("version", SString().Format("%d", kProjectVersion));
    SJsonObj* project = document.GetObj("project");
    AddGameDefaults(*project->GetObj("game"), name);
    // The starting scenario is read from a resource built into the program, so it needs no file on
    // disk.
    SMem scenario("BINARY", kStarterScenarioResource);
    document.GetObj("scenario")->Read(&scenario, -1);
    AddPalette(*project->GetObj("palette"), vocabulary);
    project->GetObj("layout")->Parse(kDefaultLayout, nullptr);
}

} // namespace

// The folder must end in a backslash, since the subfolder is simply appended: "C:\Games\Quest\"
// gives "C:\Games\Quest\IMAGE\". The first folder that cannot be created ends the work with false.
bool PProjectModel::CreateProjectFolders(const char* folder) {
    if (!folder || !*folder) return false;
    SDisk disk;
    if (!disk.CreateFolder(folder)) return false;
    for (const char* subFolder : kProjectSubFolders)
        if (!disk.CreateFolder((SString(folder) + subFolder).GetText())) return false;
    return true;
}

SString PProjectModel::NewProject(const char* parentFolder, const char* name) {
    // The name serves as both folder name and file name, so it is checked before any path is built
    // from it.
    if (!IsIdentifier(name, 0)) return SString();
    SPath file;
    // The file sits in a folder of its own name: the parent "C:\Games\" and the name "Quest" give
    // "C:\Games\Quest\Quest.varnok". The parent has to end in a backslash, and a null parent
    // leaves the path relative until GetFullPath.
    file.Set((SString(parentFolder ? parentFolder : "") + name + "\\" + name + kProjectExtension)
                 .GetText());
    if (!file.IsFile()) return SString();
    SString path = file.GetFullPath();
    // The test is for the project file and not its folder, so a folder of that name without the
    // file passes. This refusal shows a message; the others here just return an empty string.
    if (SDisk().Exists(path.GetText())) {
        m_host.ShowMessage("This project already exists");
        return SString();
    }
    SString folder = GetPathFolder(file);
    if (!CreateProjectFolders(folder.GetText())) return SString();
    SJsonObj document;
    MakeDefaultDocument(document, file.GetTitle(), m_vocabulary);
    if (!document.SaveFile(path.GetText(), 0, kProjectFileFlags)) return SString();
    // The template is copied after the document is saved and does not decide the result: the path
    // is returned however the copy went.
    SDisk().CopyFolder((GetProgramDataFolder(GetExeFolder()) + kTemplateFolder).GetText(),
                       folder.GetText(), /*onlyChanged=*/false);
    return path;
}
