#pragma once
#include "core/io/SStream.h"
#include "core/text/SString.h"
#include "platform/Registry.h"

// Root keys of the registry.
using HKEY = platform::RegistryRoot;
inline constexpr HKEY HKEY_CLASSES_ROOT = platform::RegistryRoot::ClassesRoot;
inline constexpr HKEY HKEY_CURRENT_USER = platform::RegistryRoot::CurrentUser;
inline constexpr HKEY HKEY_LOCAL_MACHINE = platform::RegistryRoot::LocalMachine;

// Access to the registry: texts under any root key, the saved-layout generation
// and compressed values under the current user's keys.
class SRegistry {
public:
    // The generation of saved window layouts that this program writes.
    static constexpr int kLayoutVersion = 3;

    virtual ~SRegistry() = default;

    // Writing; a null or empty sub-key writes nothing.
    bool SetString(HKEY root, const char* subKey, const char* name, const char* text);
    bool SetLayoutVersion(const char* subKey);
    // Stores the whole input stream in the zlib form as a binary value under
    // HKEY_CURRENT_USER; an empty stream as an empty value.
    bool SetCompressed(const char* subKey, const char* name, SStream* input);

    // Reading under HKEY_CURRENT_USER; a missing key or value gives 0 or "".
    int GetLayoutVersion(const char* subKey);
    // Whatever the stored type, the text is every byte of the value but the last.
    SString GetString(const char* subKey, const char* name);
    // Inflates the value into the output at its position. True when it did, or
    // when the value is empty (the output is then untouched); false when the value
    // is missing, does not inflate or would inflate to more than maxSize bytes.
    bool GetCompressed(const char* subKey, const char* name, SStream* output,
                       int maxSize = SStream::kDefaultUnpackLimit);
};

// Makes the program at that path the one that opens project files, its menu entry
// shown with the PNG picture given (square), which becomes the user's program icon.
bool RegisterFileAssociation(const char* programPath, const void* iconPng, int iconSize);
