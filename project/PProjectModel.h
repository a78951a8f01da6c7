#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SPath.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "project/AssetNames.h"
#include "project/Forward.h"
#include "project/LANGUAGE.h"
#include "project/PAssetRegistry.h"
#include "project/PLanguageTable.h"
#include "project/PVersioning.h"
#include "project/VOCABULARY.h"

// The open project: its document, asset registry, settings and languages, and
// opening, saving and closing. It tells its host the questions and moments of
// each step, in the steps' order, and hands the work of other libraries to the
// providers they register.
class PProjectModel {
public:
    // What the hooks of the asset operations pass and answer: style bits of
    // the name box, the standard box of Retry and Cancel, busy tasks (the
    // object's rebuild takes its name; the library loading, the sheet it
    // opens at its end) and the library sheets.
    static constexpr uint32_t kInputNameChars = 0x20000; // letters, digits and '_'
    static constexpr uint32_t kInputUpperCase = 0x8000;
    static constexpr int kBoxRetryCancel = 4;
    static constexpr int kBoxRetry = 3;
    static constexpr int kTaskUpdateObject = 1;
    static constexpr int kTaskLoadLibraries = 6;
    static constexpr int kSheetLibObject = 7;
    static constexpr int kSheetLibScene = 8;
    // What the author is told when the project could not be saved, why following.
    static constexpr const char* kSaveFailedText = "The project could not be saved.";

    // Without a host, the model asks and tells nothing.
    PProjectModel();
    explicit PProjectModel(PProjectHost& host);
    ~PProjectModel();
    PProjectModel(const PProjectModel&) = delete;
    PProjectModel& operator=(const PProjectModel&) = delete;

    // Start-up: the built-in languages and the term table from the program's
    // language document. False, leaving both empty, when it is missing or
    // does not parse.
    bool LoadBuiltInLanguages();
    // The fixed name lists, filled at construction and read-only afterwards.
    const VOCABULARY& GetVocabulary() const { return m_vocabulary; }

    // Life of a project. Opening an unreadable file tells the author and leaves
    // no project open; an open project is closed first, unsaved. Saving writes
    // through a temporary file, so a failed save leaves the old file and the
    // modified flag as they were, and says why in failure. SaveProjectOrTell
    // tells the author why through the host; a project that is not open is
    // no failure to tell.
    bool OpenProject(const char* path, bool addToRecent);
    bool SaveProject(SString* failure = nullptr);
    bool SaveProjectOrTell();
    void CloseProject();
    bool IsModified() const { return m_modified; }
    // Tells the host only when the flag changes.
    void SetModified(bool modified);

    // The document: settings and every asset. Pages edit it on the main thread.
    SJsonObj& GetProjectDocument() { return m_document; }
    const SJsonObj& GetProjectDocument() const { return m_document; }

    // The full path of the open project file; empty while no project is open.
    // Opening and closing set it on the main thread; setting it alone takes a
    // folder as the open project's without reading any file.
    const SPath& GetProjectFilePath() const { return m_projectPath; }
    void SetProjectFilePath(const char* path) { m_projectPath.Set(path); }
    // True when the project path has a folder part.
    bool IsProjectOpen() const;
    // The project folder and its fixed sub-folders, each ending with '\'. Without
    // an open project the sub-folders come as relative texts ("TEMP\").
    SString GetProjectFolder() const;
    SString GetProjectTempFolder() const;
    SString GetProjectTextFolder() const;
    SString GetProjectAssetFolder() const;
    SString GetProjectBinariesFolder() const;

    // Asset folders of the open project, each ending with '\'; empty for a kind
    // outside 0..6 or a name that is no asset name. With create set, STILL and
    // PACK are made (with their parents) while a project is open.
    SString GetAssetKindFolder(int kind) const;
    SString GetAssetFolder(const char* name) const;
    SString GetAssetAnimFolder(const char* name) const;
    SString GetAssetIconFolder(const char* name) const;
    SString GetAssetLayerFolder(const char* name) const;
    SString GetAssetStillFolder(const char* name, bool create) const;
    SString GetAssetMediaFolder(const char* name) const;
    SString GetAssetPackFolder(const char* name, bool create) const;
    SString GetAssetVoiceFolder(const char* name) const;

