#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "project/AssetNames.h"
#include "project/LANGUAGE.h"
#include "project/PAssetRegistry.h"
#include "project/PLanguageTable.h"
#include "project/PVersioning.h"

// The open project: its document, asset registry, settings and languages, and
// opening, saving and closing. The application object derives from it; the
// calls the model makes into the shell and the pages are virtual hooks with
// quiet defaults, called at their steps in that order.
class PProjectModel {
public:
    // Page numbers the model selects.
    static constexpr int kScenarioPage = 1;

    PProjectModel();
    virtual ~PProjectModel();
    PProjectModel(const PProjectModel&) = delete;
    PProjectModel& operator=(const PProjectModel&) = delete;

    // Start-up: the built-in languages and the term table from the program's
    // language document. False, leaving both empty, when it is missing or
    // does not parse.
    bool LoadBuiltInLanguages();

    // Life of a project. Opening an unreadable file tells the author and leaves
    // no project open; an open project is closed first, unsaved. Saving writes
    // through a temporary file, so a failed save leaves the old file and the
    // modified flag as they were. The save runs on the build worker too.
    bool OpenProject(const char* path, bool addToRecent);
    bool SaveProject();
    void CloseProject();
    // Lets the open pages write their state into the document.
    virtual void FlushPages() {}
    bool IsModified() const { return m_modified; }
    // Calls OnModifiedChanged only when the flag changes.
    void SetModified(bool modified);

    // The document: settings and every asset. Pages edit it on the main thread.
    SJsonObj& GetProjectDocument() { return m_document; }

    // Asset folders of the open project, each ending with '\'; empty for a kind
    // outside 0..6 or a name that is no asset name. With create set, STILL and
    // PACK are made (with their parents) while a project is open.
    static SString GetAssetKindFolder(int kind);
    static SString GetAssetFolder(const char* name);
    static SString GetAssetAnimFolder(const char* name);
    static SString GetAssetIconFolder(const char* name);
    static SString GetAssetLayerFolder(const char* name);
    static SString GetAssetStillFolder(const char* name, bool create);
    static SString GetAssetMediaFolder(const char* name);
    static SString GetAssetPackFolder(const char* name, bool create);
    static SString GetAssetVoiceFolder(const char* name);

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

    // Hooks that other parts of the program call as well.
    virtual void UpdateTitle() {}
    virtual void ShowMessage(const char*) {}
    virtual void OpenWebSite(const char*) {}

protected:
    // Hooks into the shell and the pages, in the order opening, closing and the
    // settings call them.
    virtual void OnModifiedChanged(bool) {}
    virtual void OnProjectOpen() {}
    // The build page reads its platform switches.
    virtual void LoadSwitches() {}
    // The scenario page loads the graph; on success ShowNoBox follows.
    virtual bool LoadScenario(SJsonObj&) { return true; }
    // The scenario page shows no box: no title, empty scripts and information.
    virtual void ShowNoBox() {}
    virtual void RefreshAssetList(int, bool) {}
    // True: the navigators' inputs, code search, scenario view and page tabs,
    // with the save button disabled; false: the page tabs.
    virtual void EnableProjectControls(bool) {}
    virtual void EnableProjectButtons(bool) {}
    virtual void PrepareRender(float) {}
    virtual void ReloadPreview() {}
    virtual void AddRecentProject(const char*) {}
    virtual void ShowProjectToolbar() {}
    virtual void SelectPage(int) {}
    virtual void StopWebPreview() {}
    virtual void CloseAllAssets() {}
    // The scenario view gets a new empty board and is disabled.
    virtual void ClearScenarioView() {}
    virtual void ClearBuildConsole() {}
    virtual void OnProjectClose() {}
    virtual void ClearAssetLists() {}
    // No current page, empty status line and code search.
    virtual void ResetPages() {}
    virtual void SetTip(const char*) {}
    virtual void ShowStartPage() {}
    virtual void ShowGameSettings() {}
    // The role page that has the role open refills its scene choice.
    virtual void RefreshSceneChoice(const char*) {}

private:
    SJsonArray* GetAssetsJson(int kind);
    // Project steps of opening.
    bool ReadProjectFile(const char* path);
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

    SJsonObj m_document;
    PAssetRegistry m_registry;
    PLanguageTable m_languages;
    SArray<LANGUAGE*> m_projectLanguages; // records of the table
    SArray<int> m_palette;
    PVersioning m_versioning;
    std::atomic<bool> m_modified = false;
};
