/*
 * Checks where the builder finds the Unity editor, bundletool and the JDK tools. The tests lay out
 * fake installations in the fixture's tree, set the preferences and compare the path that the
 * finders return. An empty string stands for not found. Files are made with forward slashes, while
 * found paths are expected with backslashes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "builder/packagers/AndroidFixture.h"

namespace {
// Editors below version folders, as the hub installs them.
constexpr const char* kOld = "hub/2021.3.5f1/Editor/Unity";
// Has to sort above the version of kOld; the cases with both editors depend on that.
constexpr const char* kNew = "hub/6000.0.23f1/Editor/Unity";
} // namespace

// Adds to the Android fixture a way to place an editor and a short form of the builder's answer.
class ToolLocations : public AndroidFixture {
protected:
    // The path needs a slash: what stands before the last one is created as the folder. Without a
    // slash, a folder would take the editor's own name.
    void MakeEditor(const std::string& relative) const {
        MakeFolder(relative.substr(0, relative.rfind('/')));
        MakeExecutable(relative);
    }
    std::string Unity() const { return builder.GetUnityExePath().GetText(); }
};

TEST_F(ToolLocations, EditorFromPreferenceOrStandardPlaces) {
    struct CASE {
        const char* name;
        // Runs after the tree has been set up afresh, so it starts without editors or preferences
        // from another case.
        std::function<void()> arrange;
        std::string expected; // relative to the tree; "" for none
    };
    const CASE cases[] = {
        {"a preference naming the editor",
         [this] {
             MakeEditor(kOld);
             MakeEditor(kNew);
             SetSetting("unity_exe", Path("hub\\2021.3.5f1\\Editor\\Unity").c_str(), false);
         },
         kOld},
        {"a preference naming an editor ending in .exe",
         [this] {
             MakeEditor("D/Unity.exe");
             SetSetting("unity_exe", Path("D\\Unity.exe").c_str(), false);
         },
         "D/Unity.exe"},
        {"a preference naming a missing editor tries nothing else",
         [this] {
             MakeEditor(kNew);
             SetSetting("unity_exe", Path("hub\\1.0.0f1\\Editor\\Unity").c_str(), false);
         },
         ""},
        {"the newest version folder of the preference wins",
         [this] {
             MakeEditor(kOld);
             MakeEditor(kNew);
             SetSetting("unity_exe", Path("hub\\").c_str(), false);
         },
         kNew},
        {"a newest version without its editor gives none",
         [this] {
             // The newest version is chosen before its editor is looked for. Neither the older
             // version nor the single editor steps in when that one has none.
             MakeEditor(kOld);
             MakeFolder("hub/6000.0.23f1/Editor");
             MakeEditor("opt/unity/Editor/Unity");
             SetSetting("unity_exe", Path("hub\\").c_str(), false);
         },
         ""},
        {"no preference and no hub: the single editor",
         [this] { MakeEditor("opt/unity/Editor/Unity"); }, "opt/unity/Editor/Unity"},
        {"a hub of beta versions only: the single editor",
         [this] {
             // The version with b5 does not count as a release, so the hub is treated as if it had
             // no editor.
             MakeEditor("home/Unity/Hub/Editor/2023.1.0b5/Editor/Unity");
             MakeEditor("opt/unity/Editor/Unity");
         },
         "opt/unity/Editor/Unity"},
        {"the hub below the home folder",
         [this] {
             // Versions compare by number: 2022.10 is above 2022.3, although 3 sorts after 1 as
             // text.
             MakeEditor("home/Unity/Hub/Editor/2022.3.1f1/Editor/Unity");
             MakeEditor("home/Unity/Hub/Editor/2022.10.1f1/Editor/Unity");
             MakeEditor("opt/unity/Editor/Unity");
         },
         "home/Unity/Hub/Editor/2022.10.1f1/Editor/Unity"},
        {"nothing installed", [] {}, ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the case a fresh tree. The framework's own SetUp and TearDown enclose the test, so
        // this order keeps the calls paired.
        TearDown();
        SetUp();
        c.arrange();
        // An empty expectation must stay empty; Path would turn it into the tree's own location.
        std::string expected = c.expected.empty() ? "" : Path(c.expected);
        std::replace(expected.begin(), expected.end(), '/', '\\');
        EXPECT_EQ(Unity(), expected);
    }
}

TEST_F(ToolLocations, BundletoolIsTheGreatestJarByText) {
    struct CASE {
        std::vector<std::string> jars; // below the Tools folder
        std::string expected;
    };
    const std::string tools = "ed/Data/PlaybackEngines/AndroidPlayer/Tools/";
    // Text order, unlike the editor's versions: 1.6.0 beats 1.11.0 because 6 sorts after 1, and
    // the folder counts, so b/ with 0.8 beats a/ with 0.9. Case does not matter, but both the
    // tool's name and the .jar ending are required.
    const CASE cases[] = {
        {{"bundletool-all-1.6.0.jar", "bundletool-all-1.11.0.jar"}, "bundletool-all-1.6.0.jar"},
        {{"BundleTool.jar"}, "BundleTool.jar"},
        {{"a/bundletool-0.9.jar", "b/bundletool-0.8.jar", "zz-other.jar"}, "b/bundletool-0.8.jar"},
        {{"gradle.jar", "bundletool.txt"}, ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.expected);
        TearDown();
        SetUp();
        MakeEditor("ed/Unity");
        SetSetting("unity_exe", Path("ed\\Unity").c_str(), false);
        for (const std::string& jar : c.jars) {
            // A jar may lie in a subfolder of its own, so the folder is taken from the joined
            // path.
            MakeFolder((tools + jar).substr(0, (tools + jar).rfind('/')));
            MakeFile(tools + jar, "jar");
        }
        std::string expected = c.expected.empty() ? "" : Path(tools + c.expected);
        std::replace(expected.begin(), expected.end(), '/', '\\');
        EXPECT_EQ(builder.FindBundletoolJar().GetText(), expected);
    }
}

TEST_F(ToolLocations, ChosenBundletoolComesFirstAndNothingIsRelative) {
    EXPECT_EQ(builder.FindBundletoolJar().GetText(), std::string());
    MakeFile("mine.jar", "jar");
    SetSetting("bundletool_jar", Path("mine.jar").c_str(), false);
    EXPECT_EQ(builder.FindBundletoolJar().GetText(), Path("mine.jar"));
    // A preference for a file that is gone gives nothing, even with mine.jar still in place.
    SetSetting("bundletool_jar", Path("gone.jar").c_str(), false);
    EXPECT_EQ(builder.FindBundletoolJar().GetText(), std::string());
}

TEST_F(ToolLocations, JdkToolsOfTheEditorElsePath) {
    const std::string jdk = "ed/Data/PlaybackEngines/AndroidPlayer/OpenJDK/bin/";
    MakeFolder(jdk);
    MakeEditor("ed/Unity");
    SetSetting("unity_exe", Path("ed\\Unity").c_str(), false);
    // Without tools anywhere both finders answer nothing, never a relative path.
    ScopedEnvironment emptyPath("PATH", Os("bin").c_str());
    EXPECT_EQ(builder.GetJarsignerPath().GetText(), std::string());
    EXPECT_EQ(builder.GetJavaPath().GetText(), std::string());
    // These land in bin, the one folder on PATH, and are found although the editor's JDK folder
    // exists but is empty.
    MakeTool("jarsigner", "exit 0\n");
    MakeTool("java", "exit 0\n");
    EXPECT_EQ(builder.GetJarsignerPath().GetText(), Path("bin\\jarsigner"));
    EXPECT_EQ(builder.GetJavaPath().GetText(), Path("bin\\java"));
    // Now both places have the tools, and the editor's own win over those on PATH.
    MakeExecutable(jdk + "jarsigner");
    MakeExecutable(jdk + "java");
    const std::string own = Path("ed\\Data\\PlaybackEngines\\AndroidPlayer\\OpenJDK\\bin\\");
    EXPECT_EQ(builder.GetJarsignerPath().GetText(), own + "jarsigner");
    EXPECT_EQ(builder.GetJavaPath().GetText(), own + "java");
}
