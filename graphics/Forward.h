#pragma once

// Declarations of the library's types, for headers that only name them.
class SClipboard;
class SCursor;
class SCurve;
class SFont;
class SGpu;
class SGpuApp;
class SImage;
class SImageBlur;
class SImageFilter;
class SImageSolidify;
class SSpline;
class SVideo;
struct RESAMPLE_TABLE;
struct RESAMPLE_WEIGHTS;
struct SPLINE_STEP;
struct TEXT_COLUMNS;
