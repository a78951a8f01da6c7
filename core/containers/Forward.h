#pragma once

// Declarations of the library's types, for headers that only name them.
template <class T> class SArray;
template <class V> class SHash16;
template <class V> class SHash32;
template <class V> class SHashID;
template <class K, class V> class SHashPtr;
template <class V> class SHashString;
template <class K, class V> class SRank;
