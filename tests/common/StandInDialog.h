#pragma once
#include "platform/FileDialogs.h"

#include <optional>
#include <string>
#include <sys/stat.h>

#include "common/ScopedEnvironment.h"
#include "common/TempTree.h"

// The lines of a stand-in dialog's script that write each of its arguments in
// brackets on a line of args.txt in the OS folder.
inline std::string RecordDialogArguments(const std::string& osFolder) {
    return "dir='" + osFolder + "'\n" +
           R"SH(for a in "$@"; do printf '[%s]\n' "$a"; done > "$dir/args.txt"
)SH";
}

// The title that arguments written so gave the dialog; empty without one.
inline std::string DialogTitleOf(const std::string& arguments) {
    const std::string option = "[--title=";
    const size_t start = arguments.find("\n" + option);
    if (start == std::string::npos) return "";
    const size_t from = start + 1 + option.size();
    return arguments.substr(from, arguments.find("]\n", from) - from);
}

// A stand-in for zenity in a temporary tree: it writes each of its arguments in
// brackets on a line of args.txt and some noise on its standard error, answers
// answer.txt on its standard output and exits with the status in status.txt (0
// without one). DISPLAY is set and WAYLAND_DISPLAY unset for the test's life.
class StandInDialog : public TempTree {
protected:
    static constexpr const char* kScript =
        R"SH(echo 'Gtk-WARNING: mapped without a transient parent' >&2
cat "$dir/answer.txt" 2>/dev/null
exit "$(cat "$dir/status.txt" 2>/dev/null || echo 0)"
)SH";

    void SetUp() override {
        TempTree::SetUp();
        m_display.emplace("DISPLAY", ":97");
        m_wayland.emplace("WAYLAND_DISPLAY", nullptr);
        MakeFile("zenity.sh", "#!/bin/sh\n" + RecordDialogArguments(m_os) + kScript);
        chmod(Os("zenity.sh").c_str(), 0755);
        platform::SetDialogProgram(Path("zenity.sh").c_str());
    }
    void TearDown() override {
        platform::SetDialogProgram(nullptr);
        m_wayland.reset();
        m_display.reset();
        TempTree::TearDown();
    }

    // What the next dialog answers.
    void Answer(const std::string& text, int status = 0) const {
        MakeFile("answer.txt", text);
        MakeFile("status.txt", std::to_string(status));
    }
    // The arguments the last dialog was given, one "[...]" line each.
    std::string Arguments() const { return ReadFile("args.txt"); }

    std::optional<ScopedEnvironment> m_display;
    std::optional<ScopedEnvironment> m_wayland;
};
