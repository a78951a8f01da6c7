#pragma once

// Declarations of the text control's types, for headers that only name them.
class SGuiText;
struct TEXTPOS;
