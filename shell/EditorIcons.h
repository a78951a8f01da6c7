#pragma once
#include "graphics/Forward.h"

// The editor's icons: PNG resources 500 to 737, as surfaces of the main window's
// drawing context, which owns them. Icon n is entry n - 500.
constexpr int kFirstEditorIcon = 500;
constexpr int kEditorIconCount = 238;

// Replaces the icons: with load, each resource as a surface of the context (null
// where the resource is missing or does not decode); without, 238 nulls, decoding
// nothing.
void LoadIconSurfaces(SGpu* gpu, bool load);
// Releases the surfaces and empties the list.
void FreeIconSurfaces();
// The icon of an id, or null.
SSurface* GetEditorIcon(int iconId);
int GetEditorIconCount();
