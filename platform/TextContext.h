#pragma once
#include <pango/pango.h>

// Inside the text layer: pango objects belong to the thread that made them, so each
// thread lays text out on its own font map. The maps use fontconfig's current
// configuration and see private fonts added or removed since they were made.
namespace platform {

// The calling thread's context, made on first use and ended with the thread. Its
// text is measured without hinting, in fractions of a pixel.
PangoContext* GetThreadTextContext();

// Counts the calling thread's font map renewals; a layout made before the last one
// is laid out again.
unsigned GetThreadTextGeneration();

} // namespace platform
