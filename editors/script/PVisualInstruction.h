#pragma once
#include <vector>

#include "core/base/REC2.h"
#include "core/text/SString.h"
#include "project/Forward.h"
#include "script/Forward.h"

// One argument of a block: its text as written, or unset for the placeholder "*"
// that leaves the parameter at its default.
struct PVisualParam {
    SString text;
    bool unset = true;
};

// A box of a block as laid out and the same box clipped at the block area's left edge.
struct VISUAL_BOX {
    REC2 laid;
    REC2 clipped;
};

// One block of the block view: one script line as its keyword, function,
// arguments and comments, with the boxes of its last layout.
class PVisualInstruction {
public:
    enum Box {
        kBoxCommentLine,
        kBoxTrailingComment,
        kBoxKeyword,
        kBoxFunction,
        kBoxOptionalMarker,
        kBoxRepeatedMarker,
        kBoxAddButton,
        kBoxCount
    };

    // Everything but the selection, which becomes false.
    void CopyFrom(const PVisualInstruction& other);
    void Reset();
    void ClearLayout();
    void ForgetWidths() { widthsKnown = false; }

    // Arguments: missing ones up to the index are made unset, then the block is pruned.
    void SetParamDefault(int index);
    void SetParamText(int index, const char* text);
    // Drops unset arguments from the end, and every unset one from a repeatable
    // last parameter's position on.
    void Prune();
    // The "uid" of the object the nearest argument before the index names, alone
    // or after a scene and a dot; empty for none.
    SString GetObjectUid(const PProjectModel& project, int index) const;

    int keyword = -1;
    const PFunctionInfo* function = nullptr;
    std::vector<PVisualParam> params;
    bool selected = false;
    bool comment = false;
    SString commentText;
    SString trailingComment;
    VISUAL_BOX boxes[kBoxCount];
    std::vector<VISUAL_BOX> paramBoxes;
    // The widths of the texts the block shows, in layout order, measured once;
    // whatever changes a shown text forgets them.
    std::vector<int> textWidths;
    bool widthsKnown = false;

private:
    void GrowTo(int index);
};
