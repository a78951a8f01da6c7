#pragma once

// Declarations of every public type of the toolkit, for headers above it that only
// name them. Inside the toolkit each library includes its own and those below it.
#include "gui/boxes/Forward.h"
#include "gui/controls/Forward.h"
#include "gui/core/Forward.h"
#include "gui/designer/Forward.h"
#include "gui/list/Forward.h"
#include "gui/text/Forward.h"
