/*
 * Converts texts, the layout number and compressed streams to and from the raw bytes of registry
 * values, and enters the program in the user's desktop as the opener of project files. Each setter
 * has a getter that undoes its byte form, so the two must change together. SetString can write
 * under any root, while the getters read under the current user's only.
 */
#include "core/desktop/SRegistry.h"

#include "core/io/SMem.h"
#include "platform/FileAssociation.h"

namespace {

// Both the MIME type and the menu entry are written with this name, which is what ties project
// files to the program.
constexpr const char* kProjectMimeType = "application/x-varnok";
// The icon's name in the theme, as the package names its own.
constexpr const char* kProgramIconName = "varnokstudio";
// The menu entry's id is the package's, so that the user's entry stands in for the
// package's rather than beside it; entries written under the program's name before
// are taken away.
constexpr const char* kDesktopEntryId = "org.varnokstudio.VarnokStudio";
constexpr const char* kFormerDesktopEntryId = "VarnokStudio";
constexpr const char* kMenuName = "VarnokStudio";

std::optional<platform::RegistryValue> ReadUserValue(const char* subKey, const char* name) {
    return platform::ReadRegistryValue(HKEY_CURRENT_USER, subKey, name);
}

} // namespace

bool SRegistry::SetString(HKEY root, const char* subKey, const char* name, const char* text) {
    if (!subKey || !*subKey) return false;
    platform::RegistryValue value{platform::kRegistryText, text ? text : ""};
    // The closing zero is part of the stored data and GetString cuts it off again: "abc" is stored
    // as four bytes and read back as three.
    value.data += '\0';
    return platform::WriteRegistryValue(root, subKey, name, value);
}

bool SRegistry::SetLayoutVersion(const char* subKey) {
    if (!subKey || !*subKey) return false;
    uint32_t version = kLayoutVersion;
    platform::RegistryValue value{platform::kRegistryNumber, std::string(4, '\0')};
    // Lowest byte first, whatever the machine's own order: version 3 becomes 03 00 00 00.
    for (char& byte : value.data) {
        byte = char(version & 0xFF);
        version >>= 8;
    }
    return platform::WriteRegistryValue(HKEY_CURRENT_USER, subKey, "layout", value);
}

bool SRegistry::SetCompressed(const char* subKey, const char* name, SStream* input) {
    if (!subKey || !*subKey || !input) return false;
    SMem packed;
    // Compress answers 0 for a failure, so an empty stream must not reach it; it is stored as an
    // empty value, which GetCompressed accepts.
    if (input->GetSize() > 0 && input->Compress(&packed) == 0) return false;
    platform::RegistryValue value{platform::kRegistryBinary, {}};
    if (packed.GetSize() > 0)
        value.data.assign(reinterpret_cast<const char*>(packed.GetBuffer()),
                          size_t(packed.GetSize()));
    return platform::WriteRegistryValue(HKEY_CURRENT_USER, subKey, name, value);
}

int SRegistry::GetLayoutVersion(const char* subKey) {
    std::optional<platform::RegistryValue> value = ReadUserValue(subKey, "layout");
    if (!value || value->data.size() > 4) return 0;
    uint32_t version = 0;
    // Goes from the last byte to the first, undoing SetLayoutVersion. A value shorter than four
    // bytes counts as having zeros above, and an empty one gives 0.
    for (size_t i = value->data.size(); i-- > 0;)
        version = version << 8 | uint8_t(value->data[i]);
    return int(version);
}

SString SRegistry::GetString(const char* subKey, const char* name) {
    std::optional<platform::RegistryValue> value = ReadUserValue(subKey, name);
    // An empty value has no last byte to cut off; the length below would be -1.
    if (!value || value->data.empty()) return SString();
    SString text;
    text.SetN(value->data.data(), int(value->data.size()) - 1);
    return text;
}

bool SRegistry::GetCompressed(const char* subKey, const char* name, SStream* output, int maxSize) {
    if (!output) return false;
    std::optional<platform::RegistryValue> value = ReadUserValue(subKey, name);
    if (!value) return false;
    if (value->data.empty()) return true;
    SMem packed;
    packed.WriteData(value->data.data(), int(value->data.size()));
    // Inflating has to start at the first packed byte.
    packed.Rewind();
    return packed.Uncompress(output, maxSize) > 0;
}

bool RegisterFileAssociation(const char* programPath, const void* iconPng, int iconSize) {
    // A negative size would turn into a huge one in the cast to size_t.
    if (!programPath || !*programPath || iconSize <= 0) return false;
    // The icon and the MIME type come before the menu entry that refers to them. The first failure
    // ends the chain, and what was written until then stays.
    if (!platform::WriteIcon(kProgramIconName, iconPng, size_t(iconSize)) ||
        !platform::WriteMimeType(kProjectMimeType, "varnok", "VarnokStudio project",
                                 "application/json") ||
        !platform::WriteDesktopEntry(kDesktopEntryId, kMenuName, programPath, kProjectMimeType,
                                     kProgramIconName))
        return false;
    // The former entry goes only once its successor is written, so a failure above leaves it in
    // place. Whether the removal worked does not change the answer.
    platform::RemoveDesktopEntry(kFormerDesktopEntryId);
    return true;
}
