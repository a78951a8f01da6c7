#include "GrowthBench.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "BenchScratch.h"
#include "RatioReporter.h"
#include "platform/Clipboard.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"

// Growth and speed that the tests once bounded by the clock: a registry store
// read and written in time linear in its size, and a clipboard offer without end
// given up on as soon as it passes the limit.
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A store of keys keys, each with a value, and as many values of one key.
std::string MakeStore(int keys) {
    std::string text = "VarnokStudio registry 1\n";
    for (int i = 0; i < keys; ++i)
        text += "[HKEY_CURRENT_USER\\K" + std::to_string(i) + "]\nv=1:" + std::to_string(i) + "\n";
    for (int i = 0; i < keys; ++i)
        text += "[HKEY_CURRENT_USER\\S]\nn" + std::to_string(i) + "=1:x\n";
    return text;
}

// Two reads and a write of a store of that many keys.
double MeasureStore(int keys) {
    SCRATCH scratch("registry");
    scratch.Write("VarnokStudio/registry", MakeStore(keys));
    const std::string config = scratch.folder.string();
    const char* before = getenv("XDG_CONFIG_HOME");
    const std::string kept = before ? before : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const std::string last = std::to_string(keys - 1);
    const double ms = MillisecondsOf([&] {
        using platform::RegistryRoot;
        platform::ReadRegistryValue(RegistryRoot::CurrentUser, ("K" + last).c_str(), "v");
        platform::ReadRegistryValue(RegistryRoot::CurrentUser, "S", ("n" + last).c_str());
        platform::WriteRegistryValue(RegistryRoot::CurrentUser, "K0", "w",
                                     {platform::kRegistryText, "y"});
    });
    if (before)
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    return ms;
}

constexpr int kLargeStore = 40000;
constexpr int kStoreScale = 10;

// Timed twice: in a process of its own, on a fresh heap, and in the shared
// process after the rows before it, on a heap their work left fragmented, as an
// editor's is after an hour. The store must hold its time on both.
std::pair<double, double> MeasureStoresAlone() {
    const std::vector<double> times = ReadChildNumbers(RegistryStoreOption, "store");
    if (times.size() != 2) return {-1, -1};
    return {times[0], kStoreScale * times[1]};
}

std::pair<double, double> MeasureStoresShared() {
    const double large = MeasureStore(kLargeStore);
    return {large, kStoreScale * MeasureStore(kLargeStore / kStoreScale)};
}

const bool kRegistryRows = [] {
    RegisterMeasuredRow("registry store of 40,000 keys, vs 10 x one of 4,000 (linear is 1)", 2.0,
                        "ms", MeasureStoresAlone);
    RegisterMeasuredRow("registry store of 40,000 keys in the shared process, vs 10 x one of 4,000",
                        2.0, "ms", MeasureStoresShared);
    return true;
}();

// An offer of 100 MB through a stand-in clipboard program, refused past the
// default limit, beside the same program's offer read to its end: through the
// same timeout and a pipe, by cat. Refusing must cost less than reading it all.
constexpr const char* kEndlessOffer = "yes aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa | head -c 100000000";

std::pair<double, double> MeasureRefusal() {
    SCRATCH scratch("clipboard");
    scratch.Write("xclip.sh",
                  std::string("#!/bin/sh\ncase \"$*\" in *TARGETS*) echo UTF8_STRING ;;\n"
                              "*) ") +
                      kEndlessOffer + " ;; esac\n");
    const std::filesystem::path program = scratch.folder / "xclip.sh";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const std::string internal = platform::ToInternalPath(program.string().c_str());
    setenv("DISPLAY", ":97", 0);
    platform::SetClipboardProgram(internal.c_str());
    std::string text;
    const double ours = MillisecondsOf([&] { platform::GetClipboardText(text); });
    platform::SetClipboardProgram(nullptr);
    // As ours, it first asks which targets the owner offers.
    const std::string clip = "timeout 5 '" + program.string() + "' -selection clipboard -t ";
    const std::string shell =
        clip + "TARGETS -o > /dev/null && " + clip + "UTF8_STRING -o | cat > /dev/null";
    const double reference = MillisecondsOf([&] { (void)std::system(shell.c_str()); });
    return {ours, reference};
}

const bool kClipboardRow = [] {
    RegisterMeasuredRow("clipboard refusing an endless offer, vs reading it to its end", 1.0, "ms",
                        MeasureRefusal);
    return true;
}();

} // namespace

int PrintStoreTimes() {
    // Once each uncounted: the first read of a store fills the file cache and grows the heap.
    MeasureStore(kLargeStore);
    MeasureStore(kLargeStore / kStoreScale);
    const double large = MeasureStore(kLargeStore);
    const double small = MeasureStore(kLargeStore / kStoreScale);
    std::printf("store %.3f %.3f\n", large, small);
    return 0;
}
