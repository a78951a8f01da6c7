/*
 * Turns text typed into an input box into batch edits of the project's assets and reports the
 * outcome in a console. Enter reaches OnNotify, which empties the input and hands the text to
 * RunCommands; that splits it into lines and words and calls one handler per line. A command's
 * position in the name list picks its handler, so that list and the handler table must keep the
 * same order. Handlers answer false to end the run, but nothing done before a failure is rolled
 * back.
 */
#include "app/PSheetTerminal.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "app/PApp.h"
#include "core/base/Characters.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SFile.h"
#include "core/io/SMem.h"
#include "core/text/SStringParser.h"
#include "editors/help/PPageHelp.h"
#include "graphics/SImage.h"
#include "gui/core/GUIWM.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "gui/text/SGuiText.h"
#include "project/AssetNames.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"
#include "script/ScriptHelp.h"

namespace {

constexpr int kKeyEnter = 13;
constexpr size_t kCommandCount = 7;
constexpr int kDuplicateFirst = 2;
constexpr int kDuplicateMost = 1000;
constexpr int kTitleGroup = 3;
constexpr int kRenamePair = 2;
constexpr const char* kDefaultAnim = "STOP";
constexpr const char* kDefaultDir = "RIGHT";

// Leading blanks and a sign, then digits up to the first other character; no digit gives 0.
int ReadNumber(const SString& text) {
    // strtol stops at the limits of long on overflow, and the clamp keeps a long wider than int
    // from wrapping in the cast: "12ab" gives 12, and "99999999999" gives 2147483647.
    const long value = std::strtol(text.GetText(), nullptr, 10);
    return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

SString Joined(const SString& first, const char* second) {
    SString text = first;
    text += second;
    return text;
}

} // namespace

PSheetTerminal::PSheetTerminal(PApp& app) : m_app(app) {
    for (const char* name : TerminalCommandNames())
        commands.Add(name);
}

void PSheetTerminal::Init() {
    SGuiBase* found = nullptr;
    // A control of another class leaves the member null just as a missing one does, so the other
    // methods test console and input before using them.
    if (window && window->controlsById.Find(ID(kConsoleId), found))
        console = dynamic_cast<SGuiText*>(found);
    found = nullptr;
    if (window && window->controlsById.Find(ID(kInputId), found))
        input = dynamic_cast<SGuiText*>(found);
    if (console) console->backgroundColor = kConsoleBackground;
    for (int i = 0; i < commands.GetCount(); i++)
        for (SGuiText* text : {console, input})
            if (text) text->AddWord(commands.GetString(i).GetText(), kCommandColor);
}

void PSheetTerminal::OnShow(WPARAM, LPARAM, XPARAM*) {
    ShowOkCancel();
    ShowCancel(false);
    ShowBanner();
}

SString PSheetTerminal::GetTerminalLines() const {
    const PPageHelp* help = m_app.GetPageHelp();
    return help ? help->terminalLines.Join("\n") : SString();
}

void PSheetTerminal::ShowBanner() {
    if (!console) return;
    // A console without text may count no line or one empty line, and both pass as empty. Showing
    // the sheet again therefore keeps earlier output and adds no second banner.
    const bool empty = console->GetLineCount() == 0 ||
                       (console->GetLineCount() == 1 && console->GetLine(0).IsEmpty());
    if (!empty) return;
    SString banner = "Terminal started\n\n";
    banner += GetTerminalLines();
    console->InsertText(banner.GetText());
}

void PSheetTerminal::Print(const SString& text) {
    if (!console) return;
    const int last = std::max(console->GetLineCount() - 1, 0);
    const int end = console->GetLine(last).GetLength();
    // The empty selection behind the last character moves the insertion point there, so output is
    // appended even after the user clicked or selected text elsewhere in the console.
    console->Select(last, end, last, end, 0);
    SString line = "\n";
    line += text;
    console->InsertText(line.GetText());
}

int64_t PSheetTerminal::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM, XPARAM*) {
    if (!input || sender != input) return 0;
    // Enter belongs to the input, which runs or breaks the line: the window must
    // not take it for the sheet's Close button.
    if (code == kNotifyKeyDown) return int(wParam) == VK_RETURN ? 1 : 0;
    if (code != SGuiText::kNotifyCharComing) return 0;
    // Enter with a modifier key held is left to the input for a line break, so several commands
    // can be typed before a plain Enter runs them together.
    if (int(wParam) != kKeyEnter || GetKeyModifiers() != 0) return 0;
    SString text;
    input->GetText(text);
    input->SetText("");
    if (text.Equals("?")) {
        Print(Joined("\n", GetTerminalLines().GetText()));
    } else {
        RunCommands(text);
    }
    if (window) window->Invalidate();
    return -1;
}

