#include "core/text/SPath.h"

#include <cstring>
#include <optional>
#include <string>

#include "core/text/SStringArray.h"
#include "platform/FileSystem.h"

namespace {

// Bytes below this one are control characters, refused everywhere.
constexpr unsigned char kFirstPrintable = 32;
// The characters no Windows name holds; a folder here may hold them all.
constexpr const char* kReservedCharacters = "\"*<>?";

bool HoldsRefused(const char* text, const char* refused) {
    for (const char* c = text; *c; c++)
        if (static_cast<unsigned char>(*c) < kFirstPrintable || strchr(refused, *c)) return true;
    return false;
}

bool IsValidName(const char* text) {
    return !HoldsRefused(text, "\"*/:<>?\\");
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Whether the text up to the end of the part that holds the character names a
// folder that exists.
bool EndsInExistingFolder(const char* text, const char* inPart) {
    const char* end = inPart;
    while (*end && !IsSeparator(*end))
        end++;
    std::optional<platform::FileInfo> found =
        platform::GetFileInfo(std::string(text, size_t(end - text)).c_str());
    return found && found->isFolder;
}

} // namespace

SPath::SPath(const char* text) {
    Set(text);
}

SPath::SPath(SString text, bool folder) {
    if (folder)
        SetFolder(text.GetText());
    else
        Set(text.GetText());
}

SPath::SPath(const SPath& other) {
    *this = other;
}

SPath& SPath::operator=(const SPath& other) {
    if (&other == this) return *this;
    m_givenText = "";
    m_pathText = other.m_kind == kInvalid ? SString("") : other.m_pathText;
    m_kind = other.m_kind;
    return *this;
}

int SPath::Set(const char* text) {
    m_kind = kInvalid;
    if (!text || !*text) {
        m_givenText = "";
        m_pathText = "";
        return kInvalid;
    }
    if (FindRefusedCharacter(text) >= 0) return kInvalid;
    m_givenText = text;
    if (IsUrl(text)) return SetSchemePath();
    if (IsNetworkPath(text)) {
        m_pathText = m_givenText;
        m_pathText.ReplaceChar('/', '\\');
        return m_kind = kNetwork;
    }
    return SetLocalPath();
}

int SPath::SetSchemePath() {
    m_pathText = m_givenText;
    m_pathText.ReplaceChar('\\', '/');
    int colon = m_pathText.FindChar(':');
    if (m_pathText.Mid(colon + 1, 2).Differs("//")) return kInvalid;
    return m_kind = kScheme;
}

int SPath::SetLocalPath() {
    std::string full = platform::GetFullPath(m_givenText.GetText());
    if (full.empty() || full.size() >= size_t(kMaxFullPath)) return kInvalid;
    m_pathText = SString(std::move(full));
    // "." and ".." name folders, but resolve without a trailing separator.
    bool dots = m_givenText.Equals(".") || m_givenText.Equals("..");
    if (dots && !IsSeparator(m_pathText.GetBuffer()[m_pathText.GetLength() - 1]))
        m_pathText.Append("\\");
    return m_kind = kLocal;
}

int SPath::SetFolder(const char* text) {
    int n = text ? int(strlen(text)) : 0;
    if (n == 0 || IsSeparator(text[n - 1])) return Set(text);
    return Set((SString(text) + "\\").GetText());
}

int SPath::FindRefusedCharacter(const char* text) {
    const char* reserved = nullptr;
    for (const char* c = text; c && *c; c++) {
        if (static_cast<unsigned char>(*c) < kFirstPrintable) return int(c - text);
        if (strchr(kReservedCharacters, *c)) reserved = c;
    }
    if (!reserved) return -1;
    const bool local = !IsUrl(text) && !IsNetworkPath(text);
    return local && EndsInExistingFolder(text, reserved) ? -1 : int(reserved - text);
}

bool SPath::IsUrl(const char* text) {
    const char* found = text ? strstr(text, "://") : nullptr;
    return found && found > text;
}

bool SPath::IsNetworkPath(const char* text) {
    return text && text[0] == '\\' && text[1] == '\\';
}

int SPath::GetLastSeparator() const {
    return m_pathText.ReverseFindChars(-1, {GetSeparator()});
}

bool SPath::IsFile() const {
    return !GetFileName().IsEmpty();
}

bool SPath::IsFolder() const {
    return !GetFolders().IsEmpty() && GetFileName().IsEmpty();
}

SString SPath::GetFullPath() const {
    if (m_kind == kInvalid) return SString("");
    if (m_keepSeparator || IsFile()) return m_pathText;
    return GetRoot() + GetFolders();
}

SString SPath::GetRoot() const {
    switch (m_kind) {
    case kScheme: {
        int slash = m_pathText.FindChar('/', m_pathText.Find("://") + 3);
        return slash < 0 ? m_pathText + "/" : m_pathText.Left(slash + 1);
    }
    case kNetwork: {
        int slash = m_pathText.FindChar('\\', 2);
        return slash < 0 ? m_pathText + "\\" : m_pathText.Left(slash + 1);
    }
    case kLocal:
        return m_pathText.Left(1);
    default:
        return SString("");
    }
}

SString SPath::GetFolders() const {
    if (m_kind == kInvalid) return SString("");
    int rootLength = GetRoot().GetLength();
    int last = GetLastSeparator();
    if (last + 1 <= rootLength) return SString("");
    return m_pathText.Mid(rootLength, (m_keepSeparator ? last + 1 : last) - rootLength);
}

SString SPath::GetFolderPath() const {
    return GetRoot() + GetFolders();
}

SString SPath::GetFileName() const {
    if (m_kind == kInvalid) return SString("");
    return m_pathText.Mid(GetLastSeparator() + 1);
}

SString SPath::GetTitle() const {
    SString name = GetFileName();
    int dot = name.ReverseFindChars(-1, {'.'});
    return dot < 0 ? name : name.Left(dot);
}

SString SPath::GetExtension() const {
    SString name = GetFileName();
    int dot = name.ReverseFindChars(-1, {'.'});
    return dot < 0 ? SString("") : name.Mid(dot + 1).Lower();
}

SString SPath::GetFolderName() const {
    SString folders = GetFolders();
    if (folders.IsEmpty()) return folders;
    if (m_keepSeparator) folders = folders.Left(folders.GetLength() - 1);
    return folders.Mid(folders.ReverseFindChars(-1, {GetSeparator()}) + 1);
}

int SPath::GetFolderList(SStringArray& array) const {
    if (m_kind == kInvalid) return 0;
    SString separator(GetSeparator());
    SString folders = GetFolders();
    if (!folders.IsEmpty() && !m_keepSeparator) folders += separator;
    array.Add(GetRoot());
    int count = 0;
    for (int start = 0, i = 0; i < folders.GetLength(); i++) {
        if (!IsSeparator(folders.GetBuffer()[i])) continue;
        array.Add(folders.Mid(start, i - start) + separator);
        start = i + 1;
        count++;
    }
    array.Add(GetFileName());
    return count + 2;
}

int SPath::GetFolderCount() const {
    SStringArray parts;
    return GetFolderList(parts);
}

int SPath::GetDepth() const {
    int count = GetFolderCount();
    return count > 0 ? count - 2 : 0;
}

SString SPath::GetFolderAt(int index) const {
    SStringArray parts;
    int count = GetFolderList(parts);
    if (index < 0 || index >= count - 2) return SString("");
    SString folder = parts.GetString(index + 1);
    return m_keepSeparator ? folder.Left(folder.GetLength() - 1) : folder;
}

SString SPath::JoinFoldersAfter(int n) const {
    SStringArray parts;
    int count = GetFolderList(parts);
    if (n < 0 || n >= count - 2) return SString("");
    return parts.Join("", n + 1, count - 2 - n);
}

SString SPath::JoinFoldersFrom(int index) const {
    if (index < 0) return SString("");
    SStringArray parts;
    if (index >= GetFolderList(parts)) return SString("");
    SString joined = parts.Join("", index, -1);
    joined.ReplaceChar('/', '\\');
    return joined;
}

SString SPath::GetRelativePath(const char* folder) const {
    SPath base;
    if (base.SetFolder(folder) == kInvalid) return SString("");
    return JoinFoldersAfter(base.GetDepth()) + GetFileName();
}

SString SPath::GetParentFolder() const {
    if (m_kind == kInvalid) return SString("");
    if (IsFile()) return GetRoot() + GetFolders();
    SString folders = GetFolders();
    if (folders.IsEmpty()) return folders;
    char separator = GetSeparator();
    if (!m_keepSeparator) folders += SString(separator);
    int from = folders.GetLength() > 1 ? folders.GetLength() - 2 : 0;
    int end = folders.ReverseFindChars(from, {separator});
    if (end < 0) return GetRoot();
    return GetRoot() + folders.Left(m_keepSeparator ? end + 1 : end);
}

bool SPath::SetFileName(const char* name) {
    if (m_kind == kInvalid || !name || !IsValidName(name)) return false;
    SPath copy(*this);
    if (copy.Set((copy.GetFolderPath() + name).GetText()) == kInvalid) return false;
    *this = copy;
    return true;
}

bool SPath::SetExtension(const char* extension) {
    if (m_kind == kInvalid || !extension || !IsValidName(extension)) return false;
    if (*extension == '.') extension++;
    SPath copy(*this);
    SString text = copy.GetFolderPath() + copy.GetTitle();
    if (*extension) text += SString(".") + extension;
    if (copy.Set(text.GetText()) == kInvalid) return false;
    *this = copy;
    return true;
}

bool HoldsOnlyInFolders(const char* text, const char* characters) {
    const char* last = nullptr;
    for (const char* c = text; c && *c; c++)
        if (strchr(characters, *c)) last = c;
    return !last || EndsInExistingFolder(text, last);
}

bool HasProjectFile(const SStringArray& paths) {
    for (int i = 0; i < paths.GetCount(); i++)
        if (SPath(paths.GetAt(i).GetText()).GetExtension().Equals("varnok")) return true;
    return false;
}
