#pragma once
#include <span>

// A category of the help document's "Functions" entry: its name and, for one of
// the "Play" entry's children, that parent's name (else null).
struct HELP_CATEGORY {
    const char* name;
    const char* parent;
};

// The categories, in the order of the help document.
constexpr int kHelpVariable = 0;
constexpr int kHelpList = 1;
constexpr int kHelpMath = 2;
constexpr int kHelpBox = 3;
constexpr int kHelpRole = 4;
constexpr int kHelpPlayRole = 5;
constexpr int kHelpPlayCamera = 6;
constexpr int kHelpPlayObject = 7;
constexpr int kHelpPlayPosition = 8;
constexpr int kHelpPlayAnimation = 9;
constexpr int kHelpPlayDirection = 10;
constexpr int kHelpPlayPath = 11;
constexpr int kHelpScene = 12;
constexpr int kHelpObject = 13;
constexpr int kHelpSceneObject = 14;
constexpr int kHelpDialog = 15;
constexpr int kHelpPlayer = 16;
constexpr int kHelpEffect = 17;
constexpr int kHelpAudio = 18;
constexpr int kHelpInput = 19;
constexpr int kHelpInventory = 20;
constexpr int kHelpMenu = 21;
constexpr int kHelpGame = 22;
constexpr int kHelpUserData = 23;
constexpr int kHelpSystem = 24;
constexpr int kHelpDebug = 25;
constexpr int kHelpUnity = 26;

std::span<const HELP_CATEGORY> HelpCategories();
