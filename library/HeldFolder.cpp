/*
 * Keeps one folder open between calls and reopens when the path up to its last separator differs
 * in any byte.
 */
#include "library/HeldFolder.h"

#include <cstring>

const platform::OpenFolder& HeldFolder::Of(const SString& file) {
    const int cut = file.ReverseFindChars(-1, {'\\', '/'}) + 1;
    if (!m_folder || cut != m_path.GetLength() ||
        std::memcmp(file.GetText(), m_path.GetText(), size_t(cut)) != 0) {
        m_path = file.Left(cut);
        m_folder.emplace(m_path.GetText());
    }
    return *m_folder;
}
