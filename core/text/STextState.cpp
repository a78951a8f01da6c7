/*
 * Builds the text tables the whole process shares and takes them down again. Constructing the
 * object only publishes it through TextState; Init then fills the locale records, the empty string
 * and the character sets, in that order. Shutdown empties the tables and frees the buffers of the
 * tracked strings, and the destructor runs it too, so it may run twice. Only the list of tracked
 * strings has a lock; the other tables are filled and emptied without one.
 */
#include "core/text/STextState.h"

#include <cstring>
#include <string>

#include "platform/UserLocale.h"

STextState* TextState = nullptr;

namespace {

// Both ends are included. OtherCapitals uses the same type for a pair, not a range.
struct CHARRANGE {
    char16_t first, last;
};

// Space, <, >, [ and ] lie outside these ranges, so they are not in the set.
constexpr CHARRANGE LatinRanges[] = {
    {0x21, 0x3B},     {0x3D, 0x3D},   {0x3F, 0x5A},   {0x5C, 0x5C},   {0x5E, 0x5F},
    {0x61, 0x7A},     {0xA1, 0xA3},   {0xA5, 0xA5},   {0xA9, 0xA9},   {0xAB, 0xAB},
    {0xB7, 0xB7},     {0xBB, 0xBB},   {0xBF, 0xC4},   {0xC6, 0xCF},   {0xD1, 0xD6},
    {0xD8, 0xDC},     {0xDF, 0xE4},   {0xE6, 0xEF},   {0xF1, 0xF6},   {0xF8, 0xFC},
    {0x11E, 0x11F},   {0x130, 0x131}, {0x152, 0x153}, {0x15E, 0x15F}, {0x2022, 0x2022},
    {0x20AC, 0x20AC},
};
constexpr CHARRANGE CyrillicRanges[] = {{0x401, 0x401}, {0x410, 0x44F}, {0x451, 0x451}};
constexpr CHARRANGE VietnameseRanges[] = {
    {0x102, 0x103}, {0x110, 0x111}, {0x128, 0x129},   {0x168, 0x169},
    {0x1A0, 0x1A1}, {0x1AF, 0x1B0}, {0x1EA0, 0x1EF9},
};

// Small letters with capitals of their own, beside a-z and the Cyrillic а-я.
constexpr char16_t AccentedSmallLetters[] = {0xE0, 0xE1, 0xE2, 0xE4, 0xE3, 0xE6, 0xE7, 0xE8, 0xE9,
                                             0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF1, 0xF2, 0xF3,
                                             0xF4, 0xF6, 0xF5, 0xF9, 0xFA, 0xFB, 0xFC};
// Here first is the small letter and last its capital. The distance varies, which is why these are
// listed: 0x153 to 0x152 is 1, 0x451 to 0x401 is 0x50.
constexpr CHARRANGE OtherCapitals[] = {{0x153, 0x152}, {0xF8, 0xD8},   {0x11F, 0x11E},
                                       {0x131, 0x130}, {0x15F, 0x15E}, {0x451, 0x401}};
// The distance from a small letter to its capital in Latin-1 and the basic Cyrillic block.
constexpr char16_t kCapitalOffset = 0x20;
constexpr char16_t kCyrillicSmallA = 0x430;
constexpr char16_t kCyrillicSmallYa = 0x44F;

// Puts each character of the ranges into its own set and into the common one. A range must end
// below 0xFFFF, since c would wrap to 0 and the loop would not end.
template <size_t N>
void FillCharacterSet(SArray<char16_t>& set, SArray<char16_t>& all, const CHARRANGE (&ranges)[N]) {
    for (const CHARRANGE& range : ranges) {
        for (char16_t c = range.first; c <= range.last; c++) {
            set.AddSorted(c);
            all.AddSorted(c);
        }
    }
}

constexpr const char* EnglishWeekdays = "Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday";
constexpr const char* EnglishMonths = "January,February,March,April,May,June,July,August,September,"
                                      "October,November,December";
constexpr const char* EnglishSeasons = "Spring,Summer,Autumn,Winter";
constexpr const char* FrenchWeekdays = "Dimanche,Lundi,Mardi,Mercredi,Jeudi,Vendredi,Samedi";
// The accented letters are single bytes of 8-bit text. The literal is broken after D\xE9 because a
// hex escape swallows all hex digits that follow, and the c and e of "cembre" are hex digits.
constexpr const char* FrenchMonths =
    "Janvier,F\xE9vrier,Mars,Avril,Mai,Juin,Juillet,Ao\xFBt,Septembre,"
    "Octobre,Novembre,D\xE9"
    "cembre";
constexpr const char* FrenchSeasons = "Printemps,Et\xE9,Automne,Hiver";

void FillLocale(SLOCALE& locale, int id, int option, int digits, char decimal, char thousand,
                bool french) {
    locale.id = id;
    locale.option = option;
    locale.digits = digits;
    locale.decimalSeparator = decimal;
    locale.thousandSeparator = thousand;
    SplitNameList(locale.weekdays, french ? FrenchWeekdays : EnglishWeekdays);
    SplitNameList(locale.months, french ? FrenchMonths : EnglishMonths);
    SplitNameList(locale.seasons, french ? FrenchSeasons : EnglishSeasons);
}

// The first character of a UTF-8 separator in 8-bit text; a separator the code
// page lacks becomes a space, an unset one the fallback.
char SeparatorChar(const std::string& utf8, char fallback) {
    if (utf8.empty()) return fallback;
    SString text(utf8);
    text.FromUtf8();
    // An unset separator has already returned, so an empty text here means the conversion left
    // nothing.
    return text.IsEmpty() ? ' ' : text.GetFirstChar();
}

} // namespace

