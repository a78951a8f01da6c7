#include "library/StoreCatalog.h"

#include "core/disk/PathTexts.h"
#include "core/disk/SDisk.h"
#include "core/formats/Checksum.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SStreamZip.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"

namespace {

constexpr const char* kCatalogName = "catalog.jsn";
constexpr const char* kCoversFolder = "covers\\";
constexpr const char* kCoverPattern = "*.jpg";
constexpr int kVersionIndent = 1;
constexpr const char* kUsage = "needs a folder, a version file and a zip file";

// The MD5 of a file's bytes; empty when it is missing, unreadable or empty.
SString GetFileMD5(const SString& path) {
    SMem bytes;
    if (!bytes.LoadFile(path.GetText()) || bytes.GetSize() == 0) return SString();
    return GetMD5Mem(&bytes);
}

} // namespace

bool MakeLibraryCatalog(const char* folder, const char* versionFile, const char* zipFile,
                        SString* failure) {
    if (!folder || !*folder || !versionFile || !*versionFile || !zipFile || !*zipFile)
        return TellFailure(failure, kUsage);
    const SString base = WithFinalSeparator(folder);
    const SString catalog = base + kCatalogName;
    const SString catalogDigest = GetFileMD5(catalog);
    if (catalogDigest.IsEmpty())
        return TellFailure(failure,
                           DescribeUnreadable(catalog.GetText(), /*emptyIsUnreadable=*/true));
    SStringArray paths;
    SStringArray names;
    paths.Add(catalog.GetText());
    names.Add(kCatalogName);
    const SString covers = base + kCoversFolder;
    SStringArray found;
    SDisk().ListFiles(&found, (covers + kCoverPattern).GetText(), SDisk::kListFiles);
    for (int i = 0; i < found.GetCount(); i++) {
        const SString& path = found.GetAt(i);
        paths.Add(path.GetText());
        names.Add(path.Mid(path.ReverseFindChars(-1, {'\\', '/'}) + 1).GetText());
    }
    // The archive is made in memory and written whole through the file layer.
    SMem archive;
    if (WriteZip(archive, &paths, &names, nullptr, nullptr, /*storeOnly=*/false) == 0 ||
        !archive.SaveFile(zipFile))
        return TellFailure(failure, DescribeUnwritable(zipFile));
    const SString zipDigest = GetFileMD5(zipFile);
    if (zipDigest.IsEmpty())
        return TellFailure(failure, DescribeUnreadable(zipFile, /*emptyIsUnreadable=*/true));
    SJsonObj version;
    version.SetString("jsn", catalogDigest);
    version.SetString("zip", zipDigest);
    SMem text;
    return (version.Write(&text, kVersionIndent, 0) && text.SaveFile(versionFile)) ||
           TellFailure(failure, DescribeUnwritable(versionFile));
}
