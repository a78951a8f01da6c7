#pragma once

// One registry store row is timed in a process of its own: the bench program
// starts itself as "<program> --registry-store", which reads and writes a large
// and a small store and prints "store <ms of the large> <ms of the small>".
constexpr const char* RegistryStoreOption = "--registry-store";

int PrintStoreTimes();
