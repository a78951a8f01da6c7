#pragma once

// The keyword a script line begins with, for automatic indentation: its code, or
// -1 for an empty, blank or comment line or one without a keyword. leadingTabs
// receives the tabs at the very start; indent the same, one more for a line that
// opens a block or a branch. A negative length reads up to the zero byte.
int ClassifyScriptLine(const char* text, int& leadingTabs, int& indent, int length);