    // Top-level members of the document, made when missing or of another kind;
    // null while no project is open.
    SJsonArray* GetRolesJson() { return GetAssetsJson(kAssetRole); }
    SJsonArray* GetScenesJson() { return GetAssetsJson(kAssetScene); }
    SJsonArray* GetDialogsJson() { return GetAssetsJson(kAssetDialog); }
    SJsonArray* GetObjectsJson() { return GetAssetsJson(kAssetObject); }
    SJsonArray* GetPlayersJson() { return GetAssetsJson(kAssetPlayer); }
    SJsonArray* GetCinematicsJson() { return GetAssetsJson(kAssetCinematic); }
    SJsonArray* GetEffectsJson() { return GetAssetsJson(kAssetEffect); }
    SJsonArray* GetAdjustments();
    SJsonObj* GetProjectJson();

    // Lookups by exact name (letter case counts), safe on any thread. The
    // objects belong to the document and live until the project closes.
    SJsonObj* FindAsset(const char* name) const;
    // Null unless the name is an object's.
    SJsonObj* FindObject(const char* name) const;
    // The object named by the object's "clone", or the object itself when that
    // is empty; one level only.
    SJsonObj* FindCloneSource(const char* name) const;
    SString GetAssetUidBySid(int sid) const;
    // Hands out 1, 2, 3, ... from the document's counter; 0 without a project.
    int NextAssetId();
    // Replaces the old name by the new one (none: empty) in the game's effect
    // settings, which are shown again when one changed.
    void RenameGameEffectReferences(const char* oldName, const char* newName);

    // Game settings. The object accessors make "project", "game" and the
    // member when missing; null without a project.
    SJsonObj* GetGameJson();
    SJsonObj* GetSavegameJson();
    SJsonArray* GetBuilds();
    SJsonObj* GetLanguagesJson();
    SJsonObj* GetCreditsJson();
    SJsonObj* GetScriptsJson();
    // The values and finders only read, so the build worker may call them; a
    // missing setting takes its default.
    SString GetGameNameRaw() const;
    // Letters and digits of the name, accents removed; "NoName" when none are left.
    SString GetGameName() const;
    // UTF-8; a title starting with '@' is taken as it is after it.
    SString GetGameTitle() const;
    SString GetGameAuthor() const;
    // The build record's own package first, when given and not empty.
    SString GetGamePackage(const SJsonObj* build) const;
    // Always three numbers: "1.0.0" when empty.
    SString GetGameVersion() const;
    int GetSavegameVersion() const;
    SString GetEarlyAccessDate() const;
    SString GetGameCopyright() const;
    uint8_t GetSplashDuration(int splash) const;
    bool IsSavegameEnabled() const;
    bool HasGameServer() const;
    // Ending with '/' (or a '\' it had); empty, like the server game, unless both are set.
    SString GetGameServer() const;
    SString GetServerGame() const;
    int GetGameWidth() const;
    int GetGameHeight() const;
    float GetGameAspect() const;
    // The fitting mode for screens narrower (less) or wider than the game.
    int GetRatioMode(bool less) const;
    SString GetGameFont() const;
    SString GetGameAdjustment() const;
    SString GetHudAdjustment() const;
    SJsonObj* GetPlayWindowsBuild() const;
    SJsonObj* GetPlayWebBuild() const;
    // Inserts each adjustment's name once at its sorted place; the list is not emptied.
    void ListAdjustments(SStringArray& list) const;
    // The scene becomes the role's only scene; an empty or unknown scene only clears.
    void SetSceneRole(const char* role, const char* scene);

    // Languages. The project languages are those switched on in the settings,
    // in slot order; the native and default languages fall back to the first.
    LANGUAGE* GetLanguage(int slot) const { return m_languages.GetLanguage(slot); }
    LANGUAGE* FindLanguage(const char* id) const { return m_languages.FindLanguage(id); }
    LANGUAGE* FindLanguageByName(const char* key) const {
        return m_languages.FindLanguageByName(key);
    }
    void LoadProjectLanguages();
    const SArray<LANGUAGE*>& GetProjectLanguages() const { return m_projectLanguages; }
    LANGUAGE* GetNativeLanguage() const;
    LANGUAGE* GetDefaultLanguage() const;
    SString GetNativeLanguageName() const;
    SString GetDefaultLanguageName() const;
    SString GetNativeLanguageKey() const;
    // Names (upper-cased when asked) of the project languages, sorted.
    SStringArray ListProjectLanguages(bool upper) const;
    const std::vector<TERM>& GetTerms() const { return m_languages.GetTerms(); }

