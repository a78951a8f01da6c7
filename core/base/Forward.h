#pragma once

// Declarations of the library's types, for headers that only name them.
struct ID;
struct REC2;
struct VEC2;
struct VEC3F;
class BIT_ARRAY;
template <class A, class B> struct PAIR;
