#pragma once

// One key of an object's depth curve as the document holds it: its row position
// in scene pixels, its two percentages and whether it defines each of them.
struct DEPTH_KEY {
    int y = 0;
    int a = 0;
    int b = 0;
    bool aDefined = true;
    bool bDefined = true;
};
