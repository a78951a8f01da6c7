#pragma once

// A token of a cell's "bridge" list, with the flag at the same place of its
// "dirBridge" list (none reads as two-way).
struct BRIDGE_TOKEN {
    int col = 0;
    int row = 0;
    bool valid = false; // the token names a place
    bool oneWay = false;
};