    // The value of each named colour of the vocabulary, from the open project's palette.
    const SArray<int>& GetPalette() const { return m_palette; }
    // The current colour (0x00BBGGRR) of the named colour at the index, which every
    // view and the build use: the last opened project's palette, the vocabulary's
    // default before any project opened; 0 for an index outside the names.
    int GetNamedColor(int index) const;
    // The named colour at the index takes the colour, in the project's "palette"
    // (made when missing or of another type) and in the current colours; false
    // without a project or for an index outside the names.
    bool SetPaletteColor(int index, int color);

    // New projects. The folder texts end with '\'. NewProject makes the folder
    // tree and the project file with its default document, and copies the
    // program's template folder into it; it answers the project file's path for
    // OpenProject, or empty. It refuses a name of other than letters, digits and
    // '_', and an existing project of that name ("This project already exists").
    static bool CreateProjectFolders(const char* folder);
    SString NewProject(const char* parentFolder, const char* name);

    // New assets. NewAsset asks for a name (or opens the library sheet of
    // scenes, and of objects when asked) and answers the name made, or empty.
    // CreateAsset makes the asset's folder, media and document object; the
    // library item applies to scenes and objects, the source picture to scenes
    // without one. It refuses an empty or invalid name and one equal, ignoring
    // case, to an existing asset's; a folder or file it cannot make takes back
    // all it added. quiet keeps the refusal to itself.
    SString NewAsset(int kind, bool fromLibrary);
    bool CreateAsset(const char* name, bool quiet, const LIBRARY* item, const char* sourcePicture);
    // Appends the default object of the name's kind (the library item's content
    // for scenes and objects) to the document; null for a name of no kind.
    // newAsset gives a new object its placeholder frame.
    SJsonObj* AddAssetJson(int sid, const char* name, bool newAsset, const LIBRARY* item);

    // Every reference of the assets to the old name takes the new one; without
    // a new name, the scenes' placed objects of the old name go.
    void RenameReferences(const char* oldName, const char* newName);

    // Listings, safe on any thread. The letters pick kinds ("SOPD", either case).
    // ListAssets inserts the names at their sorted places (once each when unique).
    void ListAssets(SStringArray& list, const char* letters, bool unique) const;
    // The asset objects in the order of their names.
    void ListAssetsSorted(SArray<SJsonObj*>& list, const char* letters) const;
    // Bits of ListTags: tags of the scenes' placed objects, labels, doors and
    // stills, and of the dialogs at any depth.
    static constexpr uint8_t kTagsOfObjects = 0x01;
    static constexpr uint8_t kTagsOfLabels = 0x02;
    static constexpr uint8_t kTagsOfDoors = 0x04;
    static constexpr uint8_t kTagsOfStills = 0x08;
    static constexpr uint8_t kTagsOfDialogs = 0x10;
    // "@tag" entries behind what the list holds, sorted and once each: the tags
    // of the listed scenes, dialogs, objects and players, then those the bits ask for.
    void ListTags(SStringArray& list, const char* letters, uint8_t flags);

    // Changing assets. Names taken ignoring case are refused, as for CreateAsset.
    // DeleteAsset moves the asset's folder to the trash, and answers false when
    // that fails, changing nothing.
    bool DeleteAsset(const char* name);
    // Without a new name the name box asks for one; quiet keeps refusals to itself.
    bool RenameAsset(const char* oldName, const char* newName, bool quiet);
    bool DuplicateAsset(const char* name);
    // Copies named after the source and each number from first to last (last
    // below 0: first); none is made when one name is taken or more than 1,001 asked.
    bool DuplicateAssetAs(const char* name, int first, int last);
    // A new object that shows the source's frames.
    bool DuplicateObjectClone(const char* name);
    // The assets' JSON, as an array, for pasting into another project.
    bool CopyAssetsToClipboard(const SStringArray* names);

