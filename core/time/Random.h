#pragma once
#include <cstdint>

#include "core/text/SString.h"

// Seeds the C library's random numbers with the fraction of a second of GetTime;
// every thread does so as it starts.
void SeedRandom();

// Random values from the C library's generator (seeded at start-up). Each byte
// of Random32 is 0-254, never 255.
uint32_t Random32();
// 0 up to n - 1; 0 when n is below 2.
uint32_t RandomBelow(uint32_t n);

// A short identifier: the 64-bit FNV-1a hash of text in lower-case hexadecimal,
// at least 12 digits. A null or empty text hashes the current local date and
// time instead, so that each call gives a new identifier.
SString MakeHashId(const char* text);
