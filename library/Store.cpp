/*
 * Loads the store's catalogue into a list of items with badged covers, and downloads packages into
 * the library folder. LoadCatalog prefers a newly fetched zip and falls back to the cached one;
 * either goes through ReadCatalog, which fills the result. DownloadLibrary fetches a package,
 * hands it to InstallPackage and then reads the cached catalogue again so the installed marks are
 * current. InstallPackage checks the archive before unpacking, unpacks into a waiting folder,
 * checks the packages there and only then moves the files to their place. Badges must be set
 * before a catalogue is read, since they are drawn into the covers and the installed names are
 * looked up only when there is a tick to draw.
 */
#include "library/Store.h"

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/containers/SArray.h"
#include "core/disk/SDisk.h"
#include "core/formats/Checksum.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/formats/SStreamZip.h"
#include "core/formats/ZipReader.h"
#include "core/io/FolderTree.h"
#include "core/io/SMem.h"
#include "core/net/SNetwork.h"
#include "core/text/SStringArray.h"
#include "graphics/SImage.h"
#include "library/LIBRARY.h"
#include "library/LibraryFile.h"
#include "project/Preferences.h"

namespace {

constexpr const char* kCatalogEntry = "catalog.jsn";
constexpr const char* kCatalogZip = "catalog.zip";
constexpr const char* kDownloadPath = "/library/download/";
// Unpacked packages wait here, inside the store library, until every check passed.
constexpr const char* kPartialFolder = ".download\\";
constexpr const char* kPackageExtension = ".library";
constexpr int kCoverExtensionLength = 4;
constexpr int kBadgeMargin = 2;
constexpr int kMaxIdLength = 64;
constexpr int kMaxNameLength = 64;
constexpr int kPercent = 100;
constexpr uint64_t kProgressOff = 0;
constexpr const char* kForbiddenInNames = "<>:\"|?*";

// Compares ASCII ranges directly, so the locale has no say. Accepted ids are appended to the
// download address without escaping, so a wider set here would need escaping there.
bool IsIdChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// Letters of Windows-1252 beyond ASCII: the accented capitals and small letters
// (less the multiplication and division signs) and the few in the 0x80 row.
bool IsExtendedLetter(unsigned char c) {
    if (c >= 0xC0) return c != 0xD7 && c != 0xF7;
    return c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

// Dots, slashes and backslashes do not pass, so a name can be neither ".." nor a path of several
// parts. InstallPackage relies on this when it uses the name as a folder.
bool IsNameChar(unsigned char c) {
    return IsIdChar(c) || c == ' ' || IsExtendedLetter(c);
}

// A name Windows could hold too: no control characters, wildcards or the other
// characters it forbids in a file name, which the file layer may read as patterns.
bool IsPlainEntryName(const SString& name) {
    for (int i = 0; i < name.GetLength(); i++) {
        const unsigned char c = static_cast<unsigned char>(name.GetText()[i]);
        // The control character test has to come first: strchr also finds the terminating zero,
        // and the test keeps a zero from reaching it. Separators are not in the set, as entries
        // may lie in subfolders; the colon rules out drive letters.
        if (c < ' ' || std::strchr(kForbiddenInNames, c)) return false;
    }
    return true;
}

// A missing key and a value of another type both give an empty text, which the id, name and type
// checks then turn down.
SString GetStringMember(const SJsonObj& object, const char* key) {
    const SJsonValue* value = SJsonItem::AsValue(object.Get(key));
    return value && value->GetType() == SJsonValue::TypeString ? value->GetString() : SString();
}

// The bytes as a zero-terminated text.
SString TextOf(const SMem& bytes) {
    SString text;
    text.SetN(reinterpret_cast<const char*>(bytes.GetBuffer()), bytes.GetSize());
    return text;
}

// A file that cannot be read or is over the limit gives an empty text, which matches no real
// digest and so leads to a new download.
SString GetMD5OfFile(const SString& path, int64_t maxBytes) {
    SMem bytes;
    if (!bytes.LoadFile(path.GetText()) || bytes.GetSize() > maxBytes) return SString();
    return GetMD5Mem(&bytes);
}

// Lowest byte first: 78 56 34 12 reads as 0x12345678. The caller makes sure that four bytes follow
// the offset.
uint32_t ReadU32At(const SMem& bytes, int at) {
    const uint8_t* data = bytes.GetBuffer() + at;
    return uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
           uint32_t(data[3]) << 24;
}

// A package file whose length field and CRC agree with its bytes and which lists.
bool IsPackageSound(const SString& path) {
    SMem bytes;
    // At least 23 + 4 = 27 bytes, so both fields read below lie inside the file.
    if (!bytes.LoadFile(path.GetText()) || bytes.GetSize() < kLibraryLengthOffset + 4) return false;
    // The CRC field at 15 to 18 lies before the summed bytes, which start at 19, so it is not part
    // of its own sum; the length field at 23 is covered by it.
    if (ReadU32At(bytes, kLibraryLengthOffset) != uint32_t(bytes.GetSize()) ||
        ReadU32At(bytes, kLibraryCrcOffset) != GetCRC32Mem(&bytes, kLibraryCrcStart))
        return false;
    LIBRARY record;
    // Set before the header is read, because the display name is made from the path.
    record.path = path;
    bytes.Rewind();
    return ReadLibraryHeader(bytes, bytes.GetSize(), record);
}

// The result of a download that went through, or an empty stream. Every hop
// keeps to the store's addresses, and the whole request to its time.
bool Fetch(SNetwork& network, SMem& target, const SString& address, int64_t maxBytes,
           int totalMilliseconds, uint64_t userValue) {
    // Emptied before the address check, so a refused address does not leave an earlier reply in
    // the target.
    target.SetSize(0);
    if (!IsStoreAddress(address)) return false;
    // Set again for each request, because one network object serves the version file, the
    // catalogue and the packages, each with its own limits.
    network.SetSecureOnly(true);
    network.SetSizeLimit(maxBytes);
    network.SetTotalTimeout(totalMilliseconds);
    // An empty reply counts as a failure, so callers can read the target on true without testing
    // its size.
    if (network.Download(&target, address.GetText(), userValue) && target.GetSize() > 0)
        return true;
    target.SetSize(0);
    return false;
}

} // namespace

// One to 64 characters. The empty id is refused, which also keeps it from matching the empty cover
// key in ReadCatalog.
bool IsStoreId(const SString& id) {
    if (id.IsEmpty() || id.GetLength() > kMaxIdLength) return false;
    for (int i = 0; i < id.GetLength(); i++)
        if (!IsIdChar(static_cast<unsigned char>(id.GetText()[i]))) return false;
    return true;
}

// Checked for catalogue entries and again before a download, since the name becomes a folder in
// the library.
bool IsStoreName(const SString& name) {
    if (name.IsEmpty() || name.GetLength() > kMaxNameLength || name.GetText()[0] == ' ')
        return false;
    for (int i = 0; i < name.GetLength(); i++)
        if (!IsNameChar(static_cast<unsigned char>(name.GetText()[i]))) return false;
    return true;
}

bool IsStoreAddress(const SString& address) {
    return IsSecureOrLoopbackAddress(address);
}

int GetDownloadPercent(int64_t total, int64_t done) {
    // Below 2 the divisor total - 1 would be zero or negative, so -1 stands for an unknown share.
    // With a total of 201 and 50 done the result is 50 / 200 * 100 = 25.
    if (total < 2) return -1;
    return int(float(done) / float(total - 1) * float(kPercent));
}

// ReadCatalog skips an entry whose type gives -1.
int GetStoreTab(const SString& type) {
    if (type.Compare("scene") == 0) return PStore::kTabScenes;
    if (type.Compare("object") == 0) return PStore::kTabObjects;
    if (type.Compare("interface") == 0) return PStore::kTabInterfaces;
    return -1;
}

// Both folders must end with a separator, as file and folder names are appended to them directly.
PStore::PStore(const char* cacheFolder, const char* libraryFolder)
    : m_cacheFolder(cacheFolder), m_libraryFolder(libraryFolder) {}

PStore::~PStore() = default;

// The badges are copied, so the caller's images may go away afterwards. A null source still makes
// an image object but one that is never filled, which is why the users test the pixels as well as
// the pointer.
void PStore::SetBadges(const SImage* free, const SImage* tick) {
    auto copy = [](const SImage* source) {
        auto image = std::make_unique<SImage>();
        if (source && source->pixels &&
            image->Create(source->width, source->height, SImage::kKindAlpha))
            image->Blit(0, 0, source, 0, 0, -1, -1);
        return image;
    };
    m_freeBadge = copy(free);
    m_tickBadge = copy(tick);
}

SString PStore::DescribeNoStore() {
    SString text(kNoStore);
    const SString file = GetPreferencesFile();
    if (!file.IsEmpty()) text += " in the preferences file " + file;
    return text;
}

// On false the stream is empty, also when the file was read but is over the size limit.
bool PStore::LoadCachedZip(SMem& zip) const {
    if (zip.LoadFile((m_cacheFolder + kCatalogZip).GetText()) && zip.GetSize() <= kMaxCatalogBytes)
        return true;
    zip.SetSize(0);
    return false;
}

void PStore::LoadCatalog(SNetwork& network, STORE_RESULT& result) {
    SMem zip;
    // Fresh means the zip came from the network in this call. It is false both when the cache is
    // up to date and when the update failed, and the cached zip serves either case.
    const bool fresh = UpdateCatalog(network, zip);
    if (fresh || LoadCachedZip(zip)) result.read = ReadCatalog(zip, fresh, result);
    // Missing addresses are reported only when there was no catalogue to read; a readable cache
    // hides them.
    if (!result.read && (m_addresses.version.IsEmpty() || m_addresses.catalog.IsEmpty()))
        result.message = DescribeNoStore();
}

bool PStore::UpdateCatalog(SNetwork& network, SMem& zip) {
    zip.SetSize(0);
    SMem version;
    if (!Fetch(network, version, m_addresses.version, kMaxVersionBytes, m_timeLimits.version,
               kProgressOff))
        return false;
    SJsonObj digests;
    if (!digests.Parse(TextOf(version).GetText(), nullptr)) return false;
    const SString jsn = GetStringMember(digests, "jsn");
    const SString zipDigest = GetStringMember(digests, "zip");
    // Both cached files have to match. The zip is saved here but the entry only once ReadCatalog
    // has unpacked a fresh zip, so a zip that never got that far is fetched again next time.
    if (jsn.Compare(GetMD5OfFile(m_cacheFolder + kCatalogEntry, kMaxCatalogBytes)) == 0 &&
        zipDigest.Compare(GetMD5OfFile(m_cacheFolder + kCatalogZip, kMaxCatalogBytes)) == 0)
        return false;
    if (!Fetch(network, zip, m_addresses.catalog, kMaxCatalogBytes, m_timeLimits.catalog,
               kProgressOff))
        return false;
    SDisk().CreateFolder(m_cacheFolder.GetText());
    // When the save fails, the false result sends LoadCatalog to the cached file instead of the
    // bytes just fetched.
    return zip.SaveFile((m_cacheFolder + kCatalogZip).GetText());
}

// False only when the zip does not unpack. A catalogue without usable entries still counts as read
// and adds no items.
bool PStore::ReadCatalog(SMem& zip, bool fresh, STORE_RESULT& result) {
    zip.Rewind();
    SArray<SMem*> entries;
    if (!UnzipToArray(zip, &entries, kMaxCatalogBytes)) return false;
    SJsonObj catalog;
    // Covers by their name less the extension; the first of a name counts.
    std::map<std::string, SMem*> covers;
    // Goes through the whole zip before the "libs" are looked at, so a cover may come before or
    // after the catalogue entry.
    for (int i = 0; i < entries.GetCount(); i++) {
        SMem* entry = entries[i];
        const SString& name = entry->GetName();
        if (name.Compare(kCatalogEntry) == 0) {
            // Should the zip hold a second catalogue entry, it replaces the first rather than
            // adding to it.
            catalog.Clear();
            catalog.Parse(TextOf(*entry).GetText(), nullptr);
            // The entry's bytes as they are, so the version file's digest matches them.
            if (fresh) entry->SaveFile((m_cacheFolder + kCatalogEntry).GetText());
            continue;
        }
        // Cuts four characters, so "ab12.png" is stored as "ab12". A name of four characters or
        // fewer gets the empty key, which no accepted id equals.
        const int keyLength = name.GetLength() - kCoverExtensionLength;
        covers.emplace(keyLength > 0 ? std::string(name.GetText(), size_t(keyLength)) : "", entry);
    }
    const std::set<std::string> installed = ListInstalledNames();
    const SJsonArray* libs = SJsonItem::AsArray(catalog.Get("libs"));
    for (int i = 0; libs && i < libs->GetCount(); i++) {
        const SJsonObj* lib = SJsonItem::AsObj(libs->GetItemAt(i));
        if (!lib) continue;
        const SString id = GetStringMember(*lib, "id");
        const SString name = GetStringMember(*lib, "name");
        const int tab = GetStoreTab(GetStringMember(*lib, "type"));
        const SJsonValue* free = SJsonItem::AsValue(lib->Get("free"));
        const auto cover = covers.find(id.GetText());
        // An entry that fails one test is skipped and the rest still load. The cover test also
        // guards the use of cover->second below.
        if (!IsStoreId(id) || !IsStoreName(name) || tab < 0 || cover == covers.end()) continue;
        // Both sides of the lookup are in capitals, so the folder "Forest" marks the entry
        // "FOREST" as installed.
        AddItem(id, name, tab, free && free->IsTrue(), installed.count(name.Upper().GetText()) != 0,
                *cover->second, result);
    }
    // Only now, because the covers map points into these entries.
    entries.DeleteItems();
    return true;
}

// One listing of the library folder rather than a lookup per entry: a catalogue
// holds a thousand entries.
std::set<std::string> PStore::ListInstalledNames() const {
    std::set<std::string> names;
    // Without a tick to draw nobody needs the names, so the disk is left alone.
    if (!m_tickBadge || !m_tickBadge->pixels) return names;
    SStringArray folders;
    SDisk().ListFiles(nullptr, (m_libraryFolder + "*").GetText(), SDisk::kListFolders, nullptr,
                      nullptr, &folders, m_libraryFolder.GetLength());
    for (int i = 0; i < folders.GetCount(); i++) {
        const SString& folder = folders.GetAt(i);
        // Listed folders end with a separator, which is cut off: "Forest\" becomes "FOREST".
        names.insert(folder.Left(folder.GetLength() - 1).Upper().GetText());
    }
    return names;
}

void PStore::AddItem(const SString& id, const SString& name, int tab, bool free, bool installed,
                     SMem& coverBytes, STORE_RESULT& result) const {
    auto cover = std::make_unique<SImage>();
    // An item whose cover does not decode is left out of the list without a message.
    if (!cover->LoadFromMemory(coverBytes.GetBuffer(), coverBytes.GetSize())) return;
    // Top right corner: a badge 32 wide on a cover 200 wide starts at x = 200 - 32 - 2 = 166 and y
    // = 2.
    if (free && m_freeBadge && m_freeBadge->pixels)
        cover->AlphaBlit(cover->width - m_freeBadge->width - kBadgeMargin, kBadgeMargin,
                         m_freeBadge.get(), 0, 0, -1, -1);
    // Bottom right corner, so both badges can show on one cover.
    if (installed && m_tickBadge && m_tickBadge->pixels)
        cover->AlphaBlit(cover->width - m_tickBadge->width - kBadgeMargin,
                         cover->height - m_tickBadge->height - kBadgeMargin, m_tickBadge.get(), 0,
                         0, -1, -1);
    result.items.push_back(STORE_ITEM{id, name, tab, std::move(cover)});
}

// The reply is either a zip, which is installed, or a JSON text in which the store says why it
// refuses. True means the package is in the library, whether or not the catalogue could be read
// again.
bool PStore::DownloadLibrary(SNetwork& network, const char* id, const char* name,
                             STORE_RESULT& result) {
    const SString packageId(id ? id : "");
    const SString packageName(name ? name : "");
    // Comes before the request, since the id goes into the address. Nothing is fetched and no
    // message is set on this path.
    if (!IsStoreId(packageId) || !IsStoreName(packageName)) return false;
    SMem reply;
    if (!Fetch(network, reply, m_addresses.store + kDownloadPath + packageId, kMaxPackageBytes,
               m_timeLimits.package, kProgressOn)) {
        result.message = kConnectionFailed;
        return false;
    }
    const uint8_t* bytes = reply.GetBuffer();
    // A zip starts with "PK", while a JSON object cannot, so two bytes tell the replies apart.
    if (reply.GetSize() >= 2 && bytes[0] == 'P' && bytes[1] == 'K') {
        if (!InstallPackage(reply, packageName.GetText(), &result.message)) return false;
        result.downloaded = true;
        SMem zip;
        // Uses the cache and not the network: the catalogue is the same, only the installed marks
        // have changed. Fresh is false, so the cached entry file is not written again.
        if (LoadCachedZip(zip)) result.read = ReadCatalog(zip, /*fresh=*/false, result);
        return true;
    }
    // A refusal: {"msg": "..."}; an empty message tells nothing.
    SJsonObj refusal;
    if (!refusal.Parse(TextOf(reply).GetText(), nullptr)) {
        result.message = kConnectionFailed;
        return false;
    }
    // The text comes from the server, so its length is capped before it is shown.
    result.message = GetStringMember(refusal, "msg").Left(kMaxMessageLength);
    return false;
}

// Works from the archive's directory alone, so an archive can be turned down before a single file
// is written.
bool PStore::IsPackageWithinBounds(SMem& reply) {
    const std::unique_ptr<ZIP_HANDLE> archive =
        OpenZipFromMemory(reply.GetBuffer(), uint32_t(reply.GetSize()));
    if (!archive || !archive->reader) return false;
    ZIP_ITEM item;
    // Index -1 asks about the archive as a whole, and the item's index then holds the number of
    // entries.
    if (GetZipEntry(archive->reader.get(), -1, &item) != kZipOk || item.index < 0 ||
        item.index > kMaxPackageEntries)
        return false;
    const int count = item.index;
    int64_t declared = 0;
    for (int i = 0; i < count; i++) {
        // An entry that would climb out is refused, not unpacked elsewhere.
        if (GetZipEntry(archive->reader.get(), i, &item) != kZipOk || item.cleaned ||
            !IsPlainEntryName(item.name))
            return false;
        declared += item.uncompressedSize;
        // Tested after each entry, so the loop ends at the first one that takes the sum over the
        // limit.
        if (declared > kMaxPackageUnpacked) return false;
    }
    return true;
}

// A folder without .library files passes. The extension is compared without regard to case, so
// "A.LIBRARY" is checked too.
bool PStore::ArePackagesSound(const SString& folder) {
    SStringArray files;
    SDisk().ListFiles(&files, (folder + "*").GetText(), SDisk::kListFiles | SDisk::kListDescend);
    const SString extension(kPackageExtension);
    for (int i = 0; i < files.GetCount(); i++) {
        const SString& path = files.GetAt(i);
        if (path.GetLength() >= extension.GetLength() &&
            path.Right(extension.GetLength()).Compare(extension, /*caseSensitive=*/false) == 0 &&
            !IsPackageSound(path))
            return false;
    }
    return true;
}

// Files already in the target that the package does not bring stay as they are. The two lists run
// in parallel: files has the full source path, relative the same file's path below the source
// folder.
bool PStore::MoveFilesOver(const SString& from, const SString& to) {
    SDisk disk;
    const SString base = GetCanonicalFolder(to.GetText());
    SStringArray files;
    SStringArray relative;
    disk.ListFiles(&files, (from + "*").GetText(), SDisk::kListFiles | SDisk::kListDescend, nullptr,
                   nullptr, &relative, from.GetLength());
    auto folderOf = [](const SString& path) {
        // "A\B\c.png" gives "A\B\", and a file at the top gives an empty text, as -1 + 1 cuts at
        // 0.
        return path.Left(path.ReverseFindChars(-1, {'\\'}) + 1);
    };
    // Every place is checked before the first file moves: the package's folder
    // may hold links, and no file goes through one or replaces a folder.
    for (int i = 0; i < relative.GetCount(); i++) {
        const SString& path = relative.GetAt(i);
        if (!disk.FileExists(files.GetAt(i).GetText()) ||
            (!base.IsEmpty() && !LiesInFolder((to + folderOf(path)).GetText(), base)) ||
            disk.FolderExists((to + path).GetText()))
            return false;
    }
    // Follows the checks, so a refused package does not even create the target folder.
    if (!disk.CreateFolder(to.GetText())) return false;
    for (int i = 0; i < files.GetCount(); i++) {
        const SString& path = relative.GetAt(i);
        const SString target = to + path;
        // A file the package had is copied over in one piece; a link is replaced itself.
        const bool taken = disk.FileExists(target.GetText()) || SDisk::IsLink(target.GetText());
        // The subfolder has to exist before the file can go into it. A failure ends the loop at
        // once, and files moved before it stay in the target.
        if (!CreateZipEntryFolder(to.GetText(), folderOf(path).GetText()) ||
            !(taken ? disk.CopyFile(files.GetAt(i).GetText(), target.GetText(), false)
                    : disk.RenameFile(files.GetAt(i).GetText(), target.GetText())))
            return false;
    }
    return true;
}

// On false the reason is in failure, which may be null if the caller does not want it. The reply's
// size, entry names and unpacked total are checked before the disk is touched.
bool PStore::InstallPackage(SMem& reply, const char* name, SString* failure) {
    const SString packageName(name ? name : "");
    // Returns false itself, so that a check can report and leave in one statement.
    auto fail = [&](const char* why) {
        if (failure) *failure = "Download of " + packageName + " refused: " + why;
        return false;
    };
    if (!IsStoreName(packageName)) return fail("its name cannot be a folder name");
    if (reply.GetSize() > kMaxPackageBytes || !IsPackageWithinBounds(reply))
        return fail("it is damaged, too large or names a file outside its folder; tell the store");
    SDisk disk;
    // Its name starts with a dot, which IsStoreName refuses, so no store package can have this
    // folder as its own.
    const SString partial = m_libraryFolder + kPartialFolder;
    // Clears what an interrupted run may have left; otherwise those files would be moved into this
    // package's folder as well.
    disk.DeleteFolder(partial.GetText(), /*deleteContents=*/true, /*removeFolder=*/true);
    // The archive check has used the stream, and unpacking has to start at its first byte.
    reply.Rewind();
    // Stays null while all goes well. Each step below runs only if the ones before it succeeded,
    // and the single way out makes sure the waiting folder is removed in every case.
    const char* why = nullptr;
    if (!disk.CreateFolder(partial.GetText()))
        why = "the library folder cannot be written; check its rights and the free space";
    else if (!UnzipToFolder(reply, partial.GetText()))
        why = "it does not unpack; download it again";
    else if (!ArePackagesSound(partial))
        why = "a .library file in it is damaged; download it again";
    else if (!MoveFilesOver(partial, m_libraryFolder + packageName + "\\"))
        why = "its folder in the library cannot take it; remove that folder and download again";
    // Also removes the sources of files that were copied over existing ones, since only renamed
    // files have left the folder.
    disk.DeleteFolder(partial.GetText(), /*deleteContents=*/true, /*removeFolder=*/true);
    return why ? fail(why) : true;
}
