#pragma once
#include <utility>
#include <vector>

#include "core/formats/JSON_HOOK.h"
#include "core/formats/SJsonItem.h"

// Records every call of the JSON container hook, in order, so that tests can
// check which containers were made or destroyed and when.
class HookLog {
public:
    using Call = std::pair<const SJsonItem*, int>;

    HookLog() { s_current = this; }
    ~HookLog() { s_current = nullptr; }

    // The hook to install on a root; its data word is recognisable.
    static JSON_HOOK Hook() { return JSON_HOOK{&Record, HookData}; }
    static constexpr uintptr_t HookData = 0x5A5A;

    const std::vector<Call>& GetCalls() const { return m_calls; }
    int Count(int event) const {
        int n = 0;
        for (const Call& call : m_calls)
            if (call.second == event) n++;
        return n;
    }
    void Clear() { m_calls.clear(); }

private:
    static void Record(SJsonItem* container, int event) {
        if (s_current) s_current->m_calls.emplace_back(container, event);
    }

    static inline HookLog* s_current = nullptr;
    std::vector<Call> m_calls;
};
