#include "core/system/SRegistry.h"

#include "platform/FileAssociation.h"

namespace {

constexpr const char* kProjectMimeType = "application/x-varnok";

std::optional<platform::RegistryValue> ReadUserValue(const char* subKey, const char* name) {
    return platform::ReadRegistryValue(HKEY_CURRENT_USER, subKey, name);
}

} // namespace

bool SRegistry::SetString(HKEY root, const char* subKey, const char* name, const char* text) {
    if (!subKey || !*subKey) return false;
    platform::RegistryValue value{platform::kRegistryText, text ? text : ""};
    value.data += '\0';
    return platform::WriteRegistryValue(root, subKey, name, value);
}

bool SRegistry::SetLayoutVersion(const char* subKey) {
    if (!subKey || !*subKey) return false;
    uint32_t version = kLayoutVersion;
    platform::RegistryValue value{platform::kRegistryNumber, std::string(4, '\0')};
    for (char& byte : value.data) {
        byte = char(version & 0xFF);
        version >>= 8;
    }
    return platform::WriteRegistryValue(HKEY_CURRENT_USER, subKey, "layout", value);
}

int SRegistry::GetLayoutVersion(const char* subKey) {
    std::optional<platform::RegistryValue> value = ReadUserValue(subKey, "layout");
    if (!value || value->data.size() > 4) return 0;
    uint32_t version = 0;
    for (size_t i = value->data.size(); i-- > 0;)
        version = version << 8 | uint8_t(value->data[i]);
    return int(version);
}

SString SRegistry::GetString(const char* subKey, const char* name) {
    std::optional<platform::RegistryValue> value = ReadUserValue(subKey, name);
    if (!value || value->data.empty()) return SString();
    SString text;
    text.SetN(value->data.data(), int(value->data.size()) - 1);
    return text;
}

bool RegisterFileAssociation(const char* programPath) {
    if (!programPath || !*programPath) return false;
    return platform::WriteMimeType(kProjectMimeType, "varnok", "VarnokStudio project",
                                   "application/json") &&
           platform::WriteDesktopEntry("VarnokStudio", programPath, kProjectMimeType);
}
