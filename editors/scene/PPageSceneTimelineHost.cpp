/*
 * Connects a timeline view to the page that holds it, passing its calls on to the page, the
 * project, the scene view or the shell. Where a part is missing the answer is a neutral one, such
 * as slot 0, false, an empty name or a null picture. Nothing is cached here, so an answer reflects
 * the page at the moment of the call, and rendered pictures are handed over as owned pointers.
 */
#include "editors/scene/PPageSceneTimelineHost.h"

#include "core/containers/SHash32.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PSheetShot.h"
#include "graphics/SImage.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"
#include "scene/PSceneModelItem.h"
#include "shell/PShell.h"

int PPageScene::_TimelineHost::GetLanguageSlot() {
    const LANGUAGE* language = page.GetTimelineLanguage();
    return language ? language->index : 0;
}

float PPageScene::_TimelineHost::GetGameAspect() {
    const PProjectModel* project = page.GetProject();
    const float aspect = project ? project->GetGameAspect() : 0.0f;
    // One test covers both a missing project, which reads as 0, and an aspect of zero or less.
    return aspect > 0 ? aspect : kDefaultAspect;
}

bool PPageScene::_TimelineHost::FindShotItem(int id, int& x, int& y, int& width) {
    const PSceneModel::_PItem* item = page.view ? page.view->FindShotById(id) : nullptr;
    if (!item) return false;
    x = item->x;
    y = item->y;
    width = item->width;
    return true;
}

SString PPageScene::_TimelineHost::GetShotName(int id) {
    const PSceneModel::_PItem* item = page.view ? page.view->FindShotById(id) : nullptr;
    return item ? item->name : SString();
}

std::unique_ptr<SImage> PPageScene::_TimelineHost::RenderShot(int id, int height, float seconds) {
    SHash32<SImage*> images;
    // RenderShots returns raw pointers keyed by shot id. The wanted picture is taken out of the
    // table before DeleteAll, which would otherwise delete an image the caller now owns. An id
    // with no picture yields null.
    page.RenderShots(images, id, /*onlyTimeline=*/true, nullptr, height, seconds);
    SImage* found = nullptr;
    std::unique_ptr<SImage> image;
    if (images.Find(uint32_t(id), found)) {
        image.reset(found);
        images.Remove(uint32_t(id));
    }
    images.DeleteAll();
    return image;
}

std::unique_ptr<SImage> PPageScene::_TimelineHost::RenderSceneRect(const REC2& rect,
                                                                   float seconds) {
    auto image = std::make_unique<SImage>();
    if (!page.RenderImage(*image, &rect, /*prepare=*/true, seconds, /*noEffects=*/nullptr))
        return nullptr;
    return image;
}

void PPageScene::_TimelineHost::ShowTitleText(const SString& text) {
    if (page.timelineTitle) page.timelineTitle->SetText(text.GetText());
}

bool PPageScene::_TimelineHost::CanPickShots() {
    return HasApp() && GetApp().GetSheet(PSheetShot::kSheetIndex);
}

void PPageScene::_TimelineHost::PickShot(PTimelineModel::_SHOT* entry, int time) {
    if (!CanPickShots()) return;
    // The entry travels as a bare pointer in WPARAM, so it must stay alive for as long as the
    // sheet uses it.
    GetApp().ShowSheet(PSheetShot::kSheetIndex, reinterpret_cast<WPARAM>(entry), LPARAM(time), nullptr);
}

void PPageScene::_TimelineHost::SelectShotItem(int id) {
    PGuiScene* view = page.view;
    // Outside scene mode the selection and the property sheet are left as they are.
    if (!view || view->editMode != PSceneModel::kModeScene) return;
    view->ClearSelection(/*unmark=*/true);
    if (PSceneModel::_PItem* item = view->FindShotById(id)) view->SelectItem(item, /*mark=*/true);
    view->FillPropertySheet();
}
