#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/desktop/SWindowMap.h"
#include "core/desktop/SWndMap.h"
#include "core/media/SAudioOutput.h"
#include "core/text/STextState.h"
#include "core/threads/SThreadMap.h"
#include "core/time/STimer.h"
#include "graphics/SCursor.h"
#include "graphics/SFont.h"
#include "graphics/SGpuApp.h"
#include "gui/core/Forward.h"
#include "gui/core/GUISTATE.h"
#include "gui/core/SWndApp.h"

// Service bits of the framework.
constexpr uint32_t kServiceFocusMarks = 0x4; // controls draw a focus mark
constexpr uint32_t kDefaultServiceBits = 7;

// The user-interface fonts, by their index in the record.
enum FontIndex { kFontNormal, kFontBold, kFontFixed, kFontFixedBold, kFontCount };

// The reserved identifier values, by their index in the record.
enum ReservedId {
    kReservedNone,
    kReservedFirst,
    kReservedSecond,
    kReservedThird,
    kReservedLast,
    kReservedAll,
    kReservedRoot,
    kReservedFirstFree,
    kReservedIdCount
};

// The framework's one process-wide record, made by SFramework on the main thread before any
// string, container or stream is used. The text tables come first, so that the tracked strings
// below leave their list before it goes.
struct SAPPSTATE {
    // First, so that it outlasts every window and control the record frees.
    GUISTATE gui;
    STextState text;
    SThreadMap threads;
    SWndMap messageWindows;
    SAudioOutput audio;

    uint32_t serviceBits = kDefaultServiceBits;
    char applicationName[16] = {};
    std::vector<std::string> arguments; // the command line as the OS gave it (UTF-8)
    int argumentCount = 0;
    SString applicationFolder;
    SString executablePath;
    char defaultFontFace[64] = {};
    float defaultFontSize = 12.0f;
    std::unique_ptr<SFont> fonts[kFontCount];

    // Framework windows; their lock comes before the thread map's.
    SWindowMap<SGui> windowMap;
    std::unique_ptr<SWndApp> applicationWindow;
    uint32_t reservedIds[kReservedIdCount] = {};
    float dpiScale = 1.0f;                         // the screen's logical dots per inch over 96
    std::vector<std::unique_ptr<SCursor>> cursors; // by type
    std::unique_ptr<SGpuApp> gpu;
    std::unique_ptr<STimer> clock; // the process's date and time formatter

    SAPPSTATE() = default;
    SAPPSTATE(const SAPPSTATE&) = delete;
    SAPPSTATE& operator=(const SAPPSTATE&) = delete;
};

// The record of the running framework; null before it starts and after it ends.
extern SAPPSTATE* AppState;

const uint32_t* GetReservedId(int index);
// Argument index + 1 of the command line in 8-bit text; empty when out of range.
SString GetCommandLineArg(int index);
