#pragma once
#include <cstdint>
#include <vector>

#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "gui/Forward.h"
#include "shell/PSheet.h"

class PApp;

// The settings sheet: the editor's own preferences, written as they are edited,
// the desktop's file association and shortcut, the Unity runtime builds and the
// program's version and change log.
class PSheetIde : public PSheet {
public:
    static constexpr uint32_t kPropertiesId = 389;
    static constexpr uint32_t kResetId = 501;
    static constexpr uint32_t kAssociationId = 219;
    static constexpr uint32_t kShortcutId = 301;
    static constexpr uint32_t kBuildAllId = 538;
    static constexpr uint32_t kBuildWindowsId = 500;
    static constexpr uint32_t kBuildIosId = 537;
    static constexpr uint32_t kBuildAndroidId = 540;
    static constexpr uint32_t kBuildWebId = 542;
    static constexpr uint32_t kUseWindowsId = 499;
    static constexpr uint32_t kUseIosId = 536;
    static constexpr uint32_t kUseAndroidId = 539;
    static constexpr uint32_t kUseWebId = 541;
    static constexpr uint32_t kUnityHelpId = 445;
    static constexpr uint32_t kAboutImageId = 545;
    static constexpr uint32_t kAboutTextId = 546;
    static constexpr uint32_t kAboutLogId = 417;
    // The program's text resource of the Unity guide.
    static constexpr int kUnityGuideResource = 158;
    static constexpr const char* kShortcutName = "VarnokStudio";

    explicit PSheetIde(PApp& app);

    void Init() override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;
    SString GetTitle() override { return "SETTINGS"; }
    void OnShow(WPARAM, LPARAM, XPARAM*) override;

    void FillProperties();
    // A value edited in the grid, by its key; always true.
    bool OnPropertyChanged(const SGuiListSub& value);
    // The check boxes from "unity_project", and back.
    void LoadPlatforms();
    void SavePlatforms();
    // The guide and the change log wrapped to the width of their text controls.
    void WrapTexts();
    void FillAbout();
    // Copies the player Unity built for "windows", "ios", "android" or "web".
    void ImportRuntime(const char* platform);
    // Builds each platform in turn and imports each player built; answers the
    // platforms whose build failed.
    SStringArray BuildPlatforms(const std::vector<const char*>& platforms);
    // Puts the launcher of the program on the desktop, replacing an old one.
    bool CreateShortcut();

    SGuiList* properties = nullptr;
    SGuiButton* useWindows = nullptr;
    SGuiButton* useIos = nullptr;
    SGuiButton* useAndroid = nullptr;
    SGuiButton* useWeb = nullptr;
    SGuiText* unityHelp = nullptr;
    SGuiBase* aboutImage = nullptr;
    SGuiText* aboutText = nullptr;
    SGuiText* aboutLog = nullptr;
    SString unityHelpText;
    SString aboutLogText;

private:
    // The platforms of the pressed build button, none for another control.
    std::vector<const char*> GetPlatformsOf(uint32_t controlId) const;
    void OnBuild(const std::vector<const char*>& platforms);
    void OnResetLayout();

    PApp& m_app;
};

// The compiler's date text ("Mar  9 2025") with its double blanks made single.
SString FormatBuildDate(const char* compilerDate);