void PSheetTerminal::RunCommands(const SString& text) {
    using Handler = bool (PSheetTerminal::*)(const SStringArray&);
    // kCommandCount must match this list exactly: a larger count would leave null entries at the
    // end, which the range check on index lets through.
    static constexpr std::array<Handler, kCommandCount> kHandlers = {
        &PSheetTerminal::CopyFrame,      &PSheetTerminal::SetTitle,
        &PSheetTerminal::UpdateObjects,  &PSheetTerminal::DeleteAssets,
        &PSheetTerminal::DuplicateAsset, &PSheetTerminal::NewAssets,
        &PSheetTerminal::RenameAssets};
    // Handlers change, rename and delete assets directly in the project, so pending edits are
    // saved and open assets closed before the first one runs.
    if (m_app.IsModified()) m_app.SaveProject();
    m_app.CloseAllAssets();
    SStringArray lines;
    text.SplitLines(&lines, /*skipEmpty=*/true);
    for (int i = 0; i < lines.GetCount(); i++) {
        const SString line = lines.GetString(i);
        SStringParser parser(line);
        SStringArray words;
        // Quotes keep a path or title with blanks as one word and are then removed: SetTitle's
        // "Old door" arrives as a single parameter.
        const int found = parser.Split(" ", SStringParser::Quotes | SStringParser::Unquote, &words);
        if (found == 0) continue;
        // An open quote gives no words, but the line is still echoed.
        if (found < 0) words.Free();
        Print(Joined("\n", line.GetText()));
        // A command without parameters, or a line with an open quote, costs only that line. An
        // unknown command or a failed handler ends the whole run instead.
        if (words.GetCount() < 2) {
            Print("ERROR: missing parameters");
            continue;
        }
        const SString command = words.GetString(0);
        int index = -1;
        // The comparison is case-sensitive, and the loop ends at the first match.
        for (int c = 0; c < commands.GetCount() && index < 0; c++)
            if (std::strcmp(commands.GetString(c).GetText(), command.GetText()) == 0) index = c;
        if (index < 0 || index >= int(kHandlers.size())) {
            Print("ERROR: invalid command line syntax");
            Print("Aborted.");
            break;
        }
        SStringArray params;
        for (int p = 1; p < words.GetCount(); p++)
            params.Add(words.GetString(p).GetText());
        if (!(this->*kHandlers.at(size_t(index)))(params)) {
            Print("Aborted.");
            break;
        }
    }
    // Reached after an abort too, so the changes of the commands that succeeded are saved.
    m_app.SaveProject();
    if (window && input) window->SetFocusControl(input, /*notify=*/true);
    if (window) window->Invalidate();
}

SJsonObj* PSheetTerminal::FindObject(const SString& name) const {
    // The kind is read from the name before the lookup, so the name of another kind of asset gives
    // null even when that asset exists.
    if (GetAssetKindOfName(name.GetText()) != kAssetObject) return nullptr;
    return m_app.GetProject().FindAsset(name.GetText());
}

// Takes the source file, the object, the animation, the direction and the frame number. The last
// three may be left out.
bool PSheetTerminal::CopyFrame(const SStringArray& params) {
    const SString source = params.GetString(0);
    const SString name = params.GetString(1);
    SString anim = params.GetString(2);
    SString dir = params.GetString(3);
    if (anim.IsEmpty()) anim = kDefaultAnim;
    if (dir.IsEmpty()) dir = kDefaultDir;
    SMem bytes;
    SImage image;
    // The tests run from left to right, so the source is read only once the object and both names,
    // which become parts of the target path, are accepted.
    bool done =
        FindObject(name) && IsIdentifier(anim.GetText(), 0) && IsIdentifier(dir.GetText(), 0) &&
        bytes.LoadFile(source.GetText()) &&
        image.LoadFromMemory(static_cast<const uint8_t*>(bytes.GetBuffer()), int(bytes.GetSize()));
    if (done) {
        SString path = m_app.GetProject().GetAssetAnimFolder(name.GetText());
        SString frame;
        // WALK, LEFT and 7 give "WALK\LEFT_007.png"; with all three left out the name is
        // "STOP\RIGHT_000.png". The image is encoded anew as PNG, not copied byte for byte.
        frame.Format("%s\\%s_%03d.png", anim.GetText(), dir.GetText(),
                     ReadNumber(params.GetString(4)));
        path += frame;
        // A missing folder or a full disk must not read as copied.
        SFile file;
        done = file.Create(path.GetText(), /*createFolder=*/false) &&
               image.SavePng(&file, nullptr, /*grey=*/false);
        file.Close();
    }
    Print(done ? Joined(source, " copied.") : SString("ERROR"));
    return done;
}

