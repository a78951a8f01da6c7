#pragma once

// Declarations of the library's types, for headers that only name them.
class SPath;
class SString;
class SStringArray;
class SStringParser;
class STextState;
class SUniString;
struct SLOCALE;
template <class V> class SMapString;
