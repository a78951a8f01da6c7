/*
 * Writes the files that tell a Linux desktop about a file type: its MIME description, the menu
 * entry of the program that opens it, and an icon. Each writing function checks its arguments,
 * builds the whole content in memory and hands it to WriteWholeFile; nothing is remembered between
 * calls. The pieces meet only through names: the entry's MIME type must equal the one declared,
 * and its icon name the one the picture was written under.
 */
#include "platform/FileAssociation.h"

#include "platform/AtomicFileWriter.h"
#include "platform/DesktopEntry.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/XdgFolders.h"
#include "platform/XmlText.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include <unistd.h>

namespace platform {
namespace {

// Bytes are compared as unsigned: where char is signed, the UTF-8 bytes of an accented letter are
// negative and would count as control characters.
bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// A PNG file's signature, then its header chunk's length and name; the width and the
// height follow as big-endian 32-bit numbers.
constexpr unsigned char kPngStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                       0,    0,   0,   13,  'I',  'H',  'D',  'R'};
constexpr size_t kPngSizeBytes = 8;

// The bytes 0, 0, 1, 0 give 256. Widening before the shift keeps a first byte of 0x80 or more from
// overflowing a signed int.
uint32_t ReadBigEndian(const unsigned char* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

// Each step runs only when the one before succeeded, so Commit is reached only with all of the
// text written.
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
    // The '/' of a MIME type would name a subfolder, so image/x-demo is stored as
    // image-x-demo.xml.
    std::string file = mimeType;
    std::replace(file.begin(), file.end(), '/', '-');
    if (!WriteWholeFile(data + "/mime/packages", file + ".xml", text)) return false;
    RunOsProgram({"update-mime-database", data + "/mime"}, nullptr, /*wait=*/true);
    return true;
}

bool WriteDesktopEntry(const char* id, const char* name, const char* programPath,
                       const char* mimeType, const char* iconName) {
    std::string data = GetDataHome();
    std::string program = ToOsPath(programPath);
    if (data.empty() || !id || !*id || !name || !*name || !mimeType || !iconName || !*iconName ||
        program.empty() || HasControlCharacter(program))
        return false;
    std::string text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + EscapeDesktopValue(name) + "\n";
    // Quoting comes first and escaping second, since a reader undoes them in the opposite order.
    // %f stays outside the quotes, where the desktop replaces it with the chosen file.
    text += "Exec=" + EscapeDesktopValue(QuoteExecArgument(program)) + " %f\n";
    text += "Icon=" + EscapeDesktopValue(iconName) + "\n";
    text += "MimeType=" + EscapeDesktopValue(mimeType) + ";\n";
    text += "Terminal=false\nCategories=Development;\n";
    return WriteWholeFile(data + "/applications", std::string(id) + ".desktop", text);
}

void RemoveDesktopEntry(const char* id) {
    std::string data = GetDataHome();
    if (data.empty() || !id || !*id) return;
    unlink((data + "/applications/" + id + ".desktop").c_str());
}

bool WriteIcon(const char* name, const void* png, size_t size) {
    std::string data = GetDataHome();
    const auto* bytes = static_cast<const unsigned char*>(png);
    // At least 24 bytes are needed: 16 of fixed start, then the width at offset 16 and the height
    // at 20. The length is tested before a byte is read.
    if (data.empty() || !name || !*name || !bytes || size < sizeof(kPngStart) + kPngSizeBytes ||
        !std::equal(std::begin(kPngStart), std::end(kPngStart), bytes))
        return false;
    const uint32_t width = ReadBigEndian(bytes + sizeof(kPngStart));
    const uint32_t height = ReadBigEndian(bytes + sizeof(kPngStart) + kPngSizeBytes / 2);
    if (width == 0 || width != height) return false;
    // A picture 48 pixels wide goes to icons/hicolor/48x48/apps.
    const std::string side = std::to_string(width);
    return WriteWholeFile(data + "/icons/hicolor/" + side + "x" + side + "/apps",
                          std::string(name) + ".png",
                          std::string(reinterpret_cast<const char*>(bytes), size));
}

} // namespace platform
