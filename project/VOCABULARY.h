#pragma once
#include "core/containers/SArray.h"
#include "core/text/SStringArray.h"

// The fixed name lists of the system: a choice's position in its list is the
// number stored for it. Filled once at start-up, read-only afterwards. Every
// list compares exactly, letter case counting, except layoutButtons and
// colorNames, which ignore case.
struct VOCABULARY {
    SStringArray comparisonOperators;
    SStringArray scenarioStates;
    SStringArray interfaceImages;
    SStringArray layoutButtons;
    SStringArray triggerModes;
    SStringArray gameFontNames;
    SStringArray colorNames;
    SArray<int> colorValues; // 0x00BBGGRR of each colour name
    SArray<int> colorValuesCopy;
    SStringArray fusionModes;
    SStringArray effectNames;
    SStringArray lutStyles; // "Grayscale", then the look-up styles of BINARY 152
    SStringArray moodNames;
    SStringArray animationModes;
    SStringArray directionNames;
    SStringArray visibilityNames;
    SStringArray boxAlignNames;
    SStringArray textAlignNames;
    SStringArray anchorNames;
    SStringArray layerBlendModes;
    SStringArray objectBlendModes;
    SStringArray layerNames;
    SStringArray digitNames;
    SStringArray rangeEndNames;
    SStringArray booleanNames;
    SStringArray inOutNames;
    SStringArray axisNames;
    SStringArray layerCodes;
    SStringArray textStyles;
};

// Appends every list's entries; called once on an empty record.
void FillVocabulary(VOCABULARY& vocabulary);
