#pragma once
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>

#include <string>

#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"

// A generated project: settings, then scenes of layers and items, then objects
// with animations, until its compact text passes 20 MB. It is kept as the
// project file's text (one member per line, empty members left out) and as the
// documents that text reads back into, ours and the reference libraries'.
struct Project {
    SMem text;
    std::string copy;
    SJsonObj document;
    rapidjson::Document rapid;
    nlohmann::json nlohmann;

    Project();
};

// Made on first use.
Project& GetProject();
