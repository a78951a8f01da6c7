#include "core/system/SAPPSTATE.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/time/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Threads.h"
#include "platform/UserLocale.h"

SAPPSTATE* AppState = nullptr;

namespace {

struct CHARRANGE {
    char16_t first, last;
};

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
constexpr CHARRANGE OtherCapitals[] = {{0x153, 0x152}, {0xF8, 0xD8},   {0x11F, 0x11E},
                                       {0x131, 0x130}, {0x15F, 0x15E}, {0x451, 0x401}};

template <size_t N> void FillCharacterSet(SArray<char16_t>& set, const CHARRANGE (&ranges)[N]) {
    for (const CHARRANGE& range : ranges) {
        for (char16_t c = range.first; c <= range.last; c++) {
            set.AddSorted(c);
            AppState->allCharacters.AddSorted(c);
        }
    }
}

void InitCharacterSets() {
    FillCharacterSet(AppState->latinSet, LatinRanges);
    FillCharacterSet(AppState->cyrillicSet, CyrillicRanges);
    FillCharacterSet(AppState->vietnameseSet, VietnameseRanges);
    SMap<char16_t, char16_t>& capitals = AppState->capitalMap;
    for (char16_t c = 'a'; c <= 'z'; c++)
        capitals.Add(c, char16_t(c - 0x20));
    for (char16_t c : AccentedSmallLetters)
        capitals.Add(c, char16_t(c - 0x20));
    for (const CHARRANGE& pair : OtherCapitals)
        capitals.Add(pair.first, pair.last);
    for (char16_t c = 0x430; c <= 0x44F; c++)
        capitals.Add(c, char16_t(c - 0x20));
}

void InitClock() {
    SeedRandom();
    SetClockOrigin();
}

// The executable path and its folder, from the first argument; a program started
// through PATH or a relative path asks the system where it is.
void ReadCommandLine() {
    AppState->argumentCount = int(AppState->arguments.size());
    if (AppState->argumentCount == 0) return;
    SString path(AppState->arguments[0]);
    path.FromUtf8();
    path.ReplaceChar('/', '\\');
    if (path.GetFirstChar() != '\\') path = SString(platform::GetExecutablePath());
    AppState->executablePath = path;
    AppState->applicationFolder = path.Left(path.ReverseFindChars(-1, {'\\'}) + 1);
}

constexpr const char* EnglishWeekdays = "Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday";
constexpr const char* EnglishMonths = "January,February,March,April,May,June,July,August,September,"
                                      "October,November,December";
constexpr const char* EnglishSeasons = "Spring,Summer,Autumn,Winter";
constexpr const char* FrenchWeekdays = "Dimanche,Lundi,Mardi,Mercredi,Jeudi,Vendredi,Samedi";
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
    return text.IsEmpty() ? ' ' : text.GetFirstChar();
}

} // namespace

void SeedRandom() {
    float time = GetTime();
    srand(unsigned((time - std::floor(time)) * 1000000.0f));
}

void SplitNameList(char (*firstSlot)[16], const char* list) {
    for (const char* name = list; *name; firstSlot++) {
        const char* end = strchr(name, ',');
        size_t length = end ? size_t(end - name) : strlen(name);
        size_t kept = length < 15 ? length : 15;
        memcpy(*firstSlot, name, kept);
        (*firstSlot)[kept] = 0;
        name += end ? length + 1 : length;
    }
}

void InitLocale() {
    SUserNumberFormat user = ReadUserNumberFormat();
    FillLocale(AppState->locales[0], 0, 0, user.digits, SeparatorChar(user.decimalSeparator, '.'),
               SeparatorChar(user.thousandSeparator, ','), /*french=*/false);
    FillLocale(AppState->locales[1], 1, 0, 2, '.', ',', /*french=*/false);
    FillLocale(AppState->locales[2], 2, 1, 2, ',', ' ', /*french=*/true);
    AppState->currentLocale = 0;
}

const uint32_t* GetReservedId(int index) {
    return &AppState->reservedIds[index];
}

SString GetCommandLineArg(int index) {
    size_t at = size_t(index) + 1;
    if (index < 0 || at >= AppState->arguments.size()) return SString("");
    SString argument(AppState->arguments[at]);
    argument.FromUtf8();
    return argument;
}

void RegisterThread(uint32_t threadId) {
    auto record = std::make_unique<STHREADREC>();
    record->threadId = threadId;
    std::lock_guard lock(AppState->threadMapLock);
    if (AppState->threadMap.Add(threadId, record.get())) record.release();
}

void UnregisterThread(uint32_t threadId) {
    std::lock_guard lock(AppState->threadMapLock);
    STHREADREC** record = AppState->threadMap.Find(threadId);
    if (!record) return;
    delete *record;
    AppState->threadMap.Remove(threadId);
}

void InitAppState() {
    RegisterThread(GetCurrentThreadId());
    InitLocale();
    InitClock();
    AppState->emptyString = "";
    InitCharacterSets();
    AppState->applicationFolder.SetTracked(true);
    AppState->executablePath.SetTracked(true);
    AppState->applicationFolder = "";
    AppState->executablePath = "";
    AppState->argumentCount = 0;
    ReadCommandLine();
    constexpr uint32_t reserved[8] = {0, 1, 2, 3, 4, 5, 31, 32};
    memcpy(AppState->reservedIds, reserved, sizeof reserved);
}

void ShutdownAppState() {
    SMap<uint32_t, STHREADREC*>& threads = AppState->threadMap;
    for (threads.Begin(); threads.Next();)
        delete *threads.GetValue();
    threads.RemoveAll();
    AppState->swndMap.RemoveAll();
    AppState->capitalMap.RemoveAll();
    AppState->allCharacters.Free();
    AppState->latinSet.Free();
    AppState->cyrillicSet.Free();
    AppState->vietnameseSet.Free();
    AppState->emptyString.FreeBuffer();
    SArray<SString*>& tracked = AppState->trackedStrings;
    while (tracked.GetCount() > 0) {
        SString* last = tracked[tracked.GetCount() - 1];
        last->FreeBuffer();
        last->SetTracked(false);
    }
    tracked.Free();
}
