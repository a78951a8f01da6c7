// The tutorial feed over any bytes: every record kept has a safe id, an https
// thumbnail address that names a host and the page address of its id.

#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "core/io/SMem.h"
#include "core/net/SNetwork.h"
#include "editors/help/TUTORIAL.h"

namespace {

constexpr const char* kWatchPrefix = "https://video.example.test/watch?v=";

// Whether something other than a separator follows the scheme: a host, not a path.
bool NamesHost(const SString& address) {
    const std::string text = address.GetText();
    const size_t start = text.find("://");
    return start != std::string::npos && start + 3 < text.size() &&
           std::string("/\\?#:").find(text[start + 3]) == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 1 << 20) return 0;
    SMem mem;
    FillMem(mem, data, size);
    TUTORIAL_MAP tutorials;
    ReadTutorialFeed(&mem, kWatchPrefix, tutorials);
    tutorials.ForEach([](const SString& title, const TUTORIAL& record) {
        FuzzCheck(record.title.Equals(title.GetText()), "a record is kept under its title");
        FuzzCheck(IsSafeVideoId(record.videoId), "a kept video id is safe");
        FuzzCheck(IsSecureAddress(record.thumbnailAddress), "a kept thumbnail is https");
        FuzzCheck(NamesHost(record.thumbnailAddress), "a kept thumbnail names a host");
        FuzzCheck(record.pageAddress.Equals((SString(kWatchPrefix) + record.videoId).GetText()),
                  "the page address is the prefix and the id");
        return true;
    });
    return 0;
}
