#pragma once
#include <mutex>

#include "core/containers/SArray.h"
#include "core/containers/SMap.h"
#include "core/text/SString.h"

// Number and date texts of one locale.
struct SLOCALE {
    int id = 0;
    int option = 0;
    int digits = 2;
    char decimalSeparator = '.';
    char thousandSeparator = ',';
    char weekdays[7][16] = {};
    char months[12][16] = {};
    char seasons[4][16] = {};
};

// The process-wide tables of text: locale records, the supported character sets, the
// capital of each small letter, the shared empty string and the tracked strings. The framework
// owns the one instance; it is current from its construction to its destruction, and
// filled between Init and Shutdown.
class STextState {
public:
    static constexpr int kLocaleCount = 3;

    STextState();
    ~STextState();
    STextState(const STextState&) = delete;
    STextState& operator=(const STextState&) = delete;

    // Fills the locale records, the character sets and the empty string.
    void Init();
    // Frees every tracked string's buffer and the tables; the record stays current.
    void Shutdown();

    const SLOCALE& GetCurrentLocale() const { return locales[currentLocale]; }

    // Tracked strings: long-lived strings whose buffers shutdown frees. The list is kept
    // sorted by address, under its own lock.
    void Track(SString* text);
    void Untrack(SString* text);
    int CountTracked() const;
    SString* GetTracked(int index) const; // in address order; null outside the list

    int currentLocale = 0;
    SLOCALE locales[kLocaleCount];
    SString emptyString;
    SArray<char16_t> allCharacters;
    SArray<char16_t> latinSet;
    SArray<char16_t> cyrillicSet;
    SArray<char16_t> vietnameseSet;
    SMap<char16_t, char16_t> capitalMap;

private:
    void InitLocales();
    void InitCharacterSets();

    mutable std::mutex m_trackedLock;
    SArray<SString*> m_trackedStrings;
};

// The current text tables; null before the framework starts.
extern STextState* TextState;

// Copies each name of a comma-separated list into consecutive 16-byte slots.
void SplitNameList(char (*firstSlot)[16], const char* list);
