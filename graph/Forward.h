#pragma once

#include "graph/base/Forward.h"
#include "graph/diagram/Forward.h"

// Declarations of the graph library's types, for headers that only name them.
class SGraphBoard;
class SGraphBox;
class SGraphPlug;
class SGraphSection;
class SGraphUndo;
class SGraphUndo_Expand;
class SGraphUndo_MoveBox;
class SGuiGraph;
struct GRAPH_HIT;
