/*
 * Passes the page a control id and a callback that can make a new view, leaving the choice of
 * control to MakeControl.
 */
#include "editors/script/ScriptViews.h"

#include <memory>

#include "editors/script/PGuiCode.h"
#include "editors/script/PGuiVisual.h"
#include "shell/PPageAsset.h"

SGuiBase* MakeCodeView(PPageAsset& page, uint32_t controlId) {
    return page.MakeControl(controlId, [] { return std::make_unique<PGuiCode>(); });
}

SGuiBase* MakeVisualView(PPageAsset& page, uint32_t controlId) {
    return page.MakeControl(controlId, [] { return std::make_unique<PGuiVisual>(); });
}
