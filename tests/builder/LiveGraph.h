#pragma once

// A graph for the live link to colour, as scenario and as role: start 1 leads into
// the first input of the OR box 10 (inputs 11 and 12, outputs 13 to 15); output 13
// leads into the puzzle 20, whose output leads into the end 30; 40 has no plugs.
constexpr const char* kLiveGraph =
    R"({"board":{"boxes":[)"
    R"({"type":257,"id":1,"name":"start","plugs":[{"id":2,"type":3,"trgs":[11]}]},)"
    R"({"type":261,"id":10,"name":"#or","plugs":[{"id":11,"type":2},{"id":12,"type":2},)"
    R"({"id":13,"type":3,"trgs":[21]},{"id":14,"type":3},{"id":15,"type":3}]},)"
    R"({"type":256,"id":20,"name":"#door","plugs":[{"id":21,"type":2},{"id":22,"type":3,"trgs":[31]}]},)"
    R"({"type":260,"id":30,"name":"end","plugs":[{"id":31,"type":2}]},)"
    R"({"type":256,"id":40,"name":"#bare","plugs":[]}]}})";
