/*
 * Carries out the play commands: each takes a play build definition from the project and hands it
 * to the build page, whose worker builds it and then starts the result. The Windows and web paths
 * both pass through PrepareToPlay, which decides whether a new build may start at all.
 */
#include "builder/PBuilder.h"

#include "builder/PBuildHost.h"
#include "builder/PPageBuild.h"
#include "builder/PUnity.h"
#include "project/PProjectModel.h"
#include "shell/PShell.h"

namespace {
// The kind letter of scenes in asset listings.
constexpr const char* kSceneLetter = "S";
} // namespace

void PBuilder::PlayFromScene(const char* sceneUid) {
    if (!m_project.IsProjectOpen()) return;
    if (m_unity) m_unity->ResetColors();
    PlayWindowsBuild(/*live=*/true, sceneUid, /*debug=*/true);
}

void PBuilder::ChooseSceneAndPlay() {
    if (!m_project.IsProjectOpen()) return;
    const SString open = m_host.GetOpenSceneUid();
    if (!open.IsEmpty()) {
        PlayFromScene(open.GetText());
        return;
    }
    SStringArray scenes;
    m_project.ListAssets(scenes, kSceneLetter, /*unique=*/false);
    SString chosen;
    // A cancelled choice, an empty uid or a missing application ends the command without a build.
    if (!m_host.ChooseScene(scenes, chosen) || chosen.IsEmpty() || !HasApp()) return;
    // The picked scene must open in the editor first; if it does not, nothing is built.
    if (GetApp().OpenAsset(chosen.GetText(), nullptr, nullptr, /*force=*/false))
        PlayFromScene(chosen.GetText());
}

void PBuilder::PlayQuick() {
    PlayWindowsBuild(/*live=*/false, "", /*debug=*/true);
}

void PBuilder::BuildAndPlay() {
    PlayWindowsBuild(/*live=*/false, "", /*debug=*/false);
}

void PBuilder::PlayWebBuild() {
    PPageBuild* page = PrepareToPlay();
    if (!page) return;
    SJsonObj* build = m_project.GetPlayWebBuild();
    if (!build) {
        GetApp().ShowMessage(PPageBuild::kNoPlayWeb);
        return;
    }
    page->StartPlayBuild(build, /*live=*/false, "", /*debug=*/false);
}

void PBuilder::PlayWindowsBuild(bool live, const char* startItem, bool debug) {
    PPageBuild* page = PrepareToPlay();
    if (!page) return;
    SJsonObj* build = m_project.GetPlayWindowsBuild();
    if (!build) {
        GetApp().ShowMessage(PPageBuild::kNoPlayWindows);
        return;
    }
    page->StartPlayBuild(build, live, startItem, debug);
}

PPageBuild* PBuilder::PrepareToPlay() {
    // Callers use GetApp without a check of their own because a page is returned only when HasApp
    // held here.
    if (!m_project.IsProjectOpen() || !HasApp()) return nullptr;
    PShell& app = GetApp();
    app.SelectPage(PPage::kBuildPage);
    AbortBuild();
    PPageBuild* page = app.GetPageBuild();
    // AbortBuild does not wait, so a worker still running gives null and the command has to be
    // given again later.
    return page && !page->IsBuilding() ? page : nullptr;
}
