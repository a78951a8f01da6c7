#pragma once
#include "core/base/REC2.h"
#include "core/text/Forward.h"
#include "core/text/SString.h"
#include "graphics/Forward.h"

// Pictures imported as the frames of an object: layers of one canvas, each as
// large as the canvas and showing the object where it stands. They are stacked,
// the rectangle the object covers in any of them found, and each cut to it.

// Reads the file whole and decodes it; an image without pixels when it is missing
// or does not decode.
void LoadLayerFile(const char* path, SImage& image);
// The composite of one layer, file 0: a copy of it, empty without pixels.
void StartComposite(SImage& composite, const SImage& first);
// Blends a further layer over the composite at (0, 0), source over; parts outside
// the composite are dropped, and nothing is added to an empty composite. Answers
// the layer's visible box, where alone the composite can have changed.
REC2 AddLayer(SImage& composite, const SImage& layer);
// The stack of the files: file 0 decoded as the composite (its size and kind),
// each further one added over it as AddLayer does. Answers the visible box of
// the composite; empty, with the composite, when file 0 does not load. Files
// that do not load add nothing.
REC2 ComposeLayerFiles(const SStringArray& files, SImage& composite);
// The box of the pixels whose alpha is not 0; (0, 0, 0, 0) without one. With an
// area, only the pixels inside it count.
REC2 GetVisibleBox(const SImage& image);
REC2 GetVisibleBox(const SImage& image, const REC2& area);
// The smallest box holding both; an empty box adds nothing.
REC2 UniteBoxes(const REC2& a, const REC2& b);
// The picture of the box's size whose pixel (x, y) is the source's (left + x,
// top + y), transparent outside it. False, the piece empty, for an empty box, a
// source without pixels or one that misses the box.
bool CutToBox(const SImage& source, const REC2& box, SImage& piece);
// The MD5 of the PNG that SImage::SavePng writes of the picture, as 32 lowercase
// hexadecimal digits; empty when it cannot be encoded.
SString GetPngMd5(const SImage& picture);
