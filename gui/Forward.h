#pragma once

// Declarations of the library's types, for headers that only name them.
class SFramework;
class SGui;
class SGuiBase;
class SWndApp;
struct SAPPSTATE;
