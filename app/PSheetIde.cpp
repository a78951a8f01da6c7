#include "app/PSheetIde.h"

#include <array>

#include "app/PApp.h"
#include "builder/PBuilder.h"
#include "core/disk/PathTexts.h"
#include "core/disk/ProgramData.h"
#include "core/disk/SDisk.h"
#include "core/io/SMem.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/GUIWM.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListSub.h"
#include "gui/text/SGuiText.h"
#include "platform/FileSystem.h"
#include "platform/MessageLoop.h"
#include "project/Preferences.h"

namespace {

constexpr int kLabelColumnWidth = 160;
constexpr const char* kDefaultModel = "gpt-4o-mini";
// Where the Unity Hub installs its editors, below the home folder.
constexpr const char* kUnityHubEditors = "Unity\\Hub\\Editor\\";
constexpr const char* kChangelogName = "changelog.txt";
constexpr const char* kMaker = "Tolmar Varnok";
constexpr const char* kYesText = "0";
constexpr const char* kNoText = "1";
constexpr int kYearLength = 4;
// The about picture is the program's icon: the editor ships no icon 500.
constexpr int kProgramIcon = 107;

// A platform: its token in "unity_project", its name for the Unity build, its
// check box and its build button.
struct PLATFORM {
    const char* token;
    const char* name;
    uint32_t useId;
    uint32_t buildId;
};
constexpr std::array kPlatforms = {
    PLATFORM{"+win", "windows", PSheetIde::kUseWindowsId, PSheetIde::kBuildWindowsId},
    PLATFORM{"+ios", "ios", PSheetIde::kUseIosId, PSheetIde::kBuildIosId},
    PLATFORM{"+android", "android", PSheetIde::kUseAndroidId, PSheetIde::kBuildAndroidId},
    PLATFORM{"+web", "web", PSheetIde::kUseWebId, PSheetIde::kBuildWebId},
};

SString ReadWhole(SMem& stream) {
    stream.Rewind();
    return stream.ReadString(int(stream.GetSize()));
}

SString GetSettingOr(const char* name, const char* fallback) {
    const SString value = GetSetting(name, /*compressed=*/false);
    return value.IsEmpty() ? SString(fallback) : value;
}

// A path setting as the desktop writes it.
SString GetShownPathSetting(const char* name, const SString& fallback) {
    return ShownPath(GetSettingOr(name, fallback.GetText()));
}

} // namespace

SString FormatBuildDate(const char* compilerDate) {
    SString date(compilerDate);
    while (date.Find("  ") >= 0)
        date.Replace("  ", " ", /*wholeWord=*/false);
    return date;
}

PSheetIde::PSheetIde(PApp& app) : m_app(app) {}

void PSheetIde::Init() {
    properties = dynamic_cast<SGuiList*>(FindControl(kPropertiesId));
    useWindows = dynamic_cast<SGuiButton*>(FindControl(kUseWindowsId));
    useIos = dynamic_cast<SGuiButton*>(FindControl(kUseIosId));
    useAndroid = dynamic_cast<SGuiButton*>(FindControl(kUseAndroidId));
    useWeb = dynamic_cast<SGuiButton*>(FindControl(kUseWebId));
    unityHelp = dynamic_cast<SGuiText*>(FindControl(kUnityHelpId));
    aboutImage = FindControl(kAboutImageId);
    aboutText = dynamic_cast<SGuiText*>(FindControl(kAboutTextId));
    aboutLog = dynamic_cast<SGuiText*>(FindControl(kAboutLogId));
    if (properties) {
        if (SGuiListCol* labels = properties->GetCol(SGuiList::kRoot))
            labels->width = kLabelColumnWidth;
        properties->AddCol("Value", SGuiListCol::kFlexible, 0, SGuiList::kLast);
    }
    FillProperties();
    LoadPlatforms();
    FillAbout();
}

void PSheetIde::OnShow(WPARAM, LPARAM, XPARAM*) {
    ShowOkCancel();
    ShowCancel(false);
}

