#pragma once
#include "gui/core/SGuiBase.h"
#include "scene/PSceneModel.h"

// The scene view: the scene model of the open scene as a control of the scene
// page, which is the model's host. It paints the scene as the keys, the pointer
// and the toolbar's Preview switch ask.
class PGuiScene : public SGuiBase, public PSceneModel {
public:
    PGuiScene() = default;

    void Draw(SGpu* gpu, const REC2& view) override;
    // What a paint shows for the state of the keys, pointer and switches.
    SCENE_DRAW_PARAMS GetDrawParams() const;

    // Back to scene editing: no grid or path object, the item lists enabled and
    // the Properties sheet filled again.
    void EnterSceneEditing();
};
