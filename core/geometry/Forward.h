#pragma once

// Declarations of the library's types, for headers that only name them.
struct MATRIX3X2F;
struct RECT_XYWHR;
