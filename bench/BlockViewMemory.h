#pragma once

// The peak memory of the block view showing a long script, measured in a
// process of its own: the bench program starts itself as
// "<program> --block-memory <file>"; that process reads the script, shows it in
// a block view and prints how far its resident memory rose meanwhile.
constexpr const char* BlockMemoryOption = "--block-memory";

int MeasureBlockMemory(const char* path);
