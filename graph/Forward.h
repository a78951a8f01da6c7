#pragma once

// Declarations of the graph library's types, for headers that only name them.
class GraphMeasure;
class FontMeasure;
class SGraphBoard;
class SGraphBox;
class SGraphPlug;
class SGraphSection;
class SGraphUndo;
class SGraphUndo_Expand;
class SGraphUndo_MoveBox;
class SGuiGraph;
struct GRAPH_HIT;
class SDiagramBoard;
class SDiagramBox;
class SDiagramUndo;
class SGuiDiagram;
struct DIAGRAMCTRL_LINK;
struct DIAGRAM_HIT;
