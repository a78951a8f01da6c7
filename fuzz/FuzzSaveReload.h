#pragma once
#include <string>

#include "FuzzCheck.h"
#include "core/formats/SJsonObj.h"

// Loads the document into the view, saves it, loads what was saved and saves
// again: the two saved texts must be the same unless told they may differ.
// Answers the first text, or "" when the document does not load.
template <class VIEW, class LOAD>
std::string SaveReloadSave(VIEW& view, const SJsonObj& document, LOAD&& load,
                           bool sameText = true) {
    if (!load(view, document)) return std::string();
    SJsonObj first;
    FuzzCheck(view.SaveBoardJson(first), "a loaded document saves");
    SString firstText = first.ToString(0);
    FuzzCheck(load(view, first), "a saved document loads again");
    SJsonObj second;
    FuzzCheck(view.SaveBoardJson(second), "a reloaded document saves");
    SString secondText = second.ToString(0);
    FuzzCheck(!sameText || firstText.Compare(secondText) == 0,
              "saving what was loaded gives the same text");
    return firstText.GetText();
}
