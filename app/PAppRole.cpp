#include <memory>

#include "app/PApp.h"
#include "assets/Thumbnails.h"
#include "core/formats/SJsonObj.h"
#include "editors/role/PGuiRole.h"
#include "editors/role/PPageRole.h"
#include "graph/SGraphBoard.h"
#include "graphics/SImage.h"
#include "platform/Threads.h"
#include "shell/PPageAsset.h"

void PApp::BindRolePages() {
    BindPage(PPage::kRolePage, std::make_unique<PPageRole>());
    m_roleRenderer = std::make_unique<PPageRole>();
    m_roleRenderer->instance = PPageRole::kRendererInstance;
}

PPageRole* PApp::GetPageRole() const {
    return dynamic_cast<PPageRole*>(GetPageOfKind(PPage::kRolePage));
}

bool PApp::GetCurrentRoleScene(SString& scene) const {
    const PPageRole* page = GetPageRole();
    if (currentPage != PPage::kRolePage || !page || !page->IsOpen() || page->linkedScene.IsEmpty())
        return false;
    scene = page->linkedScene;
    return true;
}

void PApp::OnSceneRoleChanged(const char* role) {
    PPageRole* page = GetPageRole();
    if (page && page->IsOpen() && role &&
        page->openName.Compare(role, /*caseSensitive=*/false) == 0)
        page->ShowLinkedScene();
}

bool PApp::MakeRoleThumbnail(const char* name, const char* folder) {
    // Off the main thread the old picture only goes.
    if (!name || !folder || (threadId != 0 && GetCurrentThreadId() != threadId))
        return MakePageThumbnail(name, folder);
    const SJsonObj* asset = GetProject().FindAsset(name);
    if (!asset || !m_roleRenderer) return false;
    if (!m_roleRenderer->GetView()) m_roleRenderer->Init();
    // The renderer draws a copy: the role's document is never its to change.
    SJsonObj copy(*asset);
    m_roleRenderer->openName = name;
    bool made = false;
    if (m_roleRenderer->Load(&copy)) {
        SImage image;
        SGraphBoard* board = m_roleRenderer->GetView()->GetBoard();
        if (board && board->RenderImage(image, PPageAsset::kPreviewColor)) {
            DownscaleThumbnail(image, kThumbnailWidth);
            made = SaveThumbnail(image, SString(folder), name);
        }
    }
    m_roleRenderer->Close();
    return made;
}
