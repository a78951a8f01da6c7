#pragma once

// Declarations of the list and the controls built on it, for headers that only name them.
class SGuiCombo;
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
