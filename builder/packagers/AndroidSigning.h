#pragma once
#include "builder/Forward.h"
#include "core/text/SString.h"

// The last steps of an Android build, with the JDK's jarsigner and the bundletool
// jar that the builder finds. Both refuse a password that is empty or holds a
// blank, a tab or a quotation mark, and a tool that cannot be found; a tool that
// fails or leaves nothing behind gives false too. Nothing is logged, and the
// passwords reach the tools in files of the user's alone in the temporary
// folder, removed when the tool ends, never on a command line. What a tool says on its
// standard error reaches the console.

// Signs the App Bundle in place.
bool SignAndroidBundle(PBuilder& app, const SString& bundle, const SString& keystore,
                       const SString& alias, const SString& keyPassword,
                       const SString& storePassword);
// Writes the signed universal APK of the bundle to apk, replacing what is there. When the
// tool's APK set cannot be unpacked or its APK copied, failure, when given, gets the file
// that could not be read or written, why and what to do.
bool BuildUniversalApk(PBuilder& app, const SString& bundle, const SString& apk,
                       const SString& keystore, const SString& alias, const SString& keyPassword,
                       const SString& storePassword, SString* failure = nullptr);
