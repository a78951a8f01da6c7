#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/containers/SArray.h"
#include "core/containers/SMap.h"
#include "core/text/SString.h"
#include "platform/AudioDevice.h"
#include "platform/Messages.h"

class SGui;
class SWnd;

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

// The windows of one thread that owns windows.
struct STHREADREC {
    uint32_t threadId = 0;
    std::map<HWND, SGui*> guis;
    std::map<HWND, SWnd*> wnds;
};

// The framework's one process-wide record, made at start-up on the main thread
// before any string, container or stream is used.
struct SAPPSTATE {
    uint32_t serviceBits = 7;
    char applicationName[16] = {};
    std::vector<std::string> arguments; // the command line as the OS gave it (UTF-8)
    int argumentCount = 0;
    SString applicationFolder;
    SString executablePath;
    char defaultFontFace[64] = {};
    float defaultFontSize = 12.0f;

    std::recursive_mutex windowMapLock;
    // Every hidden message window; taken before threadMapLock when both are needed.
    std::recursive_mutex swndMapLock;
    SMap<HWND, SWnd*> swndMap;
    uint32_t reservedIds[8] = {};
    float dpiScale = 1.0f;
    std::recursive_mutex threadMapLock;
    SMap<uint32_t, STHREADREC*> threadMap; // owns its records

    int currentLocale = 0;
    SLOCALE locales[3];
    SString emptyString;
    SArray<SString*> trackedStrings;
    SArray<char16_t> allCharacters;
    SArray<char16_t> latinSet;
    SArray<char16_t> cyrillicSet;
    SArray<char16_t> vietnameseSet;
    SMap<char16_t, char16_t> capitalMap;
    // The sound output opened at framework start-up; null when the machine has none.
    std::unique_ptr<platform::AudioDevice> audioDevice;

    SAPPSTATE() = default;
    SAPPSTATE(const SAPPSTATE&) = delete;
    SAPPSTATE& operator=(const SAPPSTATE&) = delete;
};

extern SAPPSTATE* AppState;

// The start-up steps of subsystems 1 to 3, in the framework's order: thread map,
// locales, clock, shared empty string, character sets, command line, reserved
// identifiers. AppState and its arguments must be set first.
void InitAppState();
// Frees what InitAppState made, tracked strings last.
void ShutdownAppState();

// Seeds the C library's random numbers with the fraction of a second of GetTime;
// every thread does so as it starts.
void SeedRandom();
// Enters a record for the thread in the thread map, under the thread lock.
void RegisterThread(uint32_t threadId);
// Removes the thread's record from the thread map and frees it.
void UnregisterThread(uint32_t threadId);

void InitLocale();
// Copies each name of a comma-separated list into consecutive 16-byte slots.
void SplitNameList(char (*firstSlot)[16], const char* list);
// Reserved identifier values: 0 none, 1 first, 2 second, 3 third, 4 last, 5 all, 31 root, 32 first
// free.
const uint32_t* GetReservedId(int index);
// Argument index + 1 of the command line in 8-bit text; empty when out of range.
SString GetCommandLineArg(int index);
