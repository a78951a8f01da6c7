#pragma once

// Declarations of the library's types, for headers that only name them.
class SFramework;
class SGui;
class SGuiBase;
class SGuiCell;
class SGuiEditor;
class SGuiList;
class SGuiListCol;
class SGuiListHit;
class SGuiListHitResult;
class SGuiListItem;
class SGuiListProperty;
class SGuiListPropertyGui;
class SGuiListRange;
class SGuiListRangeFloat;
class SGuiListRangeInt;
class SGuiListSub;
class SGuiListSubInfo;
class SGuiMenu;
class SGuiPage;
class SWndApp;
struct SAPPSTATE;
struct TRAYICON;
struct XPARAM;
