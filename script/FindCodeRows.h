#pragma once
#include <functional>
#include <vector>

#include "core/text/SString.h"
#include "project/PScenarioScripts.h"
#include "script/FINDCODE.h"

// How the results list shows one hit: the title of its group, the row's text,
// the detail column and the excerpt column.
struct FINDCODE_ROW {
    SString group;
    SString text;
    SString detail;
    SString excerpt;
};

// The default title of a role box type; "" for a type without one.
using ROLE_BOX_TITLE = std::function<const char*(int type)>;

// The row of a hit; scenario boxes are named from the board's list, role boxes by
// the title of their type.
FINDCODE_ROW DescribeFindResult(const FINDCODE_RESULT& result,
                                const std::vector<SCENARIO_BOX_SCRIPTS>& boxes,
                                const ROLE_BOX_TITLE& roleBoxTitle);
// The line of the item's text that holds the hit, trimmed, each tab as four blanks.
SString GetFindExcerpt(const FINDCODE_RESULT& result);
