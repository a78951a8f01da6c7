#pragma once
#include <memory>

#include "core/io/SMem.h"
#include "core/text/SString.h"

// One compiled asset: its name, its item stream and its graphics stream.
struct ITEM_STREAMS {
    SString name;
    std::unique_ptr<SMem> item;
    std::unique_ptr<SMem> graphics;
};
