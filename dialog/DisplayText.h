#pragma once
#include <string_view>

#include "core/text/SString.h"

// What a box of the dialog view shows of its text. The text is trimmed of spaces,
// tabs and line breaks at both ends; a text without a line feed shows as it is.
// Lines (a carriage return before a line feed belongs to the break) must be texts
// separated by single empty lines, each shown as eight em dashes. A choice shows
// its lines joined; two text lines in a row are an error. A sentence's line takes
// an em dash and a space when it is not the first of its paragraph or a text line
// follows it. A choice with an icon shows no text.
constexpr char kEmDash = '\x97';
constexpr int kDashLineLength = 8;
constexpr const char* kMissingTextError = "ERROR!!!\n\n\nMISSING TEXT";
constexpr const char* kMultilineChoiceError = "ERROR!!!\n\n\nCHOICES CANNOT USE MULTILINE TEXT";

// False, with the error's text in shown, when the text breaks the rules.
bool GetDisplayText(std::string_view text, bool choice, bool hasIcon, SString& shown);
