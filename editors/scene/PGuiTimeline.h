#pragma once
#include <map>
#include <memory>

#include "graphics/Forward.h"
#include "gui/core/SGuiBase.h"
#include "gui/list/Forward.h"
#include "scene/PTimelineModel.h"

// The timeline view of the scene page: the open timeline of the scene drawn as
// a time ruler, shots with pictures of their cameras, transitions with their
// channel curves, script events and sub-titles.
class PGuiTimeline : public SGuiBase, public PTimelineModel {
public:
    // Commands of the view's menus.
    static constexpr int kCommandRelinkShot = 100;
    static constexpr int kCommandRemoveShot = 101;
    static constexpr int kCommandRemoveTransition = 102;
    static constexpr int kCommandRemoveText = 103;

    explicit PGuiTimeline(PTimelineHost* host = nullptr);
    ~PGuiTimeline() override;

    // Closes the open timeline, saving it, and forgets the shot pictures.
    void Clear() override;
    void Save() override { PTimelineModel::Save(); }
    void Draw(SGpu* gpu, const REC2& view) override;
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;
    // The page the menus report to.
    void SetPage(SGuiPage* page) override;
    // A command of the view's menus, which the page hands on.
    void OnMenuCommand(int command);
    // The pointer's shape over a point of the view.
    void UpdateCursor(int x, int y);
    // The scroll bar over the ten minutes, after each layout.
    void UpdateViewSize();

    // Playback in real time from the current time, on the view's timer.
    void StartPlayback();
    void StopPlayback();
    bool IsPlaying() const { return playing; }
    // Scrolls so that the current time shows two tenths inside the view.
    void EnsureTimeVisible();

    // The picture of a shot id's camera, 90 pixels high; null forgets it.
    void SetShotImage(int id, std::unique_ptr<SImage> image);
    bool HasShotImage(int id) const { return shotImages.count(id) != 0; }
    // What the camera shows at a time, 300 pixels wide at the game's aspect;
    // null when no shot covers the time or nothing renders.
    std::unique_ptr<SImage> GetPreviewImage(int time);

    std::map<int, std::unique_ptr<SImage>> shotImages;
    // The menus, made when first opened, and what they were opened on.
    std::unique_ptr<SGuiMenu> shotMenu;
    std::unique_ptr<SGuiMenu> transitionMenu;
    std::unique_ptr<SGuiMenu> textMenu;
    _SHOT* menuShot = nullptr;
    _CUT* menuCut = nullptr;
    _TITLE* menuTitle = nullptr;

private:
    void OnKey(int key);
    void OnWheel(bool towardUser);
    void OnPlaybackStep();
    void OnLeftDown(int x, int y);
    void OnDoubleClick(int x, int y);
    void OnRightClick(int x, int y, VEC2 screen);
    void OnTransitionPress(const _HIT& hit, int x, int y);
    // Follows the pointer while the left button is held, a step a pass.
    void RunDrag(_DRAG drag);
    void RedrawNow();
    // Scrolls a tenth toward a pointer outside the view, at most once per period.
    void AutoScroll(int x);
    void SyncScrollBar();
    void CreateMenus();
    void ShowMenu(SGuiMenu& menu, VEC2 screen);
    // The time moved by a step, after removing (Ctrl, step < 0) or inserting
    // (step > 0) that many tenths at the time when shifting.
    void StepTime(int step, bool shift);
    void SelectScript(_SCRIPT* script);
    int64_t GetMaxScroll() const;

    bool playing = false;
    double playPosition = 0;
    float playClock = 0;
    float autoScrollClock = 0;
    SGuiPage* menuPage = nullptr;
    void DrawRuler(SGpu& gpu) const;
    void DrawShots(SGpu& gpu);
    void DrawShotPicture(SGpu& gpu, const _SHOT& shot, const REC2& rect);
    void DrawShotTexts(SGpu& gpu, const _SHOT& shot, const REC2& rect) const;
    void DrawCuts(SGpu& gpu);
    void DrawCutMarker(SGpu& gpu, const _SHOT& shot) const;
    void DrawTransition(SGpu& gpu, _CUT& cut);
    void DrawScripts(SGpu& gpu) const;
    void DrawTitles(SGpu& gpu) const;
    bool IsVisible(int64_t time, int64_t end) const;
};
