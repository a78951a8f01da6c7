#pragma once
#include "core/formats/Forward.h"
#include "core/text/SString.h"

// The texts of the iOS and web packages: the template files the packagers rewrite,
// and the escapes that keep the game's own texts from changing their markup.

// &, <, >, " and ' as character references, for XML and HTML alike.
SString EscapeMarkup(const SString& text);
// The body of a double-quoted script string that cannot end the string, the line
// or the script element: \, ", <, CR, LF and the two Unicode line separators.
SString EscapeScriptString(const SString& text);
// An application id of letters, digits, '.' and '-' only, not empty.
bool IsValidPackageId(const SString& id);

// The Xcode project file with the application id in place of the template's, no
// data-folder argument and bitcode off.
SString EditXcodeProject(const SString& text, const SString& id);
// The property list with the title and version (both already escaped) in place of
// the template's and the photo-library entry before the first "</dict>" CR LF
// "</plist>".
SString EditInfoPlist(const SString& text, const SString& title, const SString& version);
// Adds the marketing icon to the "images" array of an icon set's Contents.json;
// false, changing nothing, without the array or when an image has that idiom.
bool AddMarketingIcon(SJsonObj& contents);

// What the web start page shows; author, title and version already escaped.
struct WEB_PAGE {
    SString author;
    SString title;
    SString version;
    SString url;
    int width = 0;
    int height = 0;
};
// The start page from the template's: the placeholders replaced in the template's
// own text only, the player instance kept in zelInstance, and everything from the
// first "</body>" on replaced by the LetsGo script and the page's end. A template
// without "</body>" keeps its whole text before the script.
SString MakeWebPage(const SString& page, const WEB_PAGE& values);
