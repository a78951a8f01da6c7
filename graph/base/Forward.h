#pragma once

// Declarations of the graph base's types, for headers that only name them.
class GraphMeasure;
class FontMeasure;
