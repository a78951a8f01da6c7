#include <functional>
#include <memory>

#include "app/PApp.h"
#include "app/PEffectSceneRenderer.h"
#include "core/formats/SJsonObj.h"
#include "editors/object/PPageObject.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PPageScene.h"
#include "editors/scene/PSheetObj.h"
#include "editors/scene/PSheetSceneManager.h"
#include "editors/scene/PSheetShot.h"
#include "gui/controls/SGuiButton.h"
#include "platform/Threads.h"
#include "project/SceneQueries.h"
#include "scene/PSceneModelItem.h"
#include "scene/SceneThumbnail.h"

namespace {

// The moment of the scene's animations that its thumbnail and preview show.
constexpr float kSceneDrawTime = 1.0f;

} // namespace

void PApp::BindScenePages() {
    BindPage(PPage::kScenePage, std::make_unique<PPageScene>());
    for (int instance = 0; instance < kSceneRendererCount; instance++) {
        m_sceneRenderers[instance] = std::make_unique<PPageScene>();
        m_sceneRenderers[instance]->instance = instance;
    }
    m_effectScenes = std::make_unique<PEffectSceneRenderer>(*this);
    BindSheet(PSheetSceneManager::kSheetIndex, std::make_unique<PSheetSceneManager>());
    BindSheet(PSheetObj::kSheetIndex, std::make_unique<PSheetObj>());
    BindSheet(PSheetShot::kSheetIndex, std::make_unique<PSheetShot>());
}

PPageScene* PApp::GetPageScene() const {
    return dynamic_cast<PPageScene*>(GetPageOfKind(PPage::kScenePage));
}

PPageScene* PApp::GetSceneRenderer(int instance) {
    if (instance < 0 || instance >= kSceneRendererCount || !m_sceneRenderers[instance])
        return nullptr;
    PPageScene* page = m_sceneRenderers[instance].get();
    if (!page->GetView()) page->Init();
    return page->GetView() ? page : nullptr;
}

void PApp::CloseSceneRenderers() {
    if (PPageScene* page = GetPageScene(); page && page->IsOpen()) page->Close();
    for (std::unique_ptr<PPageScene>& page : m_sceneRenderers)
        if (page && page->IsOpen()) page->Close();
}

bool PApp::DrawOnThumbnailPage(const char* name, const std::function<bool(PPageScene&)>& draw) {
    const SJsonObj* asset = name ? GetProject().FindAsset(name) : nullptr;
    PPageScene* page = asset ? GetSceneRenderer(PPageScene::kThumbnailInstance) : nullptr;
    if (!page) return false;
    // The renderer draws a copy: the scene's document is never its to change.
    SJsonObj copy(*asset);
    page->openName = name;
    const bool drawn = page->Load(&copy) && draw(*page);
    page->Close();
    return drawn;
}

bool PApp::MakeSceneThumbnail(const char* name, const char* folder) {
    // Off the main thread the old picture only goes.
    if (!name || !folder || (threadId != 0 && GetCurrentThreadId() != threadId))
        return MakePageThumbnail(name, folder);
    return DrawOnThumbnailPage(name, [&](PPageScene& page) {
        page.PrepareRender(/*force=*/true, kSceneDrawTime);
        return RenderSceneThumbnail(*page.GetView(), SString(folder), name);
    });
}

bool PApp::DrawScenePicture(const char* name, SImage& image) {
    const bool effectsOff = true;
    return DrawOnThumbnailPage(name, [&](PPageScene& page) {
        return page.RenderImage(image, nullptr, /*prepare=*/true, kSceneDrawTime, &effectsOff);
    });
}

bool PApp::IsPreviewOn() const {
    return !previewOff;
}

bool PApp::IsRealTimeOn() const {
    return animationOn;
}

void PApp::SetRealTimeOn(bool on) {
    if (on == animationOn) return;
    if (SGuiButton* button = FindToolbarButton(kCommandRealTime)) button->SetChecked(on, false);
    OnToggle(kRealTimeId, on);
}

bool PApp::IsBlockViewOn() const {
    return assistedScripting;
}

void PApp::ReloadAnimatedItems() {
    if (PPageScene* page = GetPageScene()) page->RefreshAnimatedItems();
}

void PApp::OnPreviewSwitched(bool on) {
    if (PPageScene* page = GetPageScene()) {
        if (on) page->PrepareRender(false, 1.0f);
        page->RefreshTimelineShots();
        if (page->GetView()) page->GetView()->Invalidate();
    }
    if (PPageObject* page = GetPageObject()) page->ReloadPreview(/*refreshProperties=*/true);
}

void PApp::ReloadEffectPreviews() {
    if (PPageScene* page = GetPageScene(); page && !previewOff) page->PrepareRender(false, 1.0f);
    if (PPageObject* page = GetPageObject()) page->ReloadPreview(/*refreshProperties=*/true);
}

bool PApp::IsSceneOpen(const char* scene) const {
    const PPageScene* page = GetPageScene();
    return scene && page && page->IsOpen() && page->openName.Equals(scene);
}

// The placed object moves by the rule a closed scene's document follows; its
// item on the page is written first and read back after.
void PApp::ShiftOpenSceneObject(const char* object, int dx, int dy) {
    PPageScene* page = GetPageScene();
    PGuiScene* view = page && page->IsOpen() ? page->GetView() : nullptr;
    SJsonObj* scene = view ? page->openJson : nullptr;
    SJsonObj* placed = scene ? FindPlacedObject(scene, object) : nullptr;
    if (!placed) return;
    PSceneModel::_PItem* item = nullptr;
    for (int i = 0; i < view->items.GetCount() && !item; i++)
        if (view->items[i]->json == placed) item = view->items[i];
    if (item) item->Save(/*withChildren=*/false, nullptr);
    if (!MoveSceneObject(scene, object, dx, dy)) return;
    if (item) item->Load();
    view->Invalidate();
}

void PApp::ReloadSceneImages(const char* object) {
    if (PPageScene* page = GetPageScene()) page->ReloadImages(object);
}

void PApp::RefreshScenePreviews() {
    if (PPageScene* page = GetPageScene()) page->PrepareRender(false, 1.0f);
}

void PApp::AnimateScene(uint32_t step) {
    PPageScene* page = GetPageScene();
    if (currentPage != PPage::kScenePage || !page || !page->IsOpen()) return;
    page->AnimateItems(step);
    if (page->GetView()) page->GetView()->Invalidate();
}
