#pragma once

// Declarations of the framework's types, for headers that only name them.
class SFramework;
class SGui;
class SGuiBase;
class SGuiCell;
class SGuiPage;
class SWndApp;
struct CONTROLTYPE;
struct GUICLICK;
struct GUIMOUSE;
struct GUISTATE;
struct SAPPSTATE;
struct TRAYICON;
struct XPARAM;
