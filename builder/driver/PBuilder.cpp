/*
 * Holds the parts of the builder that outlast a single run: the table of compilers by asset kind,
 * the abort flag, the runtime folder and the live link. The constructor fills the table, and
 * CompileItem picks from it for the scene, object and player builds made on the caller's thread.
 * The abort flag and the used characters are each guarded by a lock of their own.
 */
#include "builder/PBuilder.h"

#include "assets/PAssetHost.h"
#include "assets/PCompute.h"
#include "builder/BuildValues.h"
#include "builder/PBuildHost.h"
#include "builder/PThreadBuild.h"
#include "builder/PUnity.h"
#include "builder/compilers/CinematicCompiler.h"
#include "builder/compilers/CompileRoleItem.h"
#include "builder/compilers/DialogCompiler.h"
#include "builder/compilers/EffectCompiler.h"
#include "builder/compilers/ObjectCompiler.h"
#include "builder/compilers/PlayerCompiler.h"
#include "builder/compilers/SceneCompiler.h"
#include "core/disk/SDisk.h"
#include "project/PProjectModel.h"
#include "project/Preferences.h"
#include "roles/PScenarioView.h"

// m_compute is made from *m_computeHost, so the class must declare the host before it: members are
// initialised in the order of declaration.
PBuilder::PBuilder(PProjectModel& project, PBuildHost& host, PSwitches& switches)
    : m_project(project), m_host(host), m_switches(switches),
      m_scenarioView(std::make_unique<PScenarioView>()),
      m_computeHost(std::make_unique<PAssetHost>()),
      m_compute(std::make_unique<PCompute>(*m_computeHost, switches)) {
    SetCompiler(kAssetCinematic, CompileCinematic);
    SetCompiler(kAssetDialog, CompileDialog);
    SetCompiler(kAssetEffect, CompileEffect);
    SetCompiler(kAssetObject, CompileObject);
    SetCompiler(kAssetPlayer, CompilePlayer);
    SetCompiler(kAssetRole, CompileRoleItem);
    // The leading :: names the free function; inside the class the plain name would find the
    // member BuildScene.
    SetCompiler(kAssetScene, ::BuildScene);
}

PBuilder::~PBuilder() = default;

// Only raises the flag; the run stops where it next asks IsBuildAborted. BuildGame clears the flag
// as it starts, so an abort requested before that is forgotten.
void PBuilder::AbortBuild() {
    CRITICAL_LOCK::Guard guard(m_abortLock);
    m_aborted = true;
}

bool PBuilder::IsBuildAborted() {
    CRITICAL_LOCK::Guard guard(m_abortLock);
    return m_aborted;
}

void PBuilder::Log(const char* text) {
    m_host.Log(text);
}

void PBuilder::SetCompiler(int kind, ItemCompiler compiler) {
    if (kind >= 0 && kind < kAssetKindCount) m_compilers[kind] = std::move(compiler);
}

bool PBuilder::CompileItem(int kind, ITEM_COMPILE& job) {
    if (kind >= 0 && kind < kAssetKindCount && m_compilers[kind]) return m_compilers[kind](job);
    SString line("ERROR: ");
    line += ReadText(&job.asset, "uid");
    line += ": this kind of asset cannot be built yet";
    Log(line.GetText());
    return false;
}

bool PBuilder::BuildScene(SJsonObj& scene, SMem& item, SMem& graphics, int flags) {
    return BuildOnCaller(kAssetScene, scene, item, graphics, flags);
}

bool PBuilder::BuildObject(SJsonObj& asset, SMem& game, SMem& graphics, int flags) {
    return BuildOnCaller(kAssetObject, asset, game, graphics, flags);
}

bool PBuilder::BuildPlayer(SJsonObj& asset, SMem& game, SMem& graphics, int flags) {
    return BuildOnCaller(kAssetPlayer, asset, game, graphics, flags);
}

// The context lives on the stack for this one call, so nothing may keep a reference to it or its
// params after the compiler returns.
bool PBuilder::BuildOnCaller(int kind, SJsonObj& asset, SMem& game, SMem& graphics, int flags) {
    PThreadBuild context(*this);
    // The solidify jobs belong to the run's workers.
    context.useGpu = false;
    context.params.flags = flags;
    ITEM_COMPILE job{*this, asset, game, graphics, context.params, context};
    return CompileItem(kind, job);
}

SString PBuilder::GetRuntimeFolder() const {
    if (!m_runtimeFolder.IsEmpty()) return m_runtimeFolder;
    SString folder = GetSetting("runtime_folder", /*compressed=*/false);
    // Must come before the last character is read: an empty text would give the index -1.
    if (folder.IsEmpty()) return GetDefaultRuntimeFolder();
    const char last = folder.GetText()[folder.GetLength() - 1];
    if (last != '\\' && last != '/') folder += "\\";
    return folder;
}

SString PBuilder::GetDefaultRuntimeFolder() {
    return GetExeFolder() + "RUNTIME\\";
}

// RunBuild calls this before the scenario check, so that characters gathered by an earlier run do
// not carry over. Slots without a language are skipped.
void PBuilder::ClearUsedChars() {
    CRITICAL_LOCK::Guard guard(m_fontLock);
    for (int slot = 0; slot < LanguageCount; slot++)
        if (LANGUAGE* language = m_project.GetLanguage(slot)) language->characters.RemoveAll();
}

// A repeated call keeps the existing link. m_unity is set only after Create succeeds, so a failed
// attempt leaves no link behind and can be tried again.
bool PBuilder::CreateLiveLink() {
    if (m_unity) return true;
    auto unity = std::make_unique<PUnity>(m_host, m_project);
    if (!unity->Create()) return false;
    m_unity = std::move(unity);
    return true;
}

uint64_t PBuilder::GetLiveLinkPort() const {
    return m_unity ? uint64_t(m_unity->GetPort()) : 0;
}