void PSheetIde::FillProperties() {
    if (!properties) return;
    const SString unityDefault = ShownPath(SString(platform::GetHomeFolder()) + kUnityHubEditors);
    properties->AddPropertyTitle("IDE");
    properties->AddPropertyBool("mt", "Multi-Threading",
                                !IsSwitchOn(GetSetting("no_mt", /*compressed=*/false)),
                                /*defaultValue=*/true, SGuiList::kRoot, /*expand=*/false);
    properties->AddPropertyBool("gpu", "GPU acceleration",
                                !IsSwitchOn(GetSetting("no_gpu", /*compressed=*/false)),
                                /*defaultValue=*/true, SGuiList::kRoot, /*expand=*/false);
    properties->AddPropertyTitle("Open AI");
    properties->AddPropertyPassword("openai_key", "OpenAI key",
                                    GetScrambledSetting("openai_key").GetText(), SGuiList::kRoot);
    properties->AddProperty(SGuiListSub::kKindText, "openai_model", "OpenAI chat model",
                            GetSettingOr("openai_model", kDefaultModel).GetText(), kDefaultModel,
                            nullptr, 0, SGuiList::kRoot, /*expand=*/false);
    properties->AddPropertyTitle("Unity");
    properties->AddProperty(SGuiListSub::kKindText, "unity_exe", "Folder or executable",
                            GetShownPathSetting("unity_exe", unityDefault).GetText(),
                            unityDefault.GetText(), nullptr, 0, SGuiList::kRoot,
                            /*expand=*/false);
    // Where the build takes the runtime players from.
    const SString runtimeDefault = ShownPath(PBuilder::GetDefaultRuntimeFolder());
    properties->AddProperty(SGuiListSub::kKindText, "runtime_folder", "Runtime folder",
                            GetShownPathSetting("runtime_folder", runtimeDefault).GetText(),
                            runtimeDefault.GetText(), nullptr, 0, SGuiList::kRoot,
                            /*expand=*/false);
}

bool PSheetIde::OnPropertyChanged(const SGuiListSub& value) {
    const SString& key = value.key;
    const bool yes = IsSwitchOn(value.text);
    if (key.Equals("mt") || key.Equals("gpu")) {
        SetSetting(key.Equals("mt") ? "no_mt" : "no_gpu", yes ? kYesText : kNoText,
                   /*compressed=*/false);
        m_app.switches.Reset();
    } else if (key.Equals("openai_key")) {
        SetScrambledSetting("openai_key", value.text.GetText());
        m_app.ai.ApplyKey();
    } else if (key.Equals("openai_model")) {
        SetSetting("openai_model", value.text.GetText(), /*compressed=*/false);
        m_app.ai.ApplyModel();
    } else if (key.Equals("unity_exe") || key.Equals("runtime_folder")) {
        SetSetting(key.GetText(), value.text.GetText(), /*compressed=*/false);
    }
    return true;
}

void PSheetIde::LoadPlatforms() {
    const SString chosen = GetSetting("unity_project", /*compressed=*/false);
    for (const PLATFORM& each : kPlatforms)
        if (auto* box = dynamic_cast<SGuiButton*>(FindControl(each.useId)))
            box->SetChecked(chosen.Find(each.token) >= 0, /*notify=*/false);
    SMem guide("BINARY", kUnityGuideResource);
    unityHelpText = ReadWhole(guide);
    WrapTexts();
}

void PSheetIde::SavePlatforms() {
    SString chosen;
    for (const PLATFORM& each : kPlatforms)
        if (auto* box = dynamic_cast<SGuiButton*>(FindControl(each.useId)); box && box->checked)
            chosen += each.token;
    SetSetting("unity_project", chosen.GetText(), /*compressed=*/false);
}

void PSheetIde::WrapTexts() {
    if (unityHelp) unityHelp->SetText(unityHelp->WrapToWidth(unityHelpText).GetText());
    if (aboutLog)
        aboutLog->SetText(aboutLog->WrapToWidth(aboutLogText, /*joinBulletLines=*/true).GetText());
}

