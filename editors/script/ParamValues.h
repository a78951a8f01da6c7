#pragma once
#include "core/text/SString.h"
#include "editors/script/Forward.h"

// The rules by which an argument typed in a box or the parameter dialog becomes
// one token of its line: a value never splits the line.

// Enclosed in double quotes with every inner double quote doubled.
bool IsQuotedString(const SString& text);
// The text in double quotes, inner ones doubled.
SString QuoteText(const SString& text);
// A "Value" box's entry: kept when quoted or free of blanks, else quoted.
SString NormaliseValueEntry(const SString& text);
// The dialog's value by the parameter's kind (choices and sentences aside); the
// role scene drops itself from a scene item of that scene.
SString NormaliseParamValue(int kind, const SString& value, const SString& roleScene);
// Writes the dialog's value into the block's argument: a choice or sentence as
// its number and trailing comment ("*" without a number), any other kind
// normalised.
void ApplyParamValue(PVisualInstruction& block, int index, int kind, const SString& value,
                     const SString& roleScene);
// The prototype's tokens joined by two spaces, the parameter's token in '<' and
// '>'; empty when it has fewer than two tokens.
SString MarkPrototype(const SString& prototype, int index);
