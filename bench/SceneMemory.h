#pragma once

// The peak memory of the scene records of a scene of many labels, measured in a
// process of its own: the bench program starts itself as
// "<program> --scene-memory <file>"; that process opens the project file, makes
// the scene's records and prints how far its resident memory rose meanwhile.
constexpr const char* SceneMemoryOption = "--scene-memory";

int MeasureSceneMemory(const char* path);
