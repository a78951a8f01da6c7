#pragma once
#include <memory>

#include "graphics/SSpline.h"
#include "gui/core/SGuiBase.h"
#include "scene/PSceneModel.h"

// The scene view: the scene model of the open scene as a control of the scene
// page, which is the model's host. It paints the scene as the keys, the pointer
// and the toolbar's Preview switch ask, with the editor's marks over it.
class PGuiScene : public SGuiBase, public PSceneModel {
public:
    PGuiScene() = default;

    void Draw(SGpu* gpu, const REC2& view) override;
    // What a paint shows for the state of the keys, pointer and switches.
    SCENE_DRAW_PARAMS GetDrawParams() const;
    // The zoom text of a shot framed alone: the game's width over the shot's.
    SString GetShotZoomText(const _PItem& shot) const;

protected:
    void DrawMarks(SGpu& gpu, const SCENE_DRAW_PARAMS& params) override;
    void DrawSelectedObject(SGpu& gpu, _PItem& item) override;

private:
    float GetViewScale() const;
    // A scene point in view pixels, through the camera zoom and the pan.
    VEC2 SceneToView(int x, int y) const;
    // The count of stills outlined.
    int DrawItemMarks(SGpu& gpu);
    void DrawElevatorMark(SGpu& gpu, const _PItem& object);
    void DrawStillElevator(SGpu& gpu, const _PItem& still);
    void DrawShotMark(SGpu& gpu, const _PItem& shot, bool shotSelected);
    void DrawPathOverlay(SGpu& gpu, _PItem& object, const SCENE_DRAW_PARAMS& params);
    // The object's picture walked along its path by the clock; the sample
    // reached, or null.
    const SPLINE_STEP* DrawWalkingPreview(SGpu& gpu, _PItem& object,
                                          const SCENE_DRAW_PARAMS& params);
    void DrawSelectedGrid(SGpu& gpu, const _PItem& item, float cellPx);
    void DrawSelectedPath(SGpu& gpu, _PItem& item);
    void DrawGridLines(SGpu& gpu, VEC2 area, float cellPx);
    void DrawGridCells(SGpu& gpu, _PItem& object, float cellPx, VEC2 area);
    void DrawChevrons(SGpu& gpu, VEC2 from, VEC2 to);
    void DrawCellLinks(SGpu& gpu, const _PCell& cell, VEC2 origin);
    void DrawCameraFrame(SGpu& gpu, VEC2 area);
    void DrawSelectionMarks(SGpu& gpu);
    void DrawPenAndDepth(SGpu& gpu, _PItem& object, const SCENE_DRAW_PARAMS& params);
    void DrawDragFeedback(SGpu& gpu, const SCENE_DRAW_PARAMS& params);
    void DrawOverviewPanel(SGpu& gpu);
    // The invitation to add stills, centred on the background.
    void DrawStillsHint(SGpu& gpu);

    // The font of the view's warnings, made at the first one.
    std::unique_ptr<SFont> labelFont;
    // The walking preview's clock reading in seconds and distance along the path.
    float previewTime = 0;
    float previewDistance = 0;
    // The stills hint, made in the context that first shows it.
    SSurface* stillsHint = nullptr;
    const SGpu* stillsHintGpu = nullptr;
};
