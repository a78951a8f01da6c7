#pragma once
#include "core/disk/SDisk.h"
#include "core/formats/Forward.h"
#include "core/text/Forward.h"
#include "core/text/SString.h"
#include "project/Forward.h"

// Brings a parsed project document of an older format version up to the
// current one, one version step after another, or refuses it with a message to
// the author. It keeps no state between calls.
class PVersioning {
public:
    static constexpr int kCurrentVersion = 15;

    explicit PVersioning(PProjectModel& model) : m_model(model) {}
    virtual ~PVersioning() = default;

    // True when the document is at the current version, already or once the
    // steps from the given version on have run. Versions below 2 are too old,
    // 13 and above the current one too new: both are refused with a message and
    // the product's web site, the file untouched.
    bool UpgradeProject(int version, const char* projectFile, SJsonObj* document);

    // The steps of the chain, each from its version to the next. A step that
    // asks (askFirst; the version-2 step always does) puts the obsolete-project
    // question first and, after Yes, copies the project file to a backup beside
    // it before anything changes. Each step stores its target version, writes
    // the whole document to the project file (through a temporary, so a failed
    // write leaves the previous version whole) and answers the write's result.
    // False, with nothing written, for a null document or No.
    bool UpgradeFromVersion2(const char* projectFile, SJsonObj* document);
    bool UpgradeFromVersion3(const char* projectFile, SJsonObj* document, bool askFirst);
    bool UpgradeFromVersion4(const char* projectFile, SJsonObj* document, bool askFirst);
    bool UpgradeFromVersion5(const char* projectFile, SJsonObj* document, bool askFirst);
    bool UpgradeFromVersion6(const char* projectFile, SJsonObj* document, bool askFirst);
    bool UpgradeFromVersion7(const char* projectFile, SJsonObj* document, bool askFirst);
    bool UpgradeFromVersion8(const char* projectFile, SJsonObj* document, bool askFirst);
    bool UpgradeFromVersion9(const char* projectFile, SJsonObj* document, bool askFirst);
    // Asks a second question of its own every time: this step drops data.
    bool UpgradeFromVersion10(const char* projectFile, SJsonObj* document, bool askFirst);
    bool UpgradeFromVersion11(const char* projectFile, SJsonObj* document, bool askFirst);
    bool UpgradeFromVersion12(const char* projectFile, SJsonObj* document, bool askFirst);
    bool UpgradeFromVersion14(const char* projectFile, SJsonObj* document, bool askFirst);

    // The backup of a project file of that version: "<file>.v<N>.bak", or with
    // "-<copy>" before ".bak" from the second copy on.
    static SString GetBackupPath(const char* projectFile, int version, int copy);

private:
    // Runs the step for the version.
    bool RunStep(int version, const char* projectFile, SJsonObj* document, bool askFirst);
    // The start every step shares: false for a null document, and, when the step
    // asks, for No or a backup that cannot be written.
    bool BeginStep(int version, const char* projectFile, const SJsonObj* document, bool ask);
    // Copies the project file byte for byte to a backup name that nothing has
    // yet; tells the author and answers false when that fails.
    bool BackUpProjectFile(const char* projectFile, int version);
    // Shows the message, then opens the product's web site.
    void Refuse(const char* message);
    // What every step does to the document first and last.
    static void SetVersion(SJsonObj& document, int version);
    static bool WriteDocument(const char* projectFile, const SJsonObj& document);

    // Parts of the version-2 step.
    bool RenameShaders(SJsonObj& document, const SStringArray& oldNames,
                       const SStringArray& newNames);
    void RemoveSideFiles(const SString& folder, const SStringArray& readFiles);
    // Parts of the version-10 step.
    void RenumberFrameFiles(const SString& folder);

    PProjectModel& m_model;
    SDisk m_disk;
};
