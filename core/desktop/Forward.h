#pragma once

// Declarations of the library's types, for headers that only name them.
class SRegistry;
class SWnd;
class SWndMap;
template <class T> class SWindowMap;
