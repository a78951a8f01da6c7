#include "platform/FileAssociation.h"

#include "platform/AtomicFileWriter.h"
#include "platform/DesktopEntry.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/XmlText.h"
#include "platform/XdgFolders.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace platform {
namespace {

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool WriteWholeFile(const std::string& folder, const std::string& name, const std::string& text) {
    AtomicFileWriter writer;
    return MakePrivateFolders(folder) && writer.OpenOsPath(folder + "/" + name) &&
           writer.Write(text.data(), text.size()) && writer.Commit();
}

} // namespace

bool WriteMimeType(const char* mimeType, const char* extension, const char* description,
                   const char* parentType) {
    std::string data = GetDataHome();
    if (data.empty() || !mimeType || !*mimeType || !extension || !*extension) return false;
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    text += "  <mime-type type=\"" + EscapeXml(mimeType) + "\">\n";
    if (description) text += "    <comment>" + EscapeXml(description) + "</comment>\n";
    if (parentType) text += "    <sub-class-of type=\"" + EscapeXml(parentType) + "\"/>\n";
    text += "    <glob pattern=\"*." + EscapeXml(extension) + "\"/>\n";
    text += "  </mime-type>\n</mime-info>\n";
    std::string file = mimeType;
    std::replace(file.begin(), file.end(), '/', '-');
    if (!WriteWholeFile(data + "/mime/packages", file + ".xml", text)) return false;
    RunOsProgram({"update-mime-database", data + "/mime"}, nullptr, /*wait=*/true);
    return true;
}

bool WriteDesktopEntry(const char* name, const char* programPath, const char* mimeType) {
    std::string data = GetDataHome();
    std::string program = ToOsPath(programPath);
    if (data.empty() || !name || !*name || !mimeType || program.empty() ||
        HasControlCharacter(program))
        return false;
    std::string text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + EscapeDesktopValue(name) + "\n";
    text += "Exec=" + EscapeDesktopValue(QuoteExecArgument(program)) + " %f\n";
    text += "MimeType=" + EscapeDesktopValue(mimeType) + ";\n";
    text += "Terminal=false\nCategories=Development;\n";
    return WriteWholeFile(data + "/applications", std::string(name) + ".desktop", text);
}

} // namespace platform
