/*
 * Draws a puzzle box and, once it has been counted, its success count.
 */
#include "roles/PBoxPuzzle.h"

#include "graphics/SFont.h"
#include "graphics/SGpu.h"

namespace {

constexpr uint32_t kZeroCountColor = 0x0080FF;
constexpr int kCountWidth = 10;
constexpr int kCountHeight = 16;
constexpr int kWholeText = -1;

} // namespace

void PBoxPuzzle::Draw(SGpu* gpu) {
    PBox::Draw(gpu);
    if (!board || successCount == kNotCounted) return;
    REC2 body = GetDrawnBody();
    // The count's bottom right corner touches the body's top left: a body at 50, 40 puts it at 40,
    // 24.
    REC2 place{body.x - kCountWidth, body.y - kCountHeight, kCountWidth, kCountHeight};
    SString text;
    text.Format("%d", successCount);
    gpu->DrawText(text.GetText(), place, successCount == 0 ? kZeroCountColor : textColor,
                  SFont::kAlignCentre | SFont::kAlignMiddle, kWholeText);
}