void PSheetIde::FillAbout() {
    if (aboutImage) aboutImage->SetImageResource(kProgramIcon);
    const SString date = FormatBuildDate(__DATE__);
    SString version;
    version.Format("%s\n%s\nCopyright %s %s. All rights reserved.", PApp::kVersion, date.GetText(),
                   date.Right(kYearLength).GetText(), kMaker);
    if (aboutText) aboutText->SetText(version.GetText());
    SMem log;
    const SString path = GetProgramDataFolder(GetExeFolder()) + kChangelogName;
    aboutLogText = log.LoadFile(path.GetText()) ? ReadWhole(log) : SString();
    WrapTexts();
}

void PSheetIde::ImportRuntime(const char* platform) {
    const SString name(platform);
    if (name.Equals("windows")) m_app.ImportUnityWindowsRuntime();
    if (name.Equals("ios")) m_app.ImportUnityIosRuntime();
    if (name.Equals("android")) m_app.ImportUnityAndroidRuntime();
    if (name.Equals("web")) m_app.ImportUnityWebRuntime();
}

SStringArray PSheetIde::BuildPlatforms(const std::vector<const char*>& platforms) {
    SStringArray failed;
    for (const char* platform : platforms) {
        if (m_app.RunUnityBuild(PBuilder::GetUnityProjectFolder().GetText(),
                                PBuilder::GetUnityBuildsFolder().GetText(), platform))
            ImportRuntime(platform);
        else
            failed.Add(platform);
    }
    return failed;
}

bool PSheetIde::CreateShortcut() {
    const SString path = disk.GetDesktopFolder() + kShortcutName;
    return CreateDesktopShortcut(path.GetText(), platform::GetExecutablePath().c_str());
}

int64_t PSheetIde::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM, XPARAM*) {
    if (!sender) return 0;
    if (code == kNotifyLaidOut && (sender == unityHelp || sender == aboutLog)) WrapTexts();
    if (code == SGuiButton::kNotifyChecked) SavePlatforms();
    if (code == SGuiList::kNotifyValueChanged && sender == properties && wParam)
        OnPropertyChanged(*reinterpret_cast<const SGuiListSub*>(wParam));
    if (code != SGuiButton::kNotifyClicked) return 0;
    switch (sender->id) {
    case kResetId:
        OnResetLayout();
        return -1;
    case kAssociationId:
        SDisk::ShellRun(platform::GetExecutablePath().c_str(), "-extension", /*wait=*/false,
                        /*startInFolder=*/false, SDisk::kShowNormal, "runas");
        break;
    case kShortcutId:
        CreateShortcut();
        break;
    default:
        OnBuild(GetPlatformsOf(sender->id));
        break;
    }
    return 0;
}

std::vector<const char*> PSheetIde::GetPlatformsOf(uint32_t controlId) const {
    std::vector<const char*> platforms;
    for (const PLATFORM& each : kPlatforms) {
        auto* box = dynamic_cast<SGuiButton*>(FindControl(each.useId));
        if (controlId == each.buildId || (controlId == kBuildAllId && box && box->checked))
            platforms.push_back(each.name);
    }
    return platforms;
}

// The editor closes once every build succeeded; a failed one is told, and the
// editor stays open, so that it does not look done.
void PSheetIde::OnBuild(const std::vector<const char*>& platforms) {
    if (platforms.empty()) return;
    const SStringArray failed = BuildPlatforms(platforms);
    if (failed.GetCount() > 0) {
        const SString text =
            SString("The Unity build failed for: ") + failed.Join(", ").GetText() + ".";
        m_app.ShowMessage(text.GetText());
    } else if (m_app.handle) {
        platform::PostMessage(m_app.handle, WM_CLOSE, 0, 0);
    }
}

void PSheetIde::OnResetLayout() {
    if (!m_app.AskYesNo("Are your sure?")) return;
    m_app.resetPreferences = true;
    if (m_app.handle && m_app.closable) platform::SendMessage(m_app.handle, WM_CLOSE, 0, 0);
}
