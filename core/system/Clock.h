#pragma once

// Marks the start of the process clock; called once at start-up.
void SetClockOrigin();
// Seconds since the clock origin.
float GetTime();
