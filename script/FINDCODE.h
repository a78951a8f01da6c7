#pragma once
#include <memory>
#include <vector>

#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "project/Forward.h"

// One searchable text of the project: a script, or a text property whose hits
// carry no position.
struct FINDCODE_ITEM {
    bool init = false;
    bool textProperty = false;
    int scenarioBoxId = 0;
    SString asset;
    SString text;
    SString label;
    SString uid;
    int timelineId = 0;
    int time = -1;
    int sentenceId = 0;
    int roleBoxId = 0;
    int roleBoxType = 0;
};

// One hit: its item, the first character in the item's text (-1 for a text
// property) and the searched length (0 for a text property).
struct FINDCODE_RESULT {
    const FINDCODE_ITEM* item = nullptr;
    int position = -1;
    int length = 0;
};

// The code index of a project and the hits of a search; results point into the
// items, so both are cleared together.
struct FINDCODE {
    FINDCODE() { Clear(); }

    // Both options on, no items, no results.
    void Clear();
    FINDCODE_ITEM& AddItem(FINDCODE_ITEM item);
    // A scene object's "attach" text, with the text-property option.
    void AddAttachItem(const char* scene, const SJsonObj& object);
    // A dialog sentence's text member, with the text-property option.
    void AddTextItem(const char* dialog, const SJsonObj& sentence, const char* key);

    bool general = true;
    bool textProperties = true;
    std::vector<std::unique_ptr<FINDCODE_ITEM>> items;
    std::vector<FINDCODE_RESULT> results;
};

// Appends the items of the whole project, reading the document without changing it.
void BuildCodeIndex(const PProjectModel& project, FINDCODE& index);
// Appends a result per hit of the text in every item, without regard to case
// and without overlaps; answers how many. An empty text finds nothing.
int FindInCode(const SString& text, FINDCODE& index);
