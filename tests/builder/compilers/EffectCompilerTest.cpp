/*
 * Checks the bytes that BuildEffect writes for an effect asset. A test opens a project whose
 * effect E_FX has the given items, compiles it and compares the stream with one built by hand: the
 * number of enabled filters, a record for each of them, and a closing table that counts the
 * filters per target. Curve filters also carry sampled tables, and an invalid curve ends the
 * stream early. Two tests compare the document's text before and after, since compiling must not
 * change it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/Bytes.h"
#include "builder/compilers/CompilerFixture.h"
#include "builder/compilers/EffectCompiler.h"

namespace {

class EffectCompilerTest : public CompilerFixture {
protected:
    void OpenEffect(const std::string& items) {
        ASSERT_TRUE(
            OpenAssets(R"("effects":[{"uid":"E_FX","sid":1,"effect":{"items":)" + items + "}}]"));
    }
    std::string Compile(bool* result = nullptr) {
        SMem stream;
        const bool built = BuildEffect(builder, Asset("E_FX"), stream);
        if (result) *result = built;
        return BytesOf(stream);
    }
    // The document's text, to show that compiling leaves it alone.
    std::string Document() { return project.GetProjectDocument().ToString(0).GetText(); }
};

// Two-point curves from (0, from) to (1, to) sampled at n points: the straight line.
void Line(Bytes& bytes, int n, bool rising, bool wide) {
    // With n = 256 the falling line runs from 255 down to 0, which just fits a byte. With n = 360
    // the values reach 359, so that table needs 16 bits per entry.
    for (int i = 0; i < n; i++) {
        const int value = rising ? i : n - 1 - i;
        if (wide)
            bytes.U16(uint32_t(value));
        else
            bytes.U8(uint32_t(value));
    }
}
} // namespace

TEST_F(EffectCompilerTest, EnabledFiltersWithParametersTargetsAndCounts) {
    OpenEffect(
        R"([{"enabled":true,"name":"BLUR","radius":1.50,"mode":"x","flag":false,)"
        R"("none":null,"output":{"menu":{"text":true}},"extra":[1]},)"
        R"({"enabled":false,"name":"SKIP","output":{"menu":{"text":true}}},)"
        R"({"enabled":"true","name":"TEXT"},7,)"
        R"({"name":"GLOW","enabled":true,"output":{"menu":{"text":true},"scene":{"hud":true}}}])");
    const std::string before = Document();
    Bytes expected;
    // Only BLUR and GLOW count: "enabled" must be the boolean true, so the string "true" does not
    // pass, and the bare 7 is no filter. BLUR has 7 parameters because its name is not repeated
    // among them.
    expected.U8(2).Text("BLUR").U8(7);
    // Values are written as text. 1.50 loses its trailing zero, null becomes a word, and an object
    // or array leaves an empty string.
    for (const char* text : {"enabled", "true", "radius", "1.5", "mode", "x", "flag", "false",
                             "none", "null", "output", "", "extra", ""})
        expected.Text(text);
    // The targets are a 32-bit mask, low byte first. 0x80 in the third byte is bit 23, the menu
    // text; GLOW adds 0x04 in the second byte, bit 10, for the scene's hud.
    expected.U8(0).U8(0).U8(0x80).U8(0);
    expected.Text("GLOW").U8(2).Text("enabled").Text("true").Text("output").Text("");
    expected.U8(0).U8(0x04).U8(0x80).U8(0);
    // One byte per target, indexed by the same bit numbers: both filters use 23 and one uses 10.
    for (int k = 0; k < kEffectTargets; k++)
        expected.U8(k == 23 ? 2 : k == 10 ? 1 : 0);
    bool result = false;
    EXPECT_EQ(Compile(&result), expected.Get());
    EXPECT_TRUE(result);
    EXPECT_EQ(Document(), before);
}

TEST_F(EffectCompilerTest, NoEnabledFilterWritesOneByte) {
    for (const char* items : {"[]", R"([{"name":"A"},{"enabled":false}])", R"({"a":1})"}) {
        SCOPED_TRACE(items);
        OpenEffect(items);
        // The lone byte is the filter count 0; the target table is left out. The explicit length
        // is needed because a plain "\0" literal would convert to an empty string.
        EXPECT_EQ(Compile(), std::string(1, '\0'));
        project.CloseProject();
    }
}

TEST_F(EffectCompilerTest, CurveTablesAndInvalidCurves) {
    const std::string rising = R"([{"x":0,"y":0},{"x":1.0,"y":1.0}])";
    const std::string falling = R"([{"x":0,"y":1.0},{"x":1.0,"y":0}])";
    const std::string single = R"([{"x":0,"y":0.5}])";
    struct CASE {
        std::string curve;
        int tables;        // of lum, sat, hue written
        const char* error; // or null
    };
    // Tables are written in the order lum, sat, hue, and the first curve that is missing or has a
    // single point stops the build. The tables before it stay in the stream.
    const CASE cases[] = {
        {R"({"lum":)" + rising + R"(,"sat":)" + falling + R"(,"hue":)" + rising + "}", 3, nullptr},
        {R"({"lum":)" + rising + R"(,"sat":)" + falling + R"(,"hue":)" + single + "}", 2,
         "ERROR: the hue curve is invalid"},
        {R"({"lum":)" + rising + R"(,"sat":)" + single + "}", 1, "ERROR: the sat curve is invalid"},
        {R"({"sat":)" + rising + "}", 0, "ERROR: the lum curve is invalid"},
        {R"("none")", 0, "ERROR: the lum curve is invalid"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.curve);
        OpenEffect(R"([{"name":"curve","enabled":true,"curve":)" + c.curve + "}]");
        const std::string before = Document();
        host.lines.clear();
        Bytes expected;
        // The "curve" member is not listed as a parameter, so "enabled" is the only one. The zero
        // mask means no targets.
        expected.U8(1).Text("curve").U8(1).Text("enabled").Text("true").U32(0);
        if (c.tables > 0) Line(expected, 256, /*rising=*/true, /*wide=*/false);
        if (c.tables > 1) Line(expected, 256, /*rising=*/false, /*wide=*/false);
        if (c.tables > 2) Line(expected, 360, /*rising=*/true, /*wide=*/true);
        if (!c.error)
            for (int k = 0; k < kEffectTargets; k++)
                expected.U8(0);
        bool result = !c.error;
        EXPECT_EQ(Compile(&result), expected.Get());
        EXPECT_EQ(result, c.error == nullptr);
        EXPECT_EQ(host.lines,
                  c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
        EXPECT_EQ(Document(), before);
        project.CloseProject();
    }
}
