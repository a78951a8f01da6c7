#pragma once

// Declarations of the layout designer, for headers that only name them.
class SGuiEditor;
