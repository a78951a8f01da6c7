#include "jobs/CommandArguments.h"

namespace {
constexpr int kFirstPair = 2;
} // namespace

SString GetArgument(const SStringArray& arguments, int index) {
    return index >= 0 && index < arguments.GetCount() ? arguments.GetAt(index) : SString();
}

std::vector<std::pair<SString, SString>> ReadArgumentPairs(const SStringArray& arguments) {
    std::vector<std::pair<SString, SString>> pairs;
    for (int first = kFirstPair; first < arguments.GetCount(); first += 2)
        pairs.emplace_back(arguments.GetAt(first), GetArgument(arguments, first + 1));
    return pairs;
}
