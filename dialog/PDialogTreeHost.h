#pragma once
#include <vector>

#include "core/formats/Forward.h"
#include "core/text/SString.h"

// What the dialog tree tells the page and the view around it; each hook is quiet
// until they answer it. Called on the main thread, after the document changed.
class PDialogTreeHost {
public:
    virtual ~PDialogTreeHost() = default;

    // The dialog changed: the project is marked modified.
    virtual void OnModified() {}
    // The main box is the box given: the page shows its texts and fills the box
    // sheet; with null it empties and disables its editors and shows the dialog's sheet.
    virtual void OnShowTexts(SJsonObj*) {}
    // A box took the speaker: the page puts it at the front of its speaker strip.
    virtual void OnAddSpeaker(const SString&) {}
    // Members of boxes changed under the box sheet.
    virtual void OnRefreshSheet() {}
    // The tree looks otherwise: the view repaints when it is visible.
    virtual void OnRepaint() {}
    // A new box: the view repaints at once and brings it into view.
    virtual void OnBoxAdded(SJsonObj*) {}
    // The boxes are about to be deleted: nothing may keep them (a hovered box, a
    // drag, a search hit, a rectangle). They are still whole during the call.
    virtual void OnBoxesRemoved(const std::vector<const SJsonObj*>&) {}
    // The tree was forgotten: nothing may keep any box of it.
    virtual void OnTreeReset() {}
};
