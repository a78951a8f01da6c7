#pragma once

// The distance between a list's rows: 20 for the row and 1 for the line under it.
constexpr int kListPitch = 21;
