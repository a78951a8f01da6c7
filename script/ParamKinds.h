#pragma once

// What a parameter of a built-in function names. The codes are shared with the
// game runtime and decide the completion list and the signature colour.
constexpr int kKindAnimation = 1;
constexpr int kKindAsset = 2;
constexpr int kKindBokeh = 3;
constexpr int kKindBoolean = 4;
constexpr int kKindCell = 5;
constexpr int kKindChoice = 6;
constexpr int kKindCinematic = 7;
constexpr int kKindColor = 8;
constexpr int kKindDialog = 9;
constexpr int kKindDirection = 10;
constexpr int kKindDoor = 11;
constexpr int kKindEasing = 12;
constexpr int kKindEffect = 13;
constexpr int kKindFrontLayer = 14;
constexpr int kKindFlag = 15;
constexpr int kKindDecimal = 16;
constexpr int kKindGesture = 17;
constexpr int kKindInteger = 18;
constexpr int kKindKey = 19;
constexpr int kKindLabel = 20;
constexpr int kKindLanguage = 21;
constexpr int kKindLayer = 22;
constexpr int kKindSmallNumber = 23;
constexpr int kKindLockWord = 24;
constexpr int kKindMiddleLayer = 25;
constexpr int kKindObject = 26;
constexpr int kKindParent = 27;
constexpr int kKindPlacement = 28;
constexpr int kKindPlayback = 29;
constexpr int kKindPlayer = 30;
constexpr int kKindPuzzleBox = 31;
constexpr int kKindRole = 32;
constexpr int kKindScene = 33;
constexpr int kKindSceneItem = 34;
constexpr int kKindSentence = 35;
constexpr int kKindSequenceBox = 36;
constexpr int kKindShot = 37;
constexpr int kKindSong = 38;
constexpr int kKindSound = 39;
constexpr int kKindStill = 41;
constexpr int kKindValue = 42;
constexpr int kKindTag = 44;
constexpr int kKindTimeline = 45;
constexpr int kKindVariable = 46;

// Bits of a parameter's flags.
constexpr int kParamOptional = 1;   // not counted in the required count
constexpr int kParamRepeatable = 2; // takes any number of further arguments; last only
constexpr int kParamTags = 4;       // the completion list adds the tags of the kind
constexpr int kParamNone = 8;       // the completion list begins with "NONE"
constexpr int kParamAny = 16;       // the completion list begins with "ANY"

// The accent a parameter's kind is shown in: assets and scene items, scenario
// boxes, or none.
enum KindAccent { kAccentNone, kAccentAsset, kAccentBox };
constexpr KindAccent GetKindAccent(int kind) {
    switch (kind) {
    case kKindDialog:
    case kKindEffect:
    case kKindObject:
    case kKindPlayer:
    case kKindRole:
    case kKindScene:
    case kKindSceneItem:
        return kAccentAsset;
    case kKindPuzzleBox:
    case kKindSequenceBox:
        return kAccentBox;
    default:
        return kAccentNone;
    }
}
