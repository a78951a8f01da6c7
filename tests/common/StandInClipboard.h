#pragma once
#include "platform/Clipboard.h"

#include <optional>
#include <string>
#include <sys/stat.h>

#include "common/ScopedEnvironment.h"
#include "common/TempTree.h"

// A stand-in for xclip in a temporary tree: it keeps one target and its content
// in files, as the clipboard keeps what was set last. Like xclip owning the
// clipboard, it answers "-o" for TARGETS with "TARGETS" and the kept target, and
// for any other target with the content. It logs each call's arguments, a line
// each, in log.txt. DISPLAY is set for the test's life.
class StandInClipboard : public TempTree {
protected:
    static constexpr const char* kScript = R"SH(printf '%s\n' "$*" >> "$dir/log.txt"
target=UTF8_STRING
mode=
while [ $# -gt 0 ]; do
    case "$1" in -t) target="$2"; shift ;; -i) mode=in ;; -o) mode=out ;; esac
    shift
done
if [ "$mode" = in ]; then
    printf '%s' "$target" > "$dir/target.txt"
    cat > "$dir/data.bin"
    exit 0
fi
[ -f "$dir/target.txt" ] || { echo 'Error: target not available' >&2; exit 1; }
if [ "$target" = TARGETS ]; then
    printf 'TARGETS\n%s\n' "$(cat "$dir/target.txt")"
else
    cat "$dir/data.bin"
fi
)SH";

    void SetUp() override {
        TempTree::SetUp();
        m_display.emplace("DISPLAY", ":97");
        MakeFile("xclip.sh", "#!/bin/sh\ndir='" + m_os + "'\n" + kScript);
        chmod(Os("xclip.sh").c_str(), 0755);
        platform::SetClipboardProgram(Path("xclip.sh").c_str());
    }
    void TearDown() override {
        platform::SetClipboardProgram(nullptr);
        m_display.reset();
        TempTree::TearDown();
    }

    // Puts content on the clipboard as another program would.
    void Offer(const std::string& target, const std::string& content) const {
        MakeFile("target.txt", target);
        MakeFile("data.bin", content);
    }
    std::string Target() const { return ReadFile("target.txt"); }
    std::string Content() const { return ReadFile("data.bin"); }
    std::string Log() const { return ReadFile("log.txt"); }

    std::optional<ScopedEnvironment> m_display;
};
