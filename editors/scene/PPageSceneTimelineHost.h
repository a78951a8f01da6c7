#pragma once
#include "editors/scene/PPageScene.h"
#include "scene/PTimelineHost.h"

// What the page's timeline view asks of the page: the project and the panel's
// language, the scene's shot items and pictures, and the panel's displays.
class PPageScene::_TimelineHost : public PTimelineHost {
public:
    explicit _TimelineHost(PPageScene& owner) : page(owner) {}

    const PProjectModel* GetProject() override { return page.GetProject(); }
    int GetLanguageSlot() override;
    float GetGameAspect() override;
    bool FindShotItem(int id, int& x, int& y, int& width) override;
    SString GetShotName(int id) override;
    std::unique_ptr<SImage> RenderShot(int id, int height, float seconds) override;
    std::unique_ptr<SImage> RenderSceneRect(const REC2& rect, float seconds) override;
    void ShowTime(int) override { page.UpdateTimelineTime(); }
    void ShowTitleText(const SString& text) override;
    void ShowScript(const SString* text) override { page.ShowTimelineScript(text); }
    void SetModified() override { page.SetModified(); }
    bool CanPickShots() override;
    void PickShot(PTimelineModel::_SHOT* entry, int time) override;
    void SelectShotItem(int id) override;

private:
    PPageScene& page;
};
