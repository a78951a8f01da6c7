#pragma once
#include <functional>

#include "builder/Forward.h"
#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "core/text/SStringArray.h"

// What a kind's compiler gets for one asset: the asset's object, the item and
// graphics streams to write its body into, the run's record and the worker. A role
// compiler sets order.
struct ITEM_COMPILE {
    PBuilder& builder;
    SJsonObj& asset;
    SMem& item;
    SMem& graphics;
    const BUILD_PARAMS& params;
    PThreadBuild& worker;
    int order = 0;
};

// A kind's compiler; false fails the build after it has logged why.
using ItemCompiler = std::function<bool(ITEM_COMPILE&)>;
