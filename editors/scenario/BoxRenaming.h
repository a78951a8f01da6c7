#pragma once
#include <functional>
#include <vector>

#include "core/text/SString.h"
#include "core/text/SStringArray.h"

// Renaming several scenario boxes at once: names read "#", a chapter number, "_",
// sequence words joined by "_", "_" and the box's own part. The analysis finds
// what all the names share; the preview puts the edited chapter and sequence in
// front of each name's own part and marks every changed name.

// What the names share, as the fields show it, and per name how many of its
// leading characters stand for the shared part.
struct RENAME_FIELDS {
    SString chapter;
    SString sequence;
    std::vector<int> prefixLengths;
};

// The marks are the indexes of the preview list's images.
constexpr int kRenameMarkNone = -1;
constexpr int kRenameMarkGood = 0;
constexpr int kRenameMarkBad = 1;

struct RENAME_ROW {
    SString name;
    int mark = kRenameMarkNone;
};

struct RENAME_PREVIEW {
    std::vector<RENAME_ROW> rows;
    bool error = false;
};

RENAME_FIELDS AnalyseBoxNames(const SStringArray& names);
// The sequence as a name may hold it: no blanks, accents or punctuation, and
// without one "_" at either end.
SString CleanSequence(const SString& text);
// Fields as the analysis wrote them give every name back unchanged. A changed
// name is bad when it is no box reference, is taken (by a box of the board) or
// equals another row's new name, letter case aside.
RENAME_PREVIEW PreviewBoxNames(const SStringArray& names, const RENAME_FIELDS& analysed,
                               const SString& chapter, const SString& sequence,
                               const std::function<bool(const char*)>& isTaken);
