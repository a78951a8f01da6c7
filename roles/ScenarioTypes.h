#pragma once
#include <cstdint>

// Type ids of the scenario's boxes; 259 is not used.
constexpr int kBoxPuzzle = 256;
constexpr int kBoxStart = 257;
constexpr int kBoxSequenceStart = 258;
constexpr int kBoxEnd = 260;
constexpr int kBoxOr = 261;
constexpr int kBoxSequenceEnd = 262;

// Colours of the kinds (0xBBGGRR): outline and body.
constexpr uint32_t kPuzzleOutline = 0x573127;
constexpr uint32_t kPuzzleBody = 0x804939;
constexpr uint32_t kLogicOutline = 0x285727;
constexpr uint32_t kLogicBody = 0x3A8039;
constexpr uint32_t kSequenceOutline = 0x272857;
constexpr uint32_t kSequenceBody = 0x393A80;
constexpr uint32_t kBoxText = 0xE0E0E0;
