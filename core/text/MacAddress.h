#pragma once
#include "core/text/Forward.h"
#include "core/text/SString.h"

// The hardware address of the machine's first network adapter, as text:
// "%02X:%02X:%02X:%02X:%02X:%02X".

// Appends the first adapter's address to the list, when a list is given;
// answers 1 when an adapter had one, else 0. Never appends more than one.
int GetMacAddresses(SStringArray* addresses);
// The first adapter's address, or "".
SString GetFirstMacAddress();
