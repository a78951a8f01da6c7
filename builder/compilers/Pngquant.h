#pragma once
#include "core/io/Forward.h"
#include "graphics/Forward.h"

// The outside quantiser that reduces a PNG to at most 256 colours. The program is
// "pngquant", looked up in PATH, unless one was set instead (tests set stand-ins).
void SetPngquantProgram(const char* program);
// Whether the program can be run: found in PATH, or the set one is executable.
bool IsPngquantFound();
// Appends a palette PNG of the image to output and counts its bytes. False, with
// nothing appended, when the program cannot run, fails, writes nothing or writes
// more than a texture can hold.
bool RunPngquant(const SImage& image, SStream& output, int* byteCount);
