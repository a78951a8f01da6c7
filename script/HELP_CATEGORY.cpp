/*
 * Holds the fixed table of help categories and hands it out as a read-only span over static
 * storage, so callers need not copy or free it.
 */
#include "script/HELP_CATEGORY.h"

namespace {

// Each row's position is its kHelp constant: kHelpPlayObject is 7, the "Object" row under "Play",
// while kHelpObject is 13.
constexpr HELP_CATEGORY kCategories[] = {
    {"Variable", nullptr}, {"List", nullptr},     {"Math", nullptr},
    {"Box", nullptr},      {"Role", nullptr},     {"Role", "Play"},
    {"Camera", "Play"},    {"Object", "Play"},    {"Position", "Play"},
    {"Animation", "Play"}, {"Direction", "Play"}, {"Path", "Play"},
    {"Scene", nullptr},    {"Object", nullptr},   {"Scene Object", nullptr},
    {"Dialog", nullptr},   {"Player", nullptr},   {"Effect", nullptr},
    {"Audio", nullptr},    {"Input", nullptr},    {"Inventory", nullptr},
    {"Menu", nullptr},     {"Game", nullptr},     {"User data", nullptr},
    {"System", nullptr},   {"Debug", nullptr},    {"Unity", nullptr},
};

} // namespace

std::span<const HELP_CATEGORY> HelpCategories() {
    return kCategories;
}
