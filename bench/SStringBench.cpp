/*
 * Times appending to, comparing and searching strings, beside std::string. The append benchmarks
 * start from an empty string in each iteration, so growth is timed; the compare and find
 * benchmarks make their texts before the loop and only read them. Fixed seeds give both sides of a
 * pair the same characters. SetBatch gets the number of appends or compares in one iteration, or 1
 * for a search.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <compare>
#include <random>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "core/text/SString.h"

namespace {

constexpr int CharCount = 1024;
constexpr int ChunkCount = 256;
constexpr int PairCount = 512;

// Each entry is a letter and its closing zero, so it can be passed as a C string of length one.
// Indexing with i & 15 goes round the 16 entries, 64 times for 1024 appends.
const char OneChar[16][2] = {"a", "b", "c", "d", "e", "f", "g", "h",
                             "i", "j", "k", "l", "m", "n", "o", "p"};
const char Chunk[] = "0123456789abcdef";

// Pairs of texts 8 to 64 bytes long that agree up to a random place; in
// mixed-case pairs the second text also has some letters in the other case.
// Each side makes only its own strings, first and second of a pair one after
// the other with nothing made between, so that both sides' texts lie in the
// heap as the texts of one list would, whatever the rows before left behind.
template <typename Text>
struct Pairs {
    // The texts at the same index belong together.
    std::vector<Text> first, second;
};

// Composes all texts as std::string first and converts them in a loop of their own, so the
// temporary strings don't come between the final ones. The random draws depend only on mixedCase:
// both sides of a row must pass the same value to get the same texts.
template <typename Text>
Pairs<Text> MakePairs(bool mixedCase) {
    std::mt19937 random(1);
    std::vector<std::string> firstTexts, secondTexts;
    for (int i = 0; i < PairCount; i++) {
        // random() % 57 is 0 to 56, which gives lengths 8 to 64.
        std::string a(8 + random() % 57, ' ');
        for (char& c : a)
            c = char('a' + random() % 26);
        std::string b = a;
        if (mixedCase)
            for (char& c : b)
                if (random() % 3 == 0) c = char(std::toupper(c));
        // Done after the case change, so this letter is lower case. It may happen to equal the one
        // it replaces, which leaves some pairs equal; both texts have the same length in any case.
        b[random() % b.size()] = char('a' + random() % 26);
        firstTexts.push_back(std::move(a));
        secondTexts.push_back(std::move(b));
    }
    Pairs<Text> pairs;
    // Reserved so that the vectors don't reallocate while the strings are being made.
    pairs.first.reserve(PairCount);
    pairs.second.reserve(PairCount);
    for (int i = 0; i < PairCount; i++) {
        pairs.first.emplace_back(firstTexts[i].c_str());
        pairs.second.emplace_back(secondTexts[i].c_str());
    }
    return pairs;
}

void OursAppendChar(benchmark::State& state) {
    for (auto _ : state) {
        SString text;
        for (int i = 0; i < CharCount; i++)
            text.Append(OneChar[i & 15]);
        benchmark::DoNotOptimize(text.GetBuffer());
    }
    SetBatch(state, CharCount);
}

void StdAppendChar(benchmark::State& state) {
    for (auto _ : state) {
        std::string text;
        for (int i = 0; i < CharCount; i++)
            text.append(OneChar[i & 15]);
        benchmark::DoNotOptimize(text.data());
    }
    SetBatch(state, CharCount);
}

void OursAppendChunk(benchmark::State& state) {
    for (auto _ : state) {
        SString text;
        for (int i = 0; i < ChunkCount; i++)
            text.Append(Chunk);
        benchmark::DoNotOptimize(text.GetBuffer());
    }
    SetBatch(state, ChunkCount);
}

void StdAppendChunk(benchmark::State& state) {
    for (auto _ : state) {
        std::string text;
        for (int i = 0; i < ChunkCount; i++)
            text.append(Chunk);
        benchmark::DoNotOptimize(text.data());
    }
    SetBatch(state, ChunkCount);
}

// Mixed-case texts are made only for the compare that ignores case, matching the flags that
// StdCompare (false) and StdCompareNoCase (true) pass to MakePairs.
void OursCompare(benchmark::State& state, bool caseSensitive) {
    const auto pairs = MakePairs<SString>(!caseSensitive);
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < PairCount; i++)
            sum += pairs.first[i].Compare(pairs.second[i], caseSensitive);
        benchmark::DoNotOptimize(sum);
    }
    SetBatch(state, PairCount);
}

void StdCompare(benchmark::State& state) {
    const auto pairs = MakePairs<std::string>(false);
    for (auto _ : state) {
        int sum = 0;
        // Only the sign of compare is specified, so each result is reduced to 0 or 1 before it is
        // added.
        for (int i = 0; i < PairCount; i++)
            sum += pairs.first[i].compare(pairs.second[i]) < 0;
        benchmark::DoNotOptimize(sum);
    }
    SetBatch(state, PairCount);
}

void StdCompareNoCase(benchmark::State& state) {
    const auto pairs = MakePairs<std::string>(true);
    // The parameters are unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char could hold.
    auto noCase = [](unsigned char x, unsigned char y) {
        return std::tolower(x) <=> std::tolower(y);
    };
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < PairCount; i++) {
            const std::string &a = pairs.first[i], &b = pairs.second[i];
            // Stops at the first two characters that differ after lowering, as a hand-written loop
            // would.
            sum += std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end(),
                                                          noCase) < 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    SetBatch(state, PairCount);
}

// A 4 KB text with the needle near its end.
std::string MakeHaystack() {
    std::mt19937 random(2);
    std::string text(4096, ' ');
    for (char& c : text)
        c = char('a' + random() % 26);
    // Eight letters replace eight, so the length stays 4096: the needle fills 4000 to 4007 and 88
    // letters follow it.
    text.replace(4000, 8, "varnokid");
    return text;
}

void OursFind(benchmark::State& state) {
    const SString text(MakeHaystack().c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(text.Find("varnokid"));
    SetBatch(state, 1);
}

void StdFind(benchmark::State& state) {
    const std::string text = MakeHaystack();
    for (auto _ : state)
        benchmark::DoNotOptimize(text.find("varnokid"));
    SetBatch(state, 1);
}

// A 4 KB text of letters with one full stop near its end.
void OursFindChar(benchmark::State& state) {
    std::string text = MakeHaystack();
    // Overwrites the second letter of the needle. The other characters are all letters, so a
    // search passes 4001 of them before its only match.
    text[4001] = '.';
    const SString ours(text.c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(ours.FindChar('.'));
    SetBatch(state, 1);
}

void StdFindChar(benchmark::State& state) {
    std::string text = MakeHaystack();
    text[4001] = '.';
    for (auto _ : state)
        benchmark::DoNotOptimize(text.find('.'));
    SetBatch(state, 1);
}

const bool Registered = [] {
    RegisterPair("SString::Append, one char", 1.2, OursAppendChar, StdAppendChar, Cores::kOne);
    RegisterPair("SString::Append, 16-byte chunk", 1.2, OursAppendChunk, StdAppendChunk,
                 Cores::kOne);
    RegisterPair(
        "SString::Compare, case-sensitive", 1.2,
        [](benchmark::State& state) { OursCompare(state, /*caseSensitive=*/true); }, StdCompare,
        Cores::kOne);
    // The lambda binds the flag, since RegisterPair takes a function of the state alone. A target
    // below 1 asks for less time than the reference takes.
    RegisterPair(
        "SString::Compare, ignoring case", 0.6,
        [](benchmark::State& state) { OursCompare(state, /*caseSensitive=*/false); },
        StdCompareNoCase, Cores::kOne);
    RegisterPair("SString::Find, 8 bytes in 4 KB", 1.3, OursFind, StdFind, Cores::kOne);
    RegisterPair("SString::FindChar, one char in 4 KB", 1.3, OursFindChar, StdFindChar,
                 Cores::kOne);
    return true;
}();

} // namespace
