#pragma once
#include <memory>

#include "core/formats/SJsonObj.h"

// The size of a large project file, which the generated document passes.
constexpr int ProjectBytes = 20 * 1024 * 1024;

// A project document of random but repeatable content: settings, then scenes
// of layers and items, then objects with animations, until its compact text
// passes ProjectBytes.
std::unique_ptr<SJsonObj> MakeProject();
