#include "project/Preferences.h"

#include <cstring>
#include <string>

#include "core/desktop/SRegistry.h"
#include "core/disk/PathTexts.h"
#include "core/io/SMem.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"

namespace {

// A compressed value inflates to at most this many bytes: a long list of similar
// paths packs far better than 16 to 1, so that is no limit for it.
constexpr int kMaxInflatedSize = 1 << 20;

} // namespace

SString GetPreferencesKey() {
    SString key("Software\\");
    key += kPreferencesMaker;
    key += "\\";
    key += kPreferencesProduct;
    key += "\\";
    return key;
}

SString GetPreferencesFile() {
    const std::string file = platform::GetRegistryStorePath();
    return file.empty() ? SString() : ShownPath(platform::ToInternalPath(file.c_str()).c_str());
}

void SetSetting(const char* name, const char* text, bool compressed) {
    SRegistry registry;
    const SString key = GetPreferencesKey();
    if (!compressed) {
        registry.SetString(HKEY_CURRENT_USER, key.GetText(), name, text);
        return;
    }
    SMem bytes;
    if (text && *text) bytes.WriteData(text, int(std::strlen(text)));
    bytes.Rewind();
    registry.SetCompressed(key.GetText(), name, &bytes);
}

SString GetSetting(const char* name, bool compressed) {
    SRegistry registry;
    const SString key = GetPreferencesKey();
    if (!compressed) return registry.GetString(key.GetText(), name);
    SMem bytes;
    if (!registry.GetCompressed(key.GetText(), name, &bytes, kMaxInflatedSize)) return SString();
    if (bytes.GetSize() == 0) return SString();
    SString text;
    text.SetN(reinterpret_cast<const char*>(bytes.GetBuffer()), bytes.GetSize());
    // A text ends at its first zero byte, as the value was written.
    return SString(text.GetText());
}

void SetScrambledSetting(const char* name, const char* text) {
    SString scrambled(text);
    scrambled.ScrambleWithMachineKey();
    SetSetting(name, scrambled.GetText(), /*compressed=*/false);
}

SString GetScrambledSetting(const char* name) {
    SString text = GetSetting(name, /*compressed=*/false);
    return text.UnscrambleWithMachineKey();
}

uint32_t ReadPreferencesVersion() {
    return uint32_t(SRegistry().GetLayoutVersion(GetPreferencesKey().GetText()));
}

bool IsSwitchOn(const SString& value) {
    return value.Equals("1") || value.Compare("True", /*caseSensitive=*/false) == 0;
}
