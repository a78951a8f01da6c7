#pragma once

// The peak memory of parsing a project file, measured in a process of its own
// so that nothing the benchmarks left behind is reused or counted. The bench
// program starts itself as "<program> --json-memory ours|std <file>"; that
// process reads the file, parses it with our parser or RapidJSON's and prints
// how far its resident memory rose while the document was made.
constexpr const char* JsonMemoryOption = "--json-memory";

int MeasureJsonMemory(const char* side, const char* path);
