// The preference store over any file content: reading it never fails badly and
// answers what a write loads, a write keeps every line it cannot parse, and
// writing the same value twice changes nothing the second time.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "FuzzCheck.h"
#include "platform/Registry.h"

namespace {

constexpr std::string_view kHeader = "VarnokStudio registry 1\n";

// A private configuration folder in memory, made once: every run writes the
// store file and syncs it.
const std::string& GetStorePath() {
    static const std::string path = [] {
        char folder[] = "/dev/shm/varnok-registry-fuzz-XXXXXX";
        FuzzCheck(mkdtemp(folder) != nullptr, "a configuration folder can be made");
        setenv("XDG_CONFIG_HOME", folder, 1);
        std::string store = platform::GetRegistryStorePath();
        FuzzCheck(store.rfind(folder, 0) == 0, "the store lives in that folder");
        std::string own = store.substr(0, store.rfind('/'));
        FuzzCheck(mkdir(own.c_str(), 0700) == 0, "the store's folder can be made");
        return store;
    }();
    return path;
}

std::string ReadStore() {
    std::ifstream file(GetStorePath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Lines that neither a key nor a value line can be.
bool NeverParses(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line.find('=') == std::string_view::npos && line.find('[') == std::string_view::npos &&
           line.find('\n') == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 16) return 0;
    std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) content.insert(0, kHeader);
    {
        std::ofstream file(GetStorePath(), std::ios::binary | std::ios::trunc);
        file << content;
    }
    const auto before = platform::ReadRegistryValue(platform::RegistryRoot::CurrentUser, "A", "x");
    const platform::RegistryValue value{platform::kRegistryText, std::string("fuzz\0", 5)};
    if (!platform::WriteRegistryValue(platform::RegistryRoot::CurrentUser, "Fuzz", "v", value))
        return 0;
    const std::string written = ReadStore();
    std::string_view rest = std::string_view(content).substr(content.find('\n') + 1);
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (NeverParses(line))
            FuzzCheck(written.find(std::string(line) + "\n") != std::string::npos,
                      "a line that does not parse is written back");
    }
    auto read = platform::ReadRegistryValue(platform::RegistryRoot::CurrentUser, "Fuzz", "v");
    FuzzCheck(read && read->data == value.data, "the value written reads back");
    const auto after = platform::ReadRegistryValue(platform::RegistryRoot::CurrentUser, "A", "x");
    FuzzCheck(before.has_value() == after.has_value() &&
                  (!before || (before->type == after->type && before->data == after->data)),
              "a read answers what a write loads");
    FuzzCheck(platform::WriteRegistryValue(platform::RegistryRoot::CurrentUser, "Fuzz", "v", value),
              "a store just written is written again");
    FuzzCheck(ReadStore() == written, "writing the same value again changes nothing");
    return 0;
}
