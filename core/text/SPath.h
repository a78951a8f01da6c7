#pragma once
#include "core/text/Forward.h"
#include "core/text/SString.h"

// One path of a file or folder, cut into root, folders, file name, title and
// extension. A local path is made absolute and written with '\' separators; its
// root is "\". A network path starts with "\\server\"; a scheme path
// ("scheme://host/...") is written with '/'.
class SPath {
public:
    static constexpr int kInvalid = 0;
    static constexpr int kLocal = 1;
    static constexpr int kNetwork = 2;
    static constexpr int kScheme = 3;
    // A resolved local path must fit this many bytes with its terminating zero.
    static constexpr int kMaxFullPath = 1024;

    // Construction.
    SPath() = default;
    explicit SPath(const char* text);
    SPath(SString text, bool folder);
    // Copies as operator= does, onto a new path that keeps separators.
    SPath(const SPath& other);
    virtual ~SPath() = default;
    // Takes the other's full path and kind; the given text empties and this path's
    // keep-separator flag stays.
    SPath& operator=(const SPath& other);

    // Setting; each answers the kind, 0 when the text is not a valid path.
    int Set(const char* text);
    int SetFolder(const char* text);
    // Where the character stands for which Set refuses the text, or -1: a control
    // character anywhere; '"', '*', '<', '>' or '?', which no Windows name holds,
    // unless they lie in the names of folders that exist in a local path (a person
    // names folders freely). Names still to be made, file names and masks keep to
    // what Windows allows.
    static int FindRefusedCharacter(const char* text);
    static bool IsUrl(const char* text);
    static bool IsNetworkPath(const char* text);

    int GetKind() const { return m_kind; }
    const SString& GetGivenText() const { return m_givenText; }
    // When false, folder paths come without their trailing separator.
    bool GetKeepSeparator() const { return m_keepSeparator; }
    void SetKeepSeparator(bool keep) { m_keepSeparator = keep; }

    // Parts; every query answers an empty text, false or 0 for an invalid path.
    bool IsFile() const;
    bool IsFolder() const;
    SString GetFullPath() const;
    SString GetRoot() const;
    SString GetFolders() const;
    SString GetFolderPath() const;
    SString GetFileName() const;
    SString GetTitle() const;
    SString GetExtension() const; // lower case, without the dot
    SString GetFolderName() const;

    // Part lists: the root, each folder with its separator, then the file name.
    int GetFolderList(SStringArray& array) const; // appends; answers the number of parts
    int GetFolderCount() const;
    int GetDepth() const;
    SString GetFolderAt(int index) const;
    SString JoinFoldersAfter(int n) const;
    SString JoinFoldersFrom(int index) const;

    // Composing.
    // This path below a base folder; only the base's depth is used.
    SString GetRelativePath(const char* folder) const;
    SString GetParentFolder() const;
    bool SetFileName(const char* name);
    bool SetExtension(const char* extension);

private:
    int SetSchemePath();
    int SetLocalPath();
    char GetSeparator() const { return m_kind == kScheme ? '/' : '\\'; }
    int GetLastSeparator() const;

    bool m_keepSeparator = true;
    SString m_givenText;
    SString m_pathText;
    int m_kind = kInvalid;
};

// Whether each of the characters that the text holds lies in the name of a folder
// that exists: the text up to the end of the last part holding one is a folder.
bool HoldsOnlyInFolders(const char* text, const char* characters);
// True when one of the texts is the path of a project file (extension "varnok").
bool HasProjectFile(const SStringArray& paths);
