#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The program's registry, kept for the current user in one store file,
// $XDG_CONFIG_HOME/VarnokStudio/registry, which only its owner may read. Every
// root key lives in that file. Key paths and value names compare without regard
// to ASCII case, as Windows compares them, and keep the spelling first written.
//
// The store file is ASCII text, one entry a line, each line ending with LF:
//   VarnokStudio registry 1                       the format and its version
//   [HKEY_CURRENT_USER\Software\Tolmar Varnok]    a key: root name, '\', key path
//   layout=4:%03%00%00%00                         a value of it: name=type:data
// In names, key paths and data, '%', '=', '[', ']' and every byte outside 0x20 to
// 0x7E are written as '%' and two upper-case hexadecimal digits, so any bytes
// survive. The type is the Windows type's number; the data are the value's bytes
// as stored, so a text keeps its terminating zero. An empty name is the key's
// default value. Lines that do not parse are passed over when reading, and
// written back as they are by a write.
//
// A write replaces the whole file atomically, under a lock that the writers of
// every process take, so that none of them loses another's change; a write that
// cannot take the lock fails.
namespace platform {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine };

// Value types, numbered as Windows numbers them.
constexpr uint32_t kRegistryText = 1;   // REG_SZ
constexpr uint32_t kRegistryBinary = 3; // REG_BINARY
constexpr uint32_t kRegistryNumber = 4; // REG_DWORD: 32 bits, little-endian

struct RegistryValue {
    uint32_t type = 0;
    std::string data; // bytes
};

// Nothing when the key or the value is missing or the store cannot be read.
std::optional<RegistryValue> ReadRegistryValue(RegistryRoot root, const char* key,
                                               const char* name);
// Creates the key when it is missing. False when the store cannot be written, or
// when it is not a store this version reads: that file is left as it is.
bool WriteRegistryValue(RegistryRoot root, const char* key, const char* name,
                        const RegistryValue& value);

// The store file's OS path; "" when the home folder is unknown.
std::string GetRegistryStorePath();

} // namespace platform
