#pragma once

// A record of two values. Strings in a pair are text-only copies, as every
// string copy is.
template <class A, class B> struct PAIR {
    A first{};
    B second{};

    PAIR() = default;
    PAIR(const A& a, const B& b) : first(a), second(b) {}
};