    // Questions about scenes, objects and dialogs that need the project: its game
    // settings, scene list, other assets or languages. They make and change
    // nothing; the effect and adjustment answers and GetObjectAdjustment may be
    // asked from the build's workers. Anything but the expected kind of asset
    // gives the neutral result ("", false, -1, nothing added).
    SString GetSceneEffect(const SJsonObj* scene) const;
    SString GetSceneAdjustment(const SJsonObj* scene) const;
    SString GetSceneBackAdjustment(const SJsonObj* scene) const;
    // Mask layers "MA" to "MD" and far layers "FA" to "FD" by their index 0 to 3.
    SString GetSceneMaskAdjustment(const SJsonObj* scene, int layer) const;
    SString GetSceneFarAdjustment(const SJsonObj* scene, int layer) const;
    // The first scene of the scene list whose role is the name, the case of A to Z
    // ignored; empty when none.
    SString GetRoleScene(const char* role) const;
    // The largest depth scale in percent at which a scene draws the object: 100
    // without scenes, -1 when no scene places it.
    int GetObjectMaxScale(const char* object) const;
    // The animations ("NAME", or per direction "NAME.DIRECTION" for each direction
    // with frames) and sub-objects of the object, or of the one it clones (one
    // step only); false for anything but an object and for an unknown clone.
    bool ListObjectAnims(const SJsonObj* object, SStringArray& list, bool perDirection) const;
    bool ListObjectSubs(const SJsonObj* object, SStringArray& list) const;
    // The object's adjustment, else the game's.
    SString GetObjectAdjustment(const SJsonObj* object) const;
    // Each non-empty "name" of the elements of every array stored under the key
    // (exactly) anywhere in the document.
    void ListChildNames(SStringArray& list, const char* key);
    // The sentences (or choices) of a dialog as "id: text" in the native language,
    // sorted by text, each entry's tag 0 holding the id; strings the list held
    // before are completed from their tags too.
    bool ListDialogSentences(const SJsonObj* dialog, SStringArray& list) const;
    bool ListDialogChoices(const SJsonObj* dialog, SStringArray& list) const;
    // The walkers behind them: each listed sentence adds its text, tagged.
    void CollectDialogSentences(const SJsonArray* sentences, SStringArray& list) const;
    void CollectDialogChoices(const SJsonArray* sentences, SStringArray& list) const;
    // The first line of the sentence, at most 60 bytes, broken once after byte 30.
    SString GetDialogSentenceText(const char* dialog, int id) const;

    // Rewrites every reference to a renamed scenario box ("#NAME") in the game's
    // init script, the scenario's box scripts, role graphs, scene grid cells and
    // dialogs. When one changed, the asset editors close without writing back and
    // the project is marked modified.
    void RenameScenarioReference(const char* oldName, const char* newName);
    // Replaces each whole-word occurrence, letter case ignored, outside strings and
    // line comments; true when one was replaced.
    static bool ReplaceBoxReference(SString& script, const char* oldName, const char* newName);

    // Fixing the project, a busy task: the shell starts it when CanFixProject
    // allows, runs FixProject on the task's worker and FinishFixProject on the
    // window thread when it has ended.
    static constexpr int kFixIds = 0x1;
    static constexpr int kFixAssets = 0x2;
    static constexpr int kFixPreviews = 0x4;
    static constexpr int kFixReport = 0x10;
    static constexpr int kFixCleanBinaries = 0x20;
    // A project is open and the name list, when given, is not empty.
    bool CanFixProject(const SStringArray* names) const;
    // Repairs the identifiers and updates the named assets (every scene and
    // object when the list is null or empty) as the flags say.
    void FixProject(int flags, const SStringArray* names);
    // Makes every asset's "sid" and every scene item's "id" unique and below its
    // counter; a renumbered still takes its picture along.
    void FixProjectIds();
    // The same for one scene asset's items and timelines: the first holder of an
    // id below "nextID" keeps it; a still takes its picture along and a shot the
    // timeline entries naming its old id when no kept shot holds it. True when an
    // id or "nextID" changed.
    bool FixSceneIds(SJsonObj* scene);
    // Answers the number of assets updated.
    int FixProjectAssets(int flags, const SStringArray* names);
    // Cleans the build outputs when asked, saves; the busy page refreshes the
    // previews first.
    void FinishFixProject(int flags);

