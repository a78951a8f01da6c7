#pragma once

// Declarations of the simple controls, for headers that only name them.
class SGuiButton;
class SGuiCurve;
class SGuiDiagramView;
class SGuiSlider;
class SGuiTab;
class SGuiThumbnail;
class SGuiVideo;
