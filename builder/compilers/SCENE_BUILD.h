#pragma once
#include <set>

#include "builder/Forward.h"
#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"

// The working state of one scene's compile.
struct SCENE_BUILD {
    PBuilder& builder;
    PThreadBuild& worker;
    const SJsonObj& asset;
    SStream& game;
    SStream& graphics;
    int flags = 0;
    // The asset's "scene" object, or null.
    const SJsonObj* settings = nullptr;
    SString uid;
    // "CURSOR", the objects' uids and the labels' names, sorted and matched
    // without regard to case, once each.
    SStringArray attachable{SStringArray::NoCase};
    std::set<int> shotIds;

    // Logs the line; false, for the caller to return.
    bool Fail(const SString& line) const;
};