    // The providers of work that other libraries do; null (the default) for none.
    void SetAssetProvider(PAssetProvider* provider) { m_assetProvider = provider; }
    void SetScenarioScripts(PScenarioScripts* scripts) { m_scenarioScripts = scripts; }
    void SetLibraryItems(PLibraryItems* items) { m_libraryItems = items; }
    PProjectHost& GetHost() const { return m_host; }
    // The registered asset pipeline, or one that does nothing.
    PAssetProvider& GetAssetProvider() const;
    // The scenario boxes' scripts in board order, from the registered editor.
    void ListScenarioBoxScripts(std::vector<SCENARIO_BOX_SCRIPTS>& boxes) const;

private:
    // The project file leaves out what is empty, at any depth.
    static constexpr uint32_t kProjectFileFlags = SJsonItem::SkipEmpty | SJsonItem::DeepEmpty;

    SJsonArray* GetAssetsJson(int kind);
    PScenarioScripts& GetScenarioScripts() const;
    PLibraryItems& GetLibraryItems() const;
    // Opening's last step for a project without assets.
    void CreateDefaultAssets();
    // Asset operations.
    bool IsNameTaken(const char* name) const { return m_registry.FindNoCase(name) != nullptr; }
    // The refusal of a new asset's name, or null.
    const char* CheckAssetName(const char* name) const;
    bool MakeAssetFiles(SJsonObj* asset, const LIBRARY* item, const char* sourcePicture,
                        PAssetFiles& files);
    // A registered copy of the source under the new name with the next number;
    // a scene copy forgets its role unless keepRole.
    SJsonObj* AddAssetCopy(const SJsonObj& source, const char* newName, bool keepRole);
    // Takes an asset out of the document and the registry, and deletes it.
    void RemoveAssetObject(SJsonObj* asset);
    // Takes back what a failed operation added: its assets, the counter as
    // saved, its files; tells the author which asset failed, when named.
    void TakeBackAssets(const std::vector<SJsonObj*>& added, std::unique_ptr<SJsonItem> counter,
                        PAssetFiles& files, const char* failedName);
    bool CopyAssetFolder(const char* name, const char* newName, PAssetFiles& files);
    // The busy task rebuilds the object, then saves.
    void UpdateObjectLater(const SString& name);
    // The asset counter's member as it stands, to put back after a failure.
    std::unique_ptr<SJsonItem> SaveAssetCounter() const;
    void RestoreAssetCounter(std::unique_ptr<SJsonItem> saved);
    // Asks for a new name in the box: the old name, all but its letter selected.
    bool AskNewName(const char* oldName, SString& newName);
    // Asks, then checks the name, telling the author a refusal.
    bool AskValidNewName(const char* oldName, SString& newName);
    // The first refusal of a new name for an asset of the old one, or null.
    const char* CheckNewName(const char* oldName, const SString& newName) const;
    bool RenameAssetFolder(const char* oldName, const char* newName);
    void RenamePreviewPicture(const char* oldName, const char* newName);
    // Project steps of opening.
    // False when the document was not read: readError holds the system's error
    // number when the file could not be read, 0 when its bytes are no project.
    bool ReadProjectFile(const char* path, int& readError);
    void LoadCustomLanguages();
    void LoadPalette();
    void RegisterAssets();
    // A member object of project.game, made with its path when missing.
    SJsonObj* GetGameObj(const char* key);
    // A member object of project.game, without making anything; null when absent.
    const SJsonObj* FindGameMember(const char* key) const;
    SString GetGameString(const char* key) const;
    SString GetSavegameString(const char* key) const;
    SJsonObj* FindPlayBuild(const char* platform, const char* name, const char* distribution) const;
    LANGUAGE* GetChosenLanguage(const char* member) const;
    // Queries and repair.
    const SJsonObj* GetCloneSource(const SJsonObj* object) const;
    void CollectSentences(const SJsonArray* sentences, SStringArray& list, bool choicesOnly,
                          const SString& languageKey) const;

    VOCABULARY m_vocabulary;
    SPath m_projectPath;
    SJsonObj m_document;
    PAssetRegistry m_registry;
    PLanguageTable m_languages;
    SArray<LANGUAGE*> m_projectLanguages; // records of the table
    SArray<int> m_palette;
    PVersioning m_versioning;
    std::atomic<bool> m_modified = false;
    PProjectHost& m_host;
    PAssetProvider* m_assetProvider = nullptr;
    PScenarioScripts* m_scenarioScripts = nullptr;
    PLibraryItems* m_libraryItems = nullptr;
};
