#pragma once
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/base/REC2.h"
#include "core/text/SString.h"
#include "project/Forward.h"
#include "script/Forward.h"

// One argument of a block: its text as written, or unset for the placeholder "*"
// that leaves the parameter at its default. Short texts are held in place: a
// long script has millions of arguments.
struct PVisualParam {
    std::string text;
    bool unset = true;
};

// A box of a block as laid out and the same box clipped at the block area's left edge.
struct VISUAL_BOX {
    REC2 laid;
    REC2 clipped;
};

struct VISUAL_LAYOUT;

// One block of the block view: one script line as its keyword, function,
// arguments and comments, with the boxes of its last layout while its row is on
// the screen.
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
    // A row width not measured yet.
    static constexpr int kUnmeasured = INT_MIN;

    PVisualInstruction();
    ~PVisualInstruction();
    PVisualInstruction(const PVisualInstruction&) = delete;
    PVisualInstruction& operator=(const PVisualInstruction&) = delete;

    // Everything but the selection, which becomes false.
    void CopyFrom(const PVisualInstruction& other);
    void Reset();
    void ClearLayout();
    // Whatever changes a shown text forgets what was measured of it.
    void ForgetWidths();
    // The boxes as last laid out; empty while the row is off the screen.
    const VISUAL_BOX& GetBox(Box box) const;
    const std::vector<VISUAL_BOX>& GetParamBoxes() const;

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
    bool selected = false;
    bool comment = false;
    // The width of the row's boxes, measured once. A long script keeps no more
    // of its rows off the screen.
    int rowWidth = kUnmeasured;
    const PFunctionInfo* function = nullptr;
    std::vector<PVisualParam> params;
    SString commentText;
    SString trailingComment;
    // The boxes, and the widths of the texts, of a row on the screen; null for
    // the others.
    std::unique_ptr<VISUAL_LAYOUT> layout;

private:
    void GrowTo(int index);
};

struct VISUAL_LAYOUT {
    VISUAL_BOX boxes[PVisualInstruction::kBoxCount];
    std::vector<VISUAL_BOX> paramBoxes;
    // The widths of the texts the row shows, in layout order; empty until measured.
    std::vector<int> textWidths;
};
