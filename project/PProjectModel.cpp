#include "project/PProjectModel.h"

#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SMem.h"
#include "project/ProjectFolders.h"
#include "project/VOCABULARY.h"

namespace {

constexpr int kLanguagesResource = 157;
constexpr const char* kCustomLanguagesFile = "LOCALIZATION.jsn";

} // namespace

PProjectModel::PProjectModel() : m_versioning(*this) {}

PProjectModel::~PProjectModel() = default;

bool PProjectModel::LoadBuiltInLanguages() {
    SMem text("BINARY", kLanguagesResource);
    SJsonObj document;
    if (text.GetSize() == 0 || !document.Read(&text, -1)) return false;
    m_languages.LoadBuiltIn(document);
    return true;
}

bool PProjectModel::OpenProject(const char* path, bool addToRecent) {
    if (IsProjectOpen()) CloseProject();
    ProjectPath.Set("");
    UpdateTitle();
    if (!ReadProjectFile(path)) {
        ShowMessage(
            (SString("The project file cannot be read:\r\n") + (path ? path : "")).GetText());
        m_document.Clear();
        return false;
    }
    const SJsonObj* general = SJsonItem::AsObj(m_document.Get("general"));
    int version = general ? ParseInt(general->GetString("version").GetText()) : 0;
    if (!m_versioning.UpgradeProject(version, path, &m_document)) {
        m_document.Clear();
        return false;
    }
    ProjectPath.Set(path);
    SDisk().CreateFolder(GetProjectTempFolder().GetText());
    LoadCustomLanguages();
    LoadProjectLanguages();
    LoadPalette();
    RegisterAssets();

    OnProjectOpen();
    LoadSwitches();
    if (LoadScenario(*m_document.GetObj("scenario"))) ShowNoBox();
    for (int kind = 0; kind < kAssetKindCount; kind++)
        RefreshAssetList(kind, /*refreshScripts=*/kind == kAssetEffect);
    EnableProjectControls(true);
    EnableProjectButtons(true);
    PrepareRender(1.0f);
    ReloadPreview();
    CreateDefaultAssets();
    if (addToRecent) AddRecentProject(ProjectPath.GetFullPath().GetText());
    ShowProjectToolbar();
    SelectPage(kScenarioPage);
    UpdateTitle();
    return true;
}

bool PProjectModel::ReadProjectFile(const char* path) {
    SMem text;
    return path && *path && text.LoadFile(path) && m_document.Read(&text, -1);
}

void PProjectModel::LoadCustomLanguages() {
    SJsonObj languages;
    SString path = GetProjectTextFolder() + kCustomLanguagesFile;
    if (languages.LoadFile(path.GetText())) m_languages.LoadCustom(languages);
}

void PProjectModel::LoadPalette() {
    m_palette.RemoveAll();
    if (!Vocabulary) return;
    const SJsonObj* project = SJsonItem::AsObj(m_document.Get("project"));
    const SJsonObj* palette = project ? SJsonItem::AsObj(project->Get("palette")) : nullptr;
    const SStringArray& names = Vocabulary->colorNames;
    for (int i = 0; i < names.GetCount(); i++)
        m_palette.Add(palette ? palette->GetInt(names.GetAt(i).GetText()) : 0);
}

void PProjectModel::RegisterAssets() {
    for (int kind = 0; kind < kAssetKindCount; kind++) {
        SJsonArray* assets = GetAssetsJson(kind);
        for (int i = 0; i < assets->GetCount(); i++) {
            SJsonObj* asset = assets->GetObjAt(i);
            SString uid = asset->GetString("uid");
            if (GetAssetKindOfName(uid.GetText()) == kind)
                m_registry.Add(uid, asset, /*isScene=*/kind == kAssetScene);
        }
    }
}

bool PProjectModel::SaveProject() {
    if (!IsProjectOpen()) return false;
    FlushPages();
    if (!m_document.SaveFile(ProjectPath.GetFullPath().GetText(), 0, kProjectFileFlags))
        return false;
    SetModified(false);
    return true;
}

void PProjectModel::CloseProject() {
    StopWebPreview();
    CloseAllAssets();
    ShowNoBox();
    ClearScenarioView();
    ClearBuildConsole();
    OnProjectClose();
    // Workers find nothing from here on, before the objects go.
    m_registry.RemoveAll();
    ClearAssetLists();
    ResetPages();
    SetModified(false);
    ProjectPath.Set("");
    UpdateTitle();
    SetTip("");
    m_document.Clear();
    m_languages.ClearCustom();
    m_projectLanguages.RemoveAll();
    EnableProjectControls(false);
    EnableProjectButtons(false);
    ShowStartPage();
}

void PProjectModel::SetModified(bool modified) {
    if (m_modified.exchange(modified) != modified) OnModifiedChanged(modified);
}
