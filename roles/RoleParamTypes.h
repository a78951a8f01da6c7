#pragma once
#include <span>

// The parameters of the action, condition and event types: each row gives a
// type's keys in the order they are saved, the lines its summary shows, and the
// keys that name what F4 opens, the scene a new node takes and its scenario box.
// Texts are constants that live as long as the program.

enum class RoleLineKind {
    // The value alone; label and ": " in front only for a reference.
    Ref,
    // Label, ": " and the value.
    Labelled,
    // The value alone.
    Plain,
    // The label when set; label and value for a reference.
    Flag,
    // The first word when set, else the second; label and value for a reference.
    Switch,
    // A duration, its label always, for references only, or never.
    DurationAlways,
    DurationRef,
    DurationNever,
    // Labelled, the value cut to 16 bytes and "...".
    Abbreviated,
    // "To offset: dx, dy", left out when both are "0".
    CameraOffset,
    // "rx, ry  rw, rh", left out when all are "0"; "Screen" leads a reference.
    Screen,
    // A flag line that ends the summary when not set.
    Gate,
    // The text of the sentence of "dialog" whose id the value holds.
    Excerpt,
};

struct ROLE_PARAM {
    const char* key;
    // A new node's text.
    const char* initial;
    // What an empty or missing value loads as; null keeps it empty.
    const char* fallback;
};

struct ROLE_LINE {
    const char* key;
    RoleLineKind kind;
    const char* label;
    // The words of a switch line: set, not set.
    const char* setWord;
    const char* unsetWord;
};

struct ROLE_PARAM_TYPE {
    int id;
    std::span<const ROLE_PARAM> params;
    std::span<const ROLE_LINE> lines;
    // The asset F4 opens, and the key read when that one is empty; null for none.
    const char* assetKey;
    const char* assetFallbackKey;
    // The key a new node's scene goes to; null when it takes none.
    const char* sceneKey;
    // The scenario box the node names; null for none.
    const char* scenarioKey;
    // Which filter rows an event offers.
    bool playerFilter;
    bool sceneFilter;
};

// The rows of each family, in type-id order.
std::span<const ROLE_PARAM_TYPE> GetRoleActionParamTypes();
std::span<const ROLE_PARAM_TYPE> GetRoleConditionParamTypes();
std::span<const ROLE_PARAM_TYPE> GetRoleEventParamTypes();
// The row of a type id; null for a type without parameters of its own.
const ROLE_PARAM_TYPE* FindRoleParamType(int type);
