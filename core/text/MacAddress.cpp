#include "core/text/MacAddress.h"

#include "core/text/SStringArray.h"
#include "platform/NetworkAdapters.h"

namespace {

// What an adapter without an address of its own reports: "DEST" and two zeros.
constexpr platform::HardwareAddress kPlaceholder = {0x44, 0x45, 0x53, 0x54, 0x00, 0x00};

} // namespace

int GetMacAddresses(SStringArray* addresses) {
    for (const platform::HardwareAddress& address : platform::ListHardwareAddresses()) {
        if (address == kPlaceholder) continue;
        SString text;
        text.Format("%02X:%02X:%02X:%02X:%02X:%02X", address[0], address[1], address[2], address[3],
                    address[4], address[5]);
        if (addresses) addresses->Add(text.GetText());
        return 1;
    }
    return 0;
}

SString GetFirstMacAddress() {
    SStringArray addresses;
    GetMacAddresses(&addresses);
    return addresses.GetFirst();
}
