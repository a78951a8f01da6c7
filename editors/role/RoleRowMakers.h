#pragma once
#include <climits>
#include <span>

#include "editors/role/ROLE_ROW.h"

// Shorthands the row tables are written in; each gives a type row (rule 2, with
// the variable button) unless its name says otherwise.
namespace rolerows {

constexpr int kMaxMilliseconds = INT_MAX;

constexpr ROLE_ROW Text(const char* key, const char* label, const char* defaultValue = "") {
    return {.key = key, .label = label, .kind = RoleRowKind::Text, .defaultValue = defaultValue};
}

constexpr ROLE_ROW Bool(const char* key, const char* label, const char* defaultValue) {
    return {.key = key, .label = label, .kind = RoleRowKind::Bool, .defaultValue = defaultValue};
}

// Any integer.
constexpr ROLE_ROW Number(const char* key, const char* label, const char* defaultValue) {
    return {.key = key, .label = label, .kind = RoleRowKind::Number, .defaultValue = defaultValue};
}

constexpr ROLE_ROW Ranged(const char* key, const char* label, const char* defaultValue, int minimum,
                          int maximum) {
    return {.key = key,
            .label = label,
            .kind = RoleRowKind::Number,
            .defaultValue = defaultValue,
            .ranged = true,
            .minimum = minimum,
            .maximum = maximum};
}

// A ranged number of the node itself (order, plug count), without the variable button.
constexpr ROLE_ROW Setting(const char* key, const char* label, const char* defaultValue,
                           int minimum, int maximum, RoleRowSource source) {
    ROLE_ROW row = Ranged(key, label, defaultValue, minimum, maximum);
    row.variable = false;
    row.source = source;
    return row;
}

constexpr ROLE_ROW Choices(const char* key, const char* label, std::span<const char* const> choices,
                           const char* defaultValue = "") {
    return {.key = key,
            .label = label,
            .kind = RoleRowKind::List,
            .defaultValue = defaultValue,
            .choices = choices};
}

constexpr ROLE_ROW Vocabulary(const char* key, const char* label, RoleVocabulary list) {
    return {.key = key, .label = label, .kind = RoleRowKind::List, .vocabulary = list};
}

constexpr ROLE_ROW NameList(const char* key, const char* label) {
    return {.key = key,
            .label = label,
            .kind = RoleRowKind::NameList,
            .vocabulary = RoleVocabulary::ThreeWay};
}

constexpr ROLE_ROW Colour(const char* key, const char* label) {
    return {.key = key, .label = label, .kind = RoleRowKind::Color};
}

// A filler row; the context keys name node parameters, null the whole project.
constexpr ROLE_ROW Fill(RoleFiller filler, const char* key, const char* label, int bits,
                        const char* sceneKey = nullptr, const char* contextKey = nullptr,
                        bool narrow = false) {
    return {.key = key,
            .label = label,
            .kind = RoleRowKind::Filler,
            .filler = filler,
            .sceneKey = sceneKey,
            .contextKey = contextKey,
            .bits = bits,
            .narrow = narrow};
}

// A puzzle or sequence row of a type: rule 2, no variable button.
constexpr ROLE_ROW Box(RoleFiller filler, const char* key, const char* label) {
    ROLE_ROW row = Fill(filler, key, label, kFillCreate);
    row.variable = false;
    return row;
}

// The row with its value read from elsewhere than the parameter of its key.
constexpr ROLE_ROW From(ROLE_ROW row, RoleRowSource source, int listValue = 0) {
    row.source = source;
    row.listValue = listValue;
    return row;
}

} // namespace rolerows
