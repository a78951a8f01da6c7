/*
 * Turns a request for a file or folder into a zenity command line, runs it until the user answers,
 * and reads the chosen paths from its output. Each chooser gathers its own options, adds title and
 * filters in UTF-8, and leaves the rest to RunFileSelection, where every kind of failure ends as
 * an empty list. The only state kept between calls is the program's name, guarded by ProgramLock.
 */
#include "platform/FileDialogs.h"

#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/WindowManager.h"

#include <cstdlib>
#include <mutex>
#include <string_view>
#include <unistd.h>

namespace platform {
namespace {

constexpr const char* kDefaultProgram = "zenity";

std::mutex ProgramLock;
std::string DialogProgram = kDefaultProgram;

// A Windows mask as a pattern of the dialog: letters match either case, "*.*"
// matches every name, and the characters that the pattern syntax or zenity's
// argument would take apart ('[' and ' ') match themselves or any character.
std::string ToDialogPattern(std::string_view mask) {
    // Taken as a whole, because as a pattern "*.*" would demand a dot and hide names such as
    // README.
    if (mask == "*.*") return "*";
    std::string pattern;
    for (char c : mask) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            // Setting bit 0x20 makes either case lower, and subtracting it gives the capital:
            // "*.bmp" becomes "*.[bB][mM][pP]".
            char lower = char(c | 0x20);
            pattern += {'[', lower, char(lower - 0x20), ']'};
        } else if (c == '[') {
            pattern += "[[]";
        } else if (c == ' ') {
            pattern += '?';
        } else {
            // The wildcards '*' and '?' pass unchanged. Accented letters come here too, so they
            // match only in the case given.
            pattern += Cp1252ToUtf8Text(std::string_view(&c, 1));
        }
    }
    return pattern;
}

// "--file-filter=description | pattern pattern": zenity cuts at the first '|'
// and splits the rest at spaces.
std::string ToFilterArgument(const FileFilter& filter) {
    std::string argument = "--file-filter=" + Cp1252ToUtf8Text(filter.description) + " |";
    std::string_view masks = filter.patterns;
    while (!masks.empty()) {
        size_t end = masks.find(';');
        // Without a further ';' end is npos, and the mask is all that is left.
        std::string_view mask = masks.substr(0, end);
        while (!mask.empty() && mask.front() == ' ')
            mask.remove_prefix(1);
        while (!mask.empty() && mask.back() == ' ')
            mask.remove_suffix(1);
        // An empty mask, as between the semicolons of "*.bmp;;*.jpg", adds nothing.
        if (!mask.empty()) {
            argument += ' ';
            argument += ToDialogPattern(mask);
        }
        masks = end == std::string_view::npos ? std::string_view() : masks.substr(end + 1);
    }
    return argument;
}

// Shows a file selection with the options; the internal paths it answers, one a
// line, or none when it was cancelled or failed.
std::vector<std::string> RunFileSelection(const std::vector<std::string>& osOptions) {
    std::vector<std::string> paths;
    if (!HasDialogDisplay()) return paths;
    std::vector<std::string> arguments = ToOsArguments({GetDialogProgram()});
    arguments.push_back("--file-selection");
    arguments.insert(arguments.end(), osOptions.begin(), osOptions.end());
    std::string answer;
    // Output may arrive in several pieces that cut a path in two, so it is gathered whole before
    // it is split into lines.
    OutputSink append = [&answer](const void* bytes, int count) {
        answer.append(static_cast<const char*>(bytes), size_t(count));
    };
    bool answered = false;
    LeadChildWindowsWhile([&] { answered = RunOsForOutput(arguments, nullptr, 0, &append); });
    if (!answered) return paths;
    size_t start = 0;
    while (start < answer.size()) {
        size_t end = answer.find('\n', start);
        // The last line counts even without a newline; start then moves past the end and the loop
        // stops.
        if (end == std::string::npos) end = answer.size();
        std::string line = answer.substr(start, end - start);
        // Only absolute paths are answers; zenity writes something else for a
        // name it cannot show.
        std::string path = line.starts_with('/') ? ToInternalPath(line.c_str()) : "";
        // The path is also empty when ToInternalPath refuses a name that Windows-1252 cannot hold
        // or that contains a '\'.
        if (!path.empty()) paths.push_back(path);
        start = end + 1;
    }
    return paths;
}

void AddFilters(const std::vector<FileFilter>& filters, std::vector<std::string>& osOptions) {
    for (const FileFilter& filter : filters)
        osOptions.push_back(ToFilterArgument(filter));
}

void AddTitle(const char* title, std::vector<std::string>& osOptions) {
    if (title && *title) osOptions.push_back("--title=" + Cp1252ToUtf8Text(title));
}

} // namespace

void SetDialogProgram(const char* program) {
    std::lock_guard<std::mutex> lock(ProgramLock);
    DialogProgram = program && *program ? program : kDefaultProgram;
}

std::string GetDialogProgram() {
    // The caller gets a copy made under the lock, so a later SetDialogProgram cannot change the
    // text it is using.
    std::lock_guard<std::mutex> lock(ProgramLock);
    return DialogProgram;
}

bool IsDialogProgramInstalled() {
    const std::string program = GetDialogProgram();
    // A name with a separator is a path and is tested where it stands; a bare one such as "zenity"
    // is searched for in PATH.
    if (program.find('\\') == std::string::npos && program.find('/') == std::string::npos)
        return !FindProgramInPath(program.c_str()).empty();
    return access(ToOsPath(program.c_str()).c_str(), X_OK) == 0;
}

bool HasDialogDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* display = std::getenv(name);
        // A variable that is set but empty counts as unset.
        if (display && *display) return true;
    }
    return false;
}

std::vector<std::string> ChooseFilesToOpen(const char* title,
                                           const std::vector<FileFilter>& filters, bool multiple) {
    std::vector<std::string> osOptions;
    // zenity parts several answers with '|' unless told otherwise, while RunFileSelection expects
    // one path a line.
    if (multiple) osOptions = {"--multiple", "--separator=\n"};
    AddTitle(title, osOptions);
    AddFilters(filters, osOptions);
    std::vector<std::string> paths = RunFileSelection(osOptions);
    // Keeps the promise of at most one path, whatever number of lines the program wrote.
    if (!multiple && paths.size() > 1) paths.resize(1);
    return paths;
}

std::string ChooseFileToSave(const char* title, const std::vector<FileFilter>& filters) {
    std::vector<std::string> osOptions = {"--save", "--confirm-overwrite"};
    AddTitle(title, osOptions);
    AddFilters(filters, osOptions);
    std::vector<std::string> paths = RunFileSelection(osOptions);
    return paths.empty() ? "" : paths.front();
}

std::string ChooseFolder(const char* title, const char* startFolder) {
    std::vector<std::string> osOptions = {"--directory"};
    AddTitle(title, osOptions);
    std::string start = startFolder && *startFolder ? ToOsPath(startFolder) : "";
    // A trailing '/' opens the dialog inside the folder instead of beside it.
    if (!start.empty() && !start.ends_with('/')) start += '/';
    // The folder \srv\data is passed as /srv/data/. Without a start folder the option is left out,
    // and the dialog program picks where it opens.
    if (!start.empty()) osOptions.push_back("--filename=" + start);
    std::vector<std::string> paths = RunFileSelection(osOptions);
    return paths.empty() ? "" : paths.front();
}

} // namespace platform
