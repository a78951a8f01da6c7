/*
 * Fills the view with one colour and reports its type as "Video".
 */
#include "gui/controls/SGuiVideo.h"

#include "graphics/SGpu.h"

void SGuiVideo::GetType(SString& type) const {
    type = "Video";
}

void SGuiVideo::Draw(SGpu* gpu, const REC2& view) {
    gpu->FillRect(view, kBlack);
}
