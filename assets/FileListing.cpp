/*
 * Lists files through SDisk and sorts the copied paths, so the order does not depend on how the
 * disk returns them.
 */
#include "assets/FileListing.h"

#include <algorithm>
#include <cstring>

#include "core/disk/SDisk.h"
#include "core/text/SStringArray.h"

std::vector<SString> ListFilesSorted(const SString& pattern, uint32_t flags) {
    SStringArray list;
    SDisk().ListFiles(&list, pattern.GetText(), flags);
    std::vector<SString> files;
    for (int i = 0; i < list.GetCount(); i++)
        files.push_back(list.GetAt(i));
    // strcmp ignores locale and puts "B" before "a".
    std::sort(files.begin(), files.end(), [](const SString& a, const SString& b) {
        return std::strcmp(a.GetText(), b.GetText()) < 0;
    });
    return files;
}
