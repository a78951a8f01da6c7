#include "platform/FileAssociation.h"

#include "platform/AtomicFileWriter.h"
#include "platform/FileSystem.h"
#include "platform/XdgFolders.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>

extern char** environ;

namespace platform {
namespace {

std::string EscapeXml(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// One argument of an Exec key, quoted, with '%' doubled so it is no field code.
std::string QuoteExecArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    return quoted + '"';
}

// A desktop-entry string value: its backslashes are escaped once more.
std::string EscapeDesktopString(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool WriteWholeFile(const std::string& folder, const std::string& name, const std::string& text) {
    AtomicFileWriter writer;
    return MakePrivateFolders(folder) && writer.OpenOsPath(folder + "/" + name) &&
           writer.Write(text.data(), text.size()) && writer.Commit();
}

// Runs the tool with the folder as its one argument, silently, and waits for it.
void RunQuietly(const char* tool, const std::string& folder) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return;
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = tool;
    std::string argument = folder;
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child;
    if (posix_spawnp(&child, tool, &actions, nullptr, arguments, environ) == 0) {
        int status;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

} // namespace

bool WriteMimeType(const char* mimeType, const char* extension, const char* description,
                   const char* parentType) {
    std::string data = GetDataHome();
    if (data.empty() || !mimeType || !*mimeType || !extension || !*extension) return false;
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" +
        EscapeXml(mimeType) + "\">\n";
    if (description) text += "    <comment>" + EscapeXml(description) + "</comment>\n";
    if (parentType) text += "    <sub-class-of type=\"" + EscapeXml(parentType) + "\"/>\n";
    text += "    <glob pattern=\"*." + EscapeXml(extension) +
            "\"/>\n"
            "  </mime-type>\n"
            "</mime-info>\n";
    std::string file = mimeType;
    std::replace(file.begin(), file.end(), '/', '-');
    if (!WriteWholeFile(data + "/mime/packages", file + ".xml", text)) return false;
    RunQuietly("update-mime-database", data + "/mime");
    return true;
}

bool WriteDesktopEntry(const char* name, const char* programPath, const char* mimeType) {
    std::string data = GetDataHome();
    std::string program = ToOsPath(programPath);
    if (data.empty() || !name || !*name || !mimeType || program.empty() ||
        HasControlCharacter(program))
        return false;
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=" +
                       EscapeDesktopString(name) +
                       "\n"
                       "Exec=" +
                       EscapeDesktopString(QuoteExecArgument(program)) +
                       " %f\n"
                       "MimeType=" +
                       EscapeDesktopString(mimeType) +
                       ";\n"
                       "Terminal=false\n"
                       "Categories=Development;\n";
    return WriteWholeFile(data + "/applications", std::string(name) + ".desktop", text);
}

} // namespace platform
