#pragma once

// Declarations of the library's types, for headers that only name them.
class SClipboard;
class SCursor;
class SFont;
class SGpu;
class SGpuApp;
class SImage;
class SImageFilter;
class SSpline;
class SVideo;
