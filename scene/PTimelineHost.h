#pragma once
#include <memory>

#include "core/base/REC2.h"
#include "core/text/SString.h"
#include "graphics/SImage.h"
#include "project/Forward.h"
#include "scene/PTimelineModel.h"

// What a timeline model asks of the page that opened it. Every method has a
// quiet default: no project, no language, no scene items, no display.
class PTimelineHost {
public:
    // The game's width over its height when the host knows no project.
    static constexpr float kDefaultAspect = 16.0f / 9.0f;

    virtual ~PTimelineHost() = default;

    // The project whose languages the song and the sub-titles are written in;
    // without one those texts stay as the document holds them.
    virtual const PProjectModel* GetProject() { return nullptr; }
    // The language slot the panel shows texts of.
    virtual int GetLanguageSlot() { return 0; }
    virtual float GetGameAspect() { return kDefaultAspect; }
    // The camera centre and width of the scene's shot item of the id, and its
    // name; false when the scene has no such item.
    virtual bool FindShotItem(int, int&, int&, int&) { return false; }
    virtual SString GetShotName(int) { return SString(); }
    // Pictures of the scene at a time in seconds: a shot id's camera frame at a
    // height, or a rectangle of the scene; null when nothing renders.
    virtual std::unique_ptr<SImage> RenderShot(int, int, float) { return nullptr; }
    virtual std::unique_ptr<SImage> RenderSceneRect(const REC2&, float) { return nullptr; }
    // The time moved: the time display, the preview and the sub-title field.
    virtual void ShowTime(int) {}
    virtual void ShowTitleText(const SString&) {}
    // The selected script's text shown; null empties the script editors.
    virtual void ShowScript(const SString*) {}
    virtual void SetModified() {}
    // The shot picker: it relinks the entry, or without one adds a shot at the
    // time. False from CanPickShots when the program has no picker.
    virtual bool CanPickShots() { return false; }
    virtual void PickShot(PTimelineModel::_SHOT*, int) {}
    // The scene's shot item of the id becomes the selection in scene editing.
    virtual void SelectShotItem(int) {}
};
