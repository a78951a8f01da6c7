#pragma once
#include "core/io/Forward.h"
#include "core/text/SMapString.h"
#include "core/text/SString.h"

// One short tutorial video of the feed.
struct TUTORIAL {
    SString videoId; // never empty; letters, digits, '-' and '_' only
    SString title;
    SString kind;             // "short"
    SString thumbnailAddress; // https
    SString pageAddress;      // the watch prefix and the video id
};

// Tutorials by title, titles compared exactly.
using TUTORIAL_MAP = SMapString<TUTORIAL>;

// Reads the Atom feed from the stream's position into the map: each entry from the
// first one on with a video id, a media group whose description holds "~short", a
// safe id and an https thumbnail, under its title; a title already there keeps its
// first record. False, adding nothing, for a feed that does not parse.
bool ReadTutorialFeed(SStream* feed, const char* watchPrefix, TUTORIAL_MAP& tutorials);

// A video id may name a cache file and end an address: 1 to 64 of [A-Za-z0-9_-].
bool IsSafeVideoId(const SString& id);
