#pragma once
#include "core/disk/COPY_FAILURE.h"
#include "core/text/SString.h"

// Paths as a person reads them, and the one-line reasons a file could not be used.

// A path as the file system spells it, with '/' between the folders; a folder keeps
// its closing '/'.
SString ShownPath(const SString& path);
// The folder with a closing separator; empty stays empty.
SString WithFinalSeparator(SString folder);
// The path, the link where its links go round or run on past the system's limit, why
// and what to do, for after "cannot read " and the like; empty when they do neither.
SString DescribeLinkLoop(const SString& path);

// "cannot read <path>: " and why: the file is missing, is a folder, is empty (when
// that counts as unreadable) or may not be read. A link's path is followed by ", a
// link to " and the file it names, and one that leads nowhere says so. Links that go
// round, or run on past the system's limit, are named the same way at the link where
// they do (", below the link " where that is on the way to the path's folder); so are
// they by the other descriptions.
SString DescribeUnreadable(const char* path, bool emptyIsUnreadable = false);
// "cannot write <path>: " and what to check; with the system's error number of the
// failed write, why in plain words and what to do. A link is named as above.
SString DescribeUnwritable(const char* path, int error = 0);
// "cannot create <folder>: " and why, with what to do, for a folder of a project's
// outputs that could not be made: the system's error number of the failure says why.
SString DescribeUncreatable(const char* folder, int error);
// Why a copying call of the disk object failed: the folder it could not make, the
// source it could not read or that changed while it was copied, or the target it could
// not write, each with why and what to do; "cannot copy " + source when it does not say.
SString DescribeCopyFailure(const COPY_FAILURE& failure, const char* source);
// The system's error number in plain words: "permission denied".
SString DescribeError(int error);
// Puts the text in failure when one is asked for; answers false, for "return Fail...".
bool TellFailure(SString* failure, const SString& text);