bool PSheetTerminal::SetTitle(const SStringArray& params) {
    PProjectModel& project = m_app.GetProject();
    // Parameters come in groups of object, title and language, so six of them set two titles, at i
    // = 0 and i = 3. Only the last group can drop its language, unless an empty one is quoted; the
    // native language then applies.
    for (int i = 0; i < params.GetCount(); i += kTitleGroup) {
        const SString name = params.GetString(i);
        const SString languageName = params.GetString(i + 2);
        const LANGUAGE* language = languageName.IsEmpty()
                                       ? project.GetNativeLanguage()
                                       : project.FindLanguage(languageName.GetText());
        SJsonObj* asset = FindObject(name);
        SJsonObj* object = asset ? asset->GetObj("object") : nullptr;
        SJsonObj* title = object ? object->GetObj("title") : nullptr;
        if (!language || !title) {
            Print(Joined("ERROR: ", name.GetText()));
            return false;
        }
        title->SetString(language->id.GetText(), params.GetString(i + 1));
        project.SetModified(true);
        Print(Joined(name, " modified."));
    }
    return true;
}

bool PSheetTerminal::UpdateObjects(const SStringArray& params) {
    for (int i = 0; i < params.GetCount(); i++) {
        const SString name = params.GetString(i);
        SJsonObj* asset = FindObject(name);
        // The first failure ends the loop and leaves the objects named before it updated. The
        // delete, create and rename handlers stop in the same way.
        if (!asset || !m_app.UpdateObject(asset, /*force=*/true, /*quiet=*/true)) {
            Print(Joined("ERROR: ", name.GetText()));
            return false;
        }
        Print(Joined(name, " updated."));
    }
    return true;
}

bool PSheetTerminal::DeleteAssets(const SStringArray& params) {
    for (int i = 0; i < params.GetCount(); i++) {
        const SString name = params.GetString(i);
        // An unknown name is no asset deleted.
        PProjectModel& project = m_app.GetProject();
        if (!project.FindAsset(name.GetText()) || !project.DeleteAsset(name.GetText())) {
            Print(Joined("ERROR: ", name.GetText()));
            return false;
        }
        Print(Joined(name, " deleted."));
    }
    return true;
}

bool PSheetTerminal::DuplicateAsset(const SStringArray& params) {
    const SString name = params.GetString(0);
    // A name alone asks for number 2, a name and 5 for just 5, and a name with 3 and 6 for the
    // range from 3 to 6.
    const int first = params.GetCount() > 1 ? ReadNumber(params.GetString(1)) : kDuplicateFirst;
    const int last = params.GetCount() > 2 ? ReadNumber(params.GetString(2)) : first;
    // Checking the sign and order first keeps last - first from overflowing. The limit is on the
    // difference: 0 to 1000 passes, 0 to 1001 does not.
    const bool done = first >= 0 && last >= first && last - first <= kDuplicateMost &&
                      m_app.GetProject().FindAsset(name.GetText()) &&
                      m_app.GetProject().DuplicateAssetAs(name.GetText(), first, last);
    Print(done ? Joined(name, " duplicated.")
               : Joined("ERROR: cannont duplicate ", name.GetText()));
    return done;
}

bool PSheetTerminal::NewAssets(const SStringArray& params) {
    for (int i = 0; i < params.GetCount(); i++) {
        const SString typed = params.GetString(i);
        // New names are put in upper case, as are both names of a rename, while the other handlers
        // look names up as typed. The error line shows the typed form.
        const SString name = typed.Upper();
        if (!m_app.GetProject().CreateAsset(name.GetText(), /*quiet=*/true, nullptr, nullptr)) {
            Print(Joined("ERROR: ", typed.GetText()));
            return false;
        }
        Print(Joined(name, " added."));
    }
    return true;
}

bool PSheetTerminal::RenameAssets(const SStringArray& params) {
    for (int i = 0; i < params.GetCount(); i += kRenamePair) {
        const SString oldName = params.GetString(i);
        // With an odd count the last name has no partner and fails before any rename is tried: for
        // A B C, A has already become B when C is reported.
        const bool paired = i + 1 < params.GetCount();
        if (!paired || !m_app.GetProject().RenameAsset(oldName.Upper().GetText(),
                                                       params.GetString(i + 1).Upper().GetText(),
                                                       /*quiet=*/true)) {
            Print(Joined("ERROR: ", oldName.GetText()));
            return false;
        }
        Print(Joined(oldName, " renamed."));
    }
    return true;
}
