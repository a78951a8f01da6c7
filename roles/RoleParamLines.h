/*
 * Compile-time builders for the rows of the parameter tables, filling each struct in member order.
 * They store the pointers they get, so the texts must outlive the tables, as string literals do.
 */
#pragma once
#include "roles/RoleParamTypes.h"

// Shorthands that keep the family tables close to how they read.
constexpr ROLE_PARAM Param(const char* key, const char* initial = "",
                           const char* fallback = nullptr) {
    return {key, initial, fallback};
}
constexpr ROLE_LINE RefLine(const char* key, const char* label) {
    return {key, RoleLineKind::Ref, label, nullptr, nullptr};
}
constexpr ROLE_LINE LabelledLine(const char* key, const char* label) {
    return {key, RoleLineKind::Labelled, label, nullptr, nullptr};
}
constexpr ROLE_LINE PlainLine(const char* key) {
    // The label is never printed for this kind; it is "" rather than null.
    return {key, RoleLineKind::Plain, "", nullptr, nullptr};
}
constexpr ROLE_LINE FlagLine(const char* key, const char* label) {
    return {key, RoleLineKind::Flag, label, nullptr, nullptr};
}
constexpr ROLE_LINE SwitchLine(const char* key, const char* label, const char* setWord,
                               const char* unsetWord) {
    return {key, RoleLineKind::Switch, label, setWord, unsetWord};
}
// A duration or a line of its own kind.
constexpr ROLE_LINE KindLine(const char* key, RoleLineKind kind, const char* label = "") {
    // For the screen, camera offset and excerpt kinds, RoleParams reads further keys by fixed
    // names.
    return {key, kind, label, nullptr, nullptr};
}
