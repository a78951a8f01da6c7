/*
 * Starts the framework with various command lines and checks the global AppState it fills:
 * identifiers, character tables, locales, paths, sound, cursors, windows, fonts and the clock. A
 * test calls Start, which lays out an argv and builds an SFramework on it, then reads AppState or
 * calls free functions such as GetCommandLineArg. Shutdown empties that state but leaves AppState
 * readable, so released members can still be examined; destroying the framework sets AppState to
 * null.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/PushEvents.h"
#include "common/ScopedEnvironment.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "platform/AudioDevice.h"
#include "platform/FileSystem.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

namespace {

// Starts the framework with a given command line and shuts it down afterwards.
class SFrameworkTest : public testing::Test {
protected:
    // Again after a start, the framework before goes first.
    void Start(std::vector<std::string> arguments) {
        // AppState is global, so the old framework has to be gone before a new one is built.
        // Assigning over m_framework alone would build the new one first and destroy the old one
        // after it.
        m_framework.reset();
        m_argv.clear();
        m_arguments = std::move(arguments);
        // The pointers lead into the strings' own buffers, so they are taken after the move, and
        // m_arguments must stay unchanged while m_argv is in use.
        for (std::string& argument : m_arguments)
            m_argv.push_back(argument.data());
        m_framework = std::make_unique<SFramework>(int(m_argv.size()), m_argv.data(), 12.0f);
    }

    // Members are destroyed in reverse order, so the framework goes first and the argument storage
    // declared before it outlives it.
    std::vector<std::string> m_arguments;
    std::vector<char*> m_argv;
    std::unique_ptr<SFramework> m_framework;
};

TEST_F(SFrameworkTest, FillsReservedIdentifiersAndControlSerial) {
    Start({"/opt/varnok/VarnokStudio"});
    // The identifiers jump from 5 to 31. The last one, 32, is also where the control serial stands
    // after the start.
    const uint32_t expected[kReservedIdCount] = {0, 1, 2, 3, 4, 5, 31, 32};
    for (int i = 0; i < kReservedIdCount; i++)
        EXPECT_EQ(*GetReservedId(i), expected[i]) << i;
    EXPECT_EQ(AppState->gui.controlSerial.load(), 32u);
    EXPECT_TRUE(AppState->gui.focusMarks);
    EXPECT_EQ(AppState->threads.GetCount(), 1);
}

TEST_F(SFrameworkTest, BuildsSortedCharacterSetsAndCapitalMap) {
    Start({"VarnokStudio"});
    EXPECT_EQ(AppState->text.latinSet.GetCount(), 157);
    EXPECT_EQ(AppState->text.cyrillicSet.GetCount(), 66);
    EXPECT_EQ(AppState->text.vietnameseSet.GetCount(), 102);
    const SArray<char16_t>& all = AppState->text.allCharacters;
    // 157 + 66 + 102 = 325, so the combined list is as long as the three sets together, and the
    // strict comparison below rules out duplicates.
    ASSERT_EQ(all.GetCount(), 325);
    for (int i = 1; i < all.GetCount(); i++)
        EXPECT_LT(all[i - 1], all[i]);
    // The euro sign has the highest code and therefore the last index. A character that is not in
    // the list gives -1.
    EXPECT_EQ(all.FindSorted(u'\u20AC'), all.GetCount() - 1);
    EXPECT_EQ(all.FindSorted(u'<'), -1);

    EXPECT_EQ(AppState->text.capitalMap.GetCount(), 89);
    EXPECT_EQ(*AppState->text.capitalMap.Find(u'q'), u'Q');
    EXPECT_EQ(*AppState->text.capitalMap.Find(u'\u00E3'), u'\u00C3');
    EXPECT_EQ(*AppState->text.capitalMap.Find(u'\u0131'), u'\u0130');
    EXPECT_EQ(*AppState->text.capitalMap.Find(u'\u044F'), u'\u042F');
    // Find answers null for a letter without an entry, which is why the lines above may
    // dereference its result only for letters known to be mapped.
    EXPECT_EQ(AppState->text.capitalMap.Find(u'\u00E5'), nullptr);
}

TEST_F(SFrameworkTest, FillsLocaleRecords) {
    Start({"VarnokStudio"});
    const SLOCALE& english = AppState->text.locales[1];
    EXPECT_EQ(english.decimalSeparator, '.');
    EXPECT_EQ(english.thousandSeparator, ',');
    EXPECT_STREQ(english.weekdays[0], "Sunday");
    EXPECT_STREQ(english.months[11], "December");
    const SLOCALE& french = AppState->text.locales[2];
    EXPECT_EQ(french.option, 1);
    EXPECT_EQ(french.thousandSeparator, ' ');
    // The records hold one byte per character: 0xFB is the u with circumflex, not a UTF-8
    // sequence. The escape ends before the t because t is no hexadecimal digit.
    EXPECT_STREQ(french.months[7], "Ao\xFBt");
    EXPECT_STREQ(french.seasons[1], "Et\xE9");
    EXPECT_EQ(AppState->text.currentLocale, 0);
}

TEST_F(SFrameworkTest, ReadsExecutablePathAndArguments) {
    Start({"/opt/varnok/VarnokStudio", "/home/me/My Game/", "-build", "caf\xC3\xA9"});
    EXPECT_STREQ(AppState->executablePath.GetText(), platform::GetExecutablePath().c_str());
    // The count includes the program name, while GetCommandLineArg starts after it: with four
    // arguments the indexes 0 to 2 are valid, and 3 and -1 give an empty string.
    EXPECT_EQ(AppState->argumentCount, 4);
    EXPECT_STREQ(GetCommandLineArg(0).GetText(), "/home/me/My Game/");
    EXPECT_STREQ(GetCommandLineArg(1).GetText(), "-build");
    // The UTF-8 pair C3 A9 from the command line arrives as the single byte E9.
    EXPECT_STREQ(GetCommandLineArg(2).GetText(), "caf\xE9");
    EXPECT_TRUE(GetCommandLineArg(3).IsEmpty());
    EXPECT_TRUE(GetCommandLineArg(-1).IsEmpty());
}

// The files beside the program are looked for beside the program file, whatever the
// first argument names: a command's link elsewhere, a relative name or another path.
TEST_F(SFrameworkTest, ProgramFolderIsThatOfTheProgramFile) {
    const std::string file = platform::GetExecutablePath();
    // The + 1 keeps the closing backslash in the folder. Without a backslash in the path, npos + 1
    // wraps to 0 and the folder is empty.
    const std::string folder = file.substr(0, file.rfind('\\') + 1);
    for (const char* first :
         {"VarnokStudio", "/usr/bin/varnokstudio", "/opt/varnok/VarnokStudio"}) {
        SCOPED_TRACE(first);
        Start({first});
        EXPECT_STREQ(AppState->executablePath.GetText(), file.c_str());
        EXPECT_STREQ(AppState->applicationFolder.GetText(), folder.c_str());
    }
}

TEST_F(SFrameworkTest, ShutdownFreesTrackedStrings) {
    Start({"/opt/varnok/VarnokStudio"});
    SString* extra = new SString("long-lived");
    extra->SetTracked(true);
    // The three are the string above and the framework's own executablePath and applicationFolder.
    EXPECT_EQ(AppState->text.CountTracked(), 3);
    EXPECT_TRUE(AppState->executablePath.IsTracked());

    m_framework->Shutdown();
    EXPECT_EQ(AppState->text.CountTracked(), 0);
    // Shutdown frees the buffers and ends the tracking, but the SString objects remain. The one
    // made here with new still has to be deleted by the test.
    for (const SString* s : {extra, &AppState->executablePath, &AppState->applicationFolder}) {
        EXPECT_EQ(s->GetBuffer(), nullptr);
        EXPECT_EQ(s->GetCapacity(), 0);
        EXPECT_FALSE(s->IsTracked());
    }
    EXPECT_EQ(AppState->text.emptyString.GetBuffer(), nullptr);
    EXPECT_EQ(AppState->threads.GetCount(), 0);
    delete extra;
    m_framework.reset();
    EXPECT_EQ(AppState, nullptr);
}

TEST_F(SFrameworkTest, OpensTheSoundOutputWhenThereIsOne) {
    Start({"VarnokStudio"});
    // Nothing is opened before the first sound asks for the output.
    EXPECT_EQ(AppState->audio.GetDevice(), nullptr);
    // UseDevice opens the output on demand, whereas GetDevice only reports what is already open.
    ASSERT_NE(AppState->audio.UseDevice(), nullptr);
    EXPECT_TRUE(AppState->audio.UseDevice()->IsOpen());
    m_framework->Shutdown();
    EXPECT_EQ(AppState->audio.GetDevice(), nullptr);
}

TEST_F(SFrameworkTest, StartsWithoutSoundOutput) {
    // SDL reads its driver name from this variable, so it is set before the framework starts.
    ScopedEnvironment driver("SDL_AUDIODRIVER", "nosuchdriver");
    Start({"VarnokStudio"});
    EXPECT_EQ(AppState->audio.GetDevice(), nullptr);
    EXPECT_EQ(*GetReservedId(kReservedFirstFree), 32u);
}

TEST_F(SFrameworkTest, MakesTheCursorsTheHiddenWindowTheDeviceAndTheFonts) {
    Start({"VarnokStudio"});
    ASSERT_EQ(AppState->cursors.size(), size_t(SCursor::kTypeCount));
    EXPECT_TRUE(AppState->cursors[0]->shared);
    EXPECT_FALSE(AppState->cursors[14]->shared);
    for (const auto& cursor : AppState->cursors)
        EXPECT_NE(cursor->handle, nullptr);

    ASSERT_NE(AppState->applicationWindow, nullptr);
    // The handle is kept in a local because applicationWindow is null after Shutdown, when the
    // test still asks whether the platform window exists.
    HWND window = AppState->applicationWindow->GetHandle();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(platform::GetWindowText(window), "@");
    EXPECT_EQ(WndMap->Find(window), AppState->applicationWindow.get());

    ASSERT_NE(AppState->gpu, nullptr);
    // GpuApp is a second, global pointer to the device that AppState holds, so Shutdown has to
    // clear it too.
    EXPECT_EQ(GpuApp, AppState->gpu.get());
    EXPECT_TRUE(GpuApp->IsCreated());
    // The offscreen display tells no resolution: the standard one.
    EXPECT_EQ(AppState->dpiScale, 1.0f);
    EXPECT_EQ(GpuApp->dpiScale, AppState->dpiScale);

    EXPECT_STREQ(AppState->defaultFontFace, "Segoe UI");
    // A row's position is the font's index in AppState->fonts, so the rows must keep the order of
    // the font constants.
    const struct {
        const char* name;
        float size;
        int style;
        bool monospaced;
    } fonts[kFontCount] = {{"Segoe UI", 12, 0, false},
                           {"Segoe UI", 12, SFont::kBold, false},
                           {"Consolas", 13, 0, true},
                           {"Consolas", 13, SFont::kBold, true}};
    for (int i = 0; i < kFontCount; i++) {
        SCOPED_TRACE(i);
        const SFont& font = *AppState->fonts[i];
        EXPECT_STREQ(font.name.GetText(), fonts[i].name);
        EXPECT_EQ(font.size, fonts[i].size);
        EXPECT_EQ(font.styleFlags, fonts[i].style);
        EXPECT_EQ(font.monospaced, fonts[i].monospaced);
        EXPECT_GT(font.lineHeight, 0);
    }

    m_framework->Shutdown();
    EXPECT_EQ(GpuApp, nullptr);
    EXPECT_TRUE(AppState->cursors.empty());
    EXPECT_EQ(AppState->applicationWindow, nullptr);
    EXPECT_FALSE(platform::IsWindow(window));
    EXPECT_EQ(AppState->fonts[kFontBold], nullptr);
}

TEST_F(SFrameworkTest, KeyModifiersCountCtrlOnlyWithoutAlt) {
    Start({"VarnokStudio"});
    // Shift counts 1, Ctrl 2 and Alt 4, and the left and right keys count alike. Alt cancels Ctrl:
    // Ctrl with Alt gives 4 rather than 6, and with Shift added 5 rather than 7.
    const struct {
        std::vector<SDL_Keycode> held;
        uint32_t modifiers;
    } cases[] = {{{}, 0},
                 {{SDLK_LSHIFT}, 1},
                 {{SDLK_RCTRL}, 2},
                 {{SDLK_LSHIFT, SDLK_LCTRL}, 3},
                 {{SDLK_LCTRL, SDLK_LALT}, 4},
                 {{SDLK_RSHIFT, SDLK_RCTRL, SDLK_RALT}, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modifiers);
        for (SDL_Keycode key : c.held)
            PushKey(key, /*down=*/true);
        // Pushed keys only wait in the queue; the modifiers change once they are dispatched. The
        // releases below are dispatched as well, so the next case starts with no key held.
        DispatchWaiting();
        EXPECT_EQ(GetKeyModifiers(), c.modifiers);
        for (SDL_Keycode key : c.held)
            PushKey(key, /*down=*/false);
        DispatchWaiting();
    }
}

TEST_F(SFrameworkTest, RegistersTheFrameworkWindowClassAndTheClock) {
    Start({"VarnokStudio"});
    EXPECT_NE(AppState->clock, nullptr);
    HWND window = platform::CreateWindow(SGui::kClassName, "", WS_POPUP, nullptr);
    ASSERT_NE(window, nullptr);
    // A handle of no framework window takes the default answers.
    platform::MoveWindow(window, 0, 0, 10, 10);
    EXPECT_EQ(platform::SendMessage(window, WM_NCHITTEST, 0, 0), HTCLIENT);
    platform::DestroyWindow(window);
    m_framework->Shutdown();
    // The class is registered only while the framework runs: the call that succeeded above now
    // gives no window.
    EXPECT_EQ(platform::CreateWindow(SGui::kClassName, "", WS_POPUP, nullptr), nullptr);
    EXPECT_EQ(AppState->clock, nullptr);
}

} // namespace
