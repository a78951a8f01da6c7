#pragma once

// Declarations of the diagram library's types, for headers that only name them.
class SDiagramBoard;
class SDiagramBox;
class SDiagramUndo;
class SGuiDiagram;
struct DIAGRAMCTRL_LINK;
struct DIAGRAM_HIT;
