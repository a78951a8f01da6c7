#pragma once

// A new scene made as the author makes it, Alt+S, a name and Enter, up to the
// scene shown on its page, against the project save that it makes anyway, timed
// in a process of its own, where the application is the only one: the bench
// program starts itself as "<program> --new-scene <scenes>"; that process makes a
// project of that many scenes, and prints the median processor time of each.
// "<program> --new-scene <scenes> <samples>" times that many new scenes instead,
// as a profile of a few wants.
constexpr const char* NewSceneOption = "--new-scene";

int MeasureNewScene(int scenes, int samples);
