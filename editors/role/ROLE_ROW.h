#pragma once
#include <cstdint>
#include <span>

// One value row of a node type's property sheet, as data: what it edits (key),
// what it shows (label, kind, default, range, choices) and where its value comes
// from. Texts are constants that live as long as the program.

enum class RoleRowKind : uint8_t {
    Bool,
    Number,
    Text,
    // Fixed choices: the literal list, else a copy of a vocabulary list.
    List,
    // The three-way list under rule 2 with an empty default.
    NameList,
    Color,
    // A list of names of project things, built by a filler.
    Filler,
};

// Where a row's value comes from; most read the node parameter of the key.
enum class RoleRowSource : uint8_t {
    Param,
    Order,
    PlugCount,
    // The node's name, its graph comment, a task's name, list value n.
    Name,
    Comment,
    Task,
    ListValue,
};

// The fixed lists of the vocabulary record that rows copy.
enum class RoleVocabulary : uint8_t {
    None,
    ThreeWay,
    Directions,
    CameraAxes,
    SceneLayers,
    FlagNumbers,
};

enum class RoleFiller : uint8_t {
    None,
    Anim,
    Cell,
    Spot,
    Cinematic,
    Dialog,
    Door,
    Label,
    Object,
    Player,
    Puzzle,
    Role,
    Scene,
    Sentence,
    Sequence,
    Shot,
    Still,
    Song,
    SubObject,
    Timeline,
};

// Option bits of the fillers.
constexpr int kFillCreate = 0x01;
constexpr int kFillNone = 0x02;
constexpr int kFillDump = 0x04;
constexpr int kFillTags = 0x08;
constexpr int kFillAny = 0x10;
constexpr int kFillBack = 0x20;

// Show rules of the rows.
constexpr int kRuleAlways = 0;
constexpr int kRuleSingle = 1;
constexpr int kRuleSameType = 2;
constexpr int kRuleSameCategory = 3;

struct ROLE_ROW {
    const char* key;
    const char* label;
    RoleRowKind kind;
    const char* defaultValue = "";
    bool variable = true;
    bool ranged = false;
    int minimum = 0;
    int maximum = 0;
    RoleRowSource source = RoleRowSource::Param;
    // The list value a ListValue row shows.
    int listValue = 0;
    std::span<const char* const> choices = {};
    RoleVocabulary vocabulary = RoleVocabulary::None;
    RoleFiller filler = RoleFiller::None;
    // Filler context: the keys of the node parameters naming the scene and the
    // object or dialog; null for none (the whole project).
    const char* sceneKey = nullptr;
    const char* contextKey = nullptr;
    int bits = kFillCreate;
    // Cell rows: event cells only; sentence rows: choices only.
    bool narrow = false;
    // Puzzle and sequence rows take their rule from the table.
    int rule = kRuleSameType;
};

// The rows of one node type, in the order the sheet shows them.
struct ROLE_ROWS {
    int type;
    std::span<const ROLE_ROW> rows;
};
