#include "builder/packagers/AndroidSigning.h"

#include <string>
#include <vector>

#include "builder/PBuilder.h"
#include "core/disk/COPY_FAILURE.h"
#include "core/disk/PathTexts.h"
#include "core/disk/SDisk.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

namespace {

// Signing settings refuse an empty password and one holding a blank, a tab or a
// quotation mark.
bool IsUsablePassword(const SString& password) {
    if (password.IsEmpty()) return false;
    for (const char* p = password.GetText(); *p; p++)
        if (*p == ' ' || *p == '\t' || *p == '"') return false;
    return true;
}

// Arguments as the OS takes them: paths in its form, other values in UTF-8.
std::string OsPath(const SString& path) {
    return platform::ToOsPath(path.GetText());
}
std::string OsText(const SString& text) {
    return text.GetUtf8().GetText();
}

// True when the tool ran and exited with status 0. What it prints is dropped, but what
// it says of a failure reaches the console.
bool RunTool(const std::vector<std::string>& osArguments) {
    return platform::RunOsShowingErrors(osArguments);
}

// A password handed to a tool as a file of the user's alone, never as an argument
// that any process may read; the file goes when the tool is done.
class SecretFile {
public:
    explicit SecretFile(const SString& secret)
        : m_path(platform::CreateSecretFile(OsText(secret))) {}
    ~SecretFile() {
        if (!m_path.empty()) platform::DeleteFile(m_path.c_str());
    }
    SecretFile(const SecretFile&) = delete;
    SecretFile& operator=(const SecretFile&) = delete;

    bool IsMade() const { return !m_path.empty(); }
    std::string GetOsPath() const { return platform::ToOsPath(m_path.c_str()); }

private:
    std::string m_path;
};
} // namespace

bool SignAndroidBundle(PBuilder& app, const SString& bundle, const SString& keystore,
                       const SString& alias, const SString& keyPassword,
                       const SString& storePassword) {
    if (!IsUsablePassword(storePassword) || !IsUsablePassword(keyPassword)) return false;
    const SString jarsigner = app.GetJarsignerPath();
    if (jarsigner.IsEmpty()) return false;
    const SecretFile storeFile(storePassword);
    const SecretFile keyFile(keyPassword);
    if (!storeFile.IsMade() || !keyFile.IsMade()) return false;
    return RunTool({OsPath(jarsigner), "-verbose", "-sigalg", "SHA256withRSA", "-digestalg",
                    "SHA-256", "-storepass:file", storeFile.GetOsPath(), "-keypass:file",
                    keyFile.GetOsPath(), "-keystore", OsPath(keystore), OsPath(bundle),
                    OsText(alias)});
}

bool BuildUniversalApk(PBuilder& app, const SString& bundle, const SString& apk,
                       const SString& keystore, const SString& alias, const SString& keyPassword,
                       const SString& storePassword, SString* failure) {
    if (!IsUsablePassword(storePassword) || !IsUsablePassword(keyPassword)) return false;
    const SString bundletool = app.FindBundletoolJar();
    const SString java = app.GetJavaPath();
    if (bundletool.IsEmpty() || java.IsEmpty()) return false;
    const SString apkSet = bundle + ".apks";
    bool ran = false;
    {
        const SecretFile storeFile(storePassword);
        const SecretFile keyFile(keyPassword);
        ran =
            storeFile.IsMade() && keyFile.IsMade() &&
            RunTool({OsPath(java), "-jar", OsPath(bundletool), "build-apks", "--bundle",
                     OsPath(bundle), "--output", OsPath(apkSet), "--mode", "universal", "--ks",
                     OsPath(keystore), "--ks-pass", "file:" + storeFile.GetOsPath(),
                     "--ks-key-alias", OsText(alias), "--key-pass", "file:" + keyFile.GetOsPath()});
    }
    SDisk disk;
    const SString unpacked = apkSet + ".content\\";
    const SString universal = unpacked + "universal.apk";
    COPY_FAILURE unzipped;
    bool made = ran && UnzipFile(apkSet.GetText(), unpacked.GetText(), &unzipped);
    // An APK set that is missing or damaged is the tool's fault, and a tool that failed
    // has said why; a file that could not be written is named.
    if (!made && unzipped.fault == platform::CopyFault::Target)
        TellFailure(failure, DescribeCopyFailure(unzipped, apkSet.GetText()));
    made = made && disk.FileExists(universal.GetText());
    if (made) {
        if (!apk.IsEmpty() && disk.FileExists(apk.GetText())) DeleteFileForce(apk.GetText());
        made = disk.CopyFile(universal.GetText(), apk.GetText(), /*makeFolder=*/false);
        if (!made)
            TellFailure(failure, DescribeCopyFailure(disk.GetCopyFailure(), universal.GetText()));
    }
    disk.DeleteFolder(unpacked.GetText(), /*deleteContents=*/true, /*removeFolder=*/true);
    DeleteFileForce(apkSet.GetText());
    return made;
}
