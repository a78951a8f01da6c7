#pragma once
#include "core/formats/Forward.h"
#include "core/text/SString.h"

// Animation and direction entries of object assets, and where a direction's
// frame files lie: frame n of a direction is its folder prefix followed by n in
// three digits and ".png" (RIGHT_000.png).

// "ASSET\OBJECT\<uid>\ANIM\<anim>\<DIR>_": the frame-file prefix of a
// direction of an object's animation, relative to the project folder.
SString MakeAnimDirFolder(const char* uid, const char* anim, const char* direction);
// Frame n's file of a prefix: the number in three digits and ".png".
SString MakeFrameFile(const SString& prefix, int frame);

// The frame-file prefix, as MakeAnimDirFolder makes it, for
// a direction entry of an object's animation; empty unless the asset is an
// object, the entry is named after a direction and sits in an array of an
// animation whose name is letters, digits and '_'.
SString GetAnimDirFolder(SJsonObj* asset, SJsonObj* direction);

// The animation of that exact name in the object's "anims" array, appended with
// its defaults when missing, with its eight direction entries. Only RIGHT takes
// a placeholder frame, and only without noPlaceholder. Null when the asset is no
// object, the array is null or the name is not letters, digits and '_'.
SJsonObj* AddObjectAnim(const SString& projectFolder, SJsonObj* asset, SJsonArray* anims,
                        const char* name, bool noPlaceholder);
// The direction entry (0 LEFT ... 7 BR) of the animation, appended when missing.
// Without noPlaceholder an entry without frames gets one: "count" 1, the
// object's placeholder size and anchor, and its first frame file written from
// the program's placeholder picture, in the project folder, unless that file
// exists. Null when the asset is no object, the animation is null or the
// direction is none.
SJsonObj* AddObjectAnimDir(const SString& projectFolder, SJsonObj* asset, SJsonObj* anim,
                           int direction, bool noPlaceholder);
