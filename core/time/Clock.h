#pragma once
#include "core/text/SString.h"

// Marks the start of the process clock; called once at start-up.
void SetClockOrigin();
// Seconds since the clock origin.
float GetTime();

// Days in a month (1-12) of a Gregorian year; 0 for any other month.
int GetDaysInMonth(int year, int month);

// n with exactly 2 or 3 digits: negative numbers give zeros, larger numbers
// keep their last digits.
SString FormatNumber2(int n);
SString FormatNumber3(int n);

// A duration as "mm:ss.zzz": minutes within the hour, seconds, milliseconds.
SString FormatDuration(int milliseconds);
