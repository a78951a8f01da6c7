/*
 * Fits and draws the node's comment; without one, Measure returns false and no text is drawn.
 */
#include "roles/PRoleBoxScript.h"

bool PRoleBoxScript::Measure(VEC2& bodySize) {
    if (comment.IsEmpty()) return false;
    FitBelow(bodySize, MeasureText(comment));
    return true;
}

void PRoleBoxScript::Draw(SGpu* gpu) {
    PRoleBox::Draw(gpu);
    if (!comment.IsEmpty()) DrawTextBelowPlugs(gpu, comment);
}