// The number of slots is not checked: the caller provides at least one per name. Slots beyond the
// last name keep their content, and an empty list writes nothing.
void SplitNameList(char (*firstSlot)[16], const char* list) {
    for (const char* name = list; *name; firstSlot++) {
        const char* end = strchr(name, ',');
        size_t length = end ? size_t(end - name) : strlen(name);
        // A longer name is cut to 15 characters, which leaves the last byte of the slot for the
        // terminator.
        size_t kept = length < 15 ? length : 15;
        memcpy(*firstSlot, name, kept);
        (*firstSlot)[kept] = 0;
        // The comma is skipped only where there is one; otherwise name would step past the list's
        // terminator. For "Spring,Summer" it moves 7, then 6, and stops.
        name += end ? length + 1 : length;
    }
}

STextState::STextState() {
    TextState = this;
}

// The pointer is cleared after Shutdown, so TextState still names this object while the strings
// are let go. If a newer instance has become current, the pointer stays with that one.
STextState::~STextState() {
    Shutdown();
    if (TextState == this) TextState = nullptr;
}

void STextState::Init() {
    InitLocales();
    emptyString = "";
    InitCharacterSets();
}

// Each record's id equals its index. Record 0 combines the user's digits and separators with
// English names and becomes the current one; the other two are fixed.
void STextState::InitLocales() {
    SUserNumberFormat user = ReadUserNumberFormat();
    FillLocale(locales[0], 0, 0, user.digits, SeparatorChar(user.decimalSeparator, '.'),
               SeparatorChar(user.thousandSeparator, ','), /*french=*/false);
    FillLocale(locales[1], 1, 0, 2, '.', ',', /*french=*/false);
    FillLocale(locales[2], 2, 1, 2, ',', ' ', /*french=*/true);
    currentLocale = 0;
}

// The three range tables do not overlap, so allCharacters is handed each character once.
// Vietnamese small letters get no entry in capitalMap.
void STextState::InitCharacterSets() {
    FillCharacterSet(latinSet, allCharacters, LatinRanges);
    FillCharacterSet(cyrillicSet, allCharacters, CyrillicRanges);
    FillCharacterSet(vietnameseSet, allCharacters, VietnameseRanges);
    for (char16_t c = 'a'; c <= 'z'; c++)
        capitalMap.Add(c, char16_t(c - kCapitalOffset));
    for (char16_t c : AccentedSmallLetters)
        capitalMap.Add(c, char16_t(c - kCapitalOffset));
    for (const CHARRANGE& pair : OtherCapitals)
        capitalMap.Add(pair.first, pair.last);
    // 0x430 maps to 0x410 and 0x44F to 0x42F; the letter 0x451 lies outside this run and comes
    // from OtherCapitals.
    for (char16_t c = kCyrillicSmallA; c <= kCyrillicSmallYa; c++)
        capitalMap.Add(c, char16_t(c - kCapitalOffset));
}

void STextState::Shutdown() {
    capitalMap.RemoveAll();
    allCharacters.Free();
    latinSet.Free();
    cyrillicSet.Free();
    vietnameseSet.Free();
    emptyString.FreeBuffer();
    // Untracking takes the lock itself, so the list is taken over first.
    SArray<SString*> tracked;
    {
        std::lock_guard lock(m_trackedLock);
        tracked = m_trackedStrings;
        m_trackedStrings.Free();
    }
    for (int i = tracked.GetCount() - 1; i >= 0; i--) {
        tracked[i]->FreeBuffer();
        // The member list is already empty, so an Untrack reached from here finds nothing to
        // remove.
        tracked[i]->SetTracked(false);
    }
}

// A string tracked twice is still listed once, so one Untrack is enough.
void STextState::Track(SString* text) {
    std::lock_guard lock(m_trackedLock);
    if (m_trackedStrings.FindSorted(text) < 0) m_trackedStrings.AddSorted(text);
}

void STextState::Untrack(SString* text) {
    std::lock_guard lock(m_trackedLock);
    int index = m_trackedStrings.FindSorted(text);
    if (index >= 0) m_trackedStrings.RemoveAt(index);
}

int STextState::CountTracked() const {
    std::lock_guard lock(m_trackedLock);
    return m_trackedStrings.GetCount();
}

// The index is tested under the same lock as the read. The list may still change after
// CountTracked, so a loop over it has to expect null.
SString* STextState::GetTracked(int index) const {
    std::lock_guard lock(m_trackedLock);
    return index >= 0 && index < m_trackedStrings.GetCount() ? m_trackedStrings[index] : nullptr;
}
