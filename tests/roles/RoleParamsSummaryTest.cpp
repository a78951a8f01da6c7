/*
 * Checks the summary text that role nodes give for their parameters. A table row holds a type
 * number, the node's JSON members and the expected text; Expect turns each row into a board with
 * one node, loads it and compares the node's full summary. Three tables go through types numbered
 * 0x5xx, 0x3xx and 0x4xx. The remaining tests look at the short form, at a parameter set after the
 * node is made, and at sentence texts, which the view supplies from a map that must be filled
 * before the summary is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "RoleFixture.h"

namespace {

struct SUMMARY {
    // The tables write types in hex, but the JSON and the trace of a failure carry them in
    // decimal: 0x501 appears as 1281.
    int type;
    // The node's members after its type and id.
    const char* members;
    std::string summary;
};

class RoleNodeSummary : public RoleFixture {
protected:
    // Walks the range from begin up to, but not including, end. A row that fails to load stops the
    // whole table, because ASSERT_TRUE returns from this function, while a wrong text is reported
    // and the next row still runs.
    void Expect(const SUMMARY* begin, const SUMMARY* end) {
        for (const SUMMARY* c = begin; c != end; c++) {
            SCOPED_TRACE(std::to_string(c->type) + " " + c->members);
            // A 0x502 row becomes {"type":1282,"id":1,"obj":"O_B"}. The comma is added only when
            // there are members, since it would otherwise stand right before the closing brace.
            std::string node = R"({"type":)" + std::to_string(c->type) + R"(,"id":1)";
            ASSERT_TRUE(LoadBoxes(node + (*c->members ? "," : "") + c->members + "}"));
            SString text;
            Node(0)->GetSummaryText(text, /*full=*/true);
            EXPECT_EQ(text.GetText(), c->summary);
        }
    }
};

} // namespace

// Many rows come in pairs, one with plain values and one with references that begin with $ or @.
// Apart from 0x50a, a plain scene or object stands alone on its line, while a reference gets a
// label: "S_A" but "Scene: $s". A cell or a door carries its label either way, and a puzzle
// reference stays bare. The order of lines belongs to the type, not to the JSON: 0x506 gives the
// said state before the sentence although the JSON has them the other way round.
TEST_F(RoleNodeSummary, Events) {
    // In 0x506 said is true for "1" or "true" in any letter case; " True" with a leading space
    // reads as not said. The four screen numbers of 0x50e are left out when all are zero or
    // absent, but one other value brings in the whole line: ry 5 with rx 0 gives "0, 5  0, 0". A
    // duration of 1500 reads "0:01.500", and 0 or an empty one gives no line. A script in 0x514
    // and an order of 3 in 0x519 add a closing newline with nothing after it.
    const SUMMARY cases[] = {
        {0x501, R"("scene":"S_A","obj":"O_B","cell":"c1","mode":"IN")", "S_A\nO_B\nCell: c1\nIN"},
        {0x501, R"("scene":"$s","obj":"@o","cell":"$c","mode":"$m")",
         "Scene: $s\nObject: @o\nCell: $c\nMode: $m"},
        {0x502, R"("obj":"O_B")", "O_B"},
        {0x502, R"("obj":"$o")", "Object: $o"},
        {0x503, R"("scene":"S_A","door":"d1","mode":"WALK")", "S_A\nDoor: d1\nMode: WALK"},
        {0x503, R"("scene":"$s","door":"$d","mode":"$m")", "Scene: $s\nDoor: $d\nMode: $m"},
        {0x504, R"("scene":"S_A","mode":"LOAD","cell":"c")", "S_A\nMode: LOAD\nCell: c"},
        {0x504, R"("scene":"@s","mode":"$m")", "Scene: @s\nMode: $m"},
        {0x505, R"("scene":"S_A","label":"l")", "S_A\nLabel: l"},
        {0x505, R"("scene":"$s","label":"$l")", "Scene: $s\nLabel: $l"},
        {0x506, R"("dialog":"D_T","sentence":"3","said":"1","sub":"2")",
         "D_T\nAlready said\nSub: 2\nSentence: 3"},
        {0x506, R"("dialog":"$d","said":"@s","sentence":"$n")",
         "Dialog: $d\nSaid: @s\nSentence: $n"},
        {0x506, R"("said":"True")", "Already said"},
        {0x506, R"("said":"tRUE")", "Already said"},
        {0x506, R"("said":"0")", "Not said yet"},
        {0x506, R"("said":"False")", "Not said yet"},
        {0x506, R"("said":" True")", "Not said yet"},
        {0x507, R"("scene":"S","obj":"O","sub":"s","mode":"USER")", "S\nO\nSub: s\nMode: USER"},
        {0x507, R"("scene":"$s","obj":"$o")", "Scene: $s\nObject: $o"},
        {0x508, R"("song":"m")", "m"},
        {0x508, R"("song":"$m")", "Song: $m"},
        {0x509, R"("player":"P_A","player2":"P_B")", "P_A\nPrevious: P_B"},
        {0x509, R"("player":"$p","player2":"$q")", "Player: $p\nPrevious: $q"},
        {0x50a, R"("obj":"a","obj2":"b","sub":"s")", "A: a\nB: b\nSub: s"},
        {0x50a, R"("obj":"$a","obj2":"@b")", "A: $a\nB: @b"},
        {0x50b, R"("scene":"S","obj":"O","label":"l")", "S\nO\nLabel: l"},
        {0x50b, R"("scene":"$s","obj":"$o","label":"$l")", "Scene: $s\nObject: $o\nLabel: $l"},
        {0x50c, R"("button":"3")", "Button: 3"},
        {0x50c, R"("button":"$b")", "Button: $b"},
        {0x513, R"("button":"MAIN")", "Button: MAIN"},
        {0x50d, R"("scene":"S")", "S"},
        {0x50d, R"("scene":"@s")", "Scene: @s"},
        {0x50e, R"("scene":"S","rx":"10","ry":"20","rw":"300","rh":"40")", "S\n10, 20  300, 40"},
        {0x50e, R"("scene":"S","rx":"0","ry":"0","rw":"0","rh":"0")", "S"},
        {0x50e, R"("scene":"S")", "S"},
        {0x50e, R"("rx":"0","ry":"5")", "0, 5  0, 0"},
        {0x50e, R"("scene":"$s","rx":"$x")", "Scene: $s\nScreen: $x, 0  0, 0"},
        {0x50f, R"("scene":"S","obj":"O","sub":"s")", "S\nO\nSub: s"},
        {0x50f, R"("scene":"$s","obj":"$o","sub":"$u")", "Scene: $s\nObject: $o\nSub: $u"},
        {0x510, R"("scene":"S","obj":"O")", "S\nO"},
        {0x510, R"("scene":"$s","obj":"$o")", "Scene: $s\nObject: $o"},
        {0x511, R"("scene":"S","obj":"O","spot":"p")", "S\nO\nSpot: p"},
        {0x511, R"("scene":"$s","obj":"$o","spot":"$p")", "Scene: $s\nObject: $o\nSpot: $p"},
        {0x514, R"("scene":"S_HOME","obj":"O_HERO","mode":"ENTER")", "S_HOME\nO_HERO\nMode: ENTER"},
        {0x514, R"("scene":"$s","obj":"O_HERO","mode":"ENTER")", "Scene: $s\nO_HERO\nMode: ENTER"},
        {0x514, R"("scene":"S_HOME","obj":"O_HERO","mode":"ENTER","script":"go")",
         "S_HOME\nO_HERO\nMode: ENTER\n"},
        {0x515, R"("dialog":"D","choice":"5")", "D\nChoice: 5"},
        {0x515, R"("dialog":"$d","choice":"$c")", "Dialog: $d\nChoice: $c"},
        {0x516, R"("duration":"1500")", "0:01.500"},
        {0x516, R"("duration":"0")", ""},
        {0x516, R"("duration":"")", ""},
        {0x516, R"("duration":"$t")", "Duration: $t"},
        {0x517, R"("puzzle":"#P")", "#P"},
        {0x517, R"("puzzle":"$p")", "$p"},
        {0x518, R"("dialog":"D")", "D"},
        {0x518, R"("dialog":"$d")", "Dialog: $d"},
        {0x519, R"("dialog":"@d")", "Dialog: @d"},
        {0x519, R"("order":3)", "\n"},
    };
    Expect(std::begin(cases), std::end(cases));
}

// Times are milliseconds shown as minutes, seconds and thousandths, so 65000 becomes "1:05.000".
// In 0x309 a text longer than 16 characters is cut to 16 and gets three dots, while a title of
// exactly 16 stays whole. Some numbers appear even when the JSON lacks them: scale and opacity 0
// in 0x305, loop -1 in 0x308, channel and volume 0 in 0x313.
TEST_F(RoleNodeSummary, Actions) {
    // Types differ in how they show a false flag: 0x301 turns it into "Forward" and 0x306 into
    // "Hide", but 0x315 leaves out the line for empty. In 0x30f the straight flag also governs the
    // lines for duration and easing: with "False" a duration of 1500 and easeIn "True" vanish,
    // while a reference such as "$fast" keeps them. The offset of 0x310 is left out at 0, 0 yet
    // shown as "12, 0" when one half is set.
    const SUMMARY cases[] = {
        {0x301,
         R"("scene":"S","obj":"O","anim":"WALK","dir":"LEFT","reverse":"True","startFrame":"2","actionFrame":"5")",
         "S\nO\nAnim: WALK\nLEFT\nBackward\nStart: 2\nAction: 5"},
        {0x301, R"("scene":"$s","obj":"$o","dir":"$d","reverse":"$r")",
         "Scene: $s\nObject: $o\nDir: $d\nReverse: $r"},
        {0x301, R"("reverse":"False")", "Forward"},
        {0x302, R"("cinematic":"C")", "C"},
        {0x302, R"("cinematic":"$c")", "Cinematic: $c"},
        {0x303, R"("duration":"2500")", "0:02.500"},
        {0x303, R"("duration":"$pause")", "Duration: $pause"},
        {0x303, R"("duration":"0")", ""},
        {0x303, R"("duration":"","lock":true)", "\n"},
        {0x305, R"("obj":"O","anim":"A","dir":"D","scale":"75","opacity":"100")",
         "O\nAnim: A\nD\nScale: 75\nOpacity: 100"},
        {0x305, R"("obj":"$o","dir":"$d")", "Object: $o\nDir: $d\nScale: 0\nOpacity: 0"},
        {0x306,
         R"("scene":"S","obj":"O","visible":"True","ambient":"10","diffuse":"FF","angle":"30","dir":"90","dist":"-1","attn":"5")",
         "S\nO\nShow\n10\nFF\n30\n90\n-1\n5"},
        {0x306,
         R"("visible":"$v","ambient":"$a","diffuse":"$d","angle":"$g","dir":"$r","dist":"$i","attn":"$t")",
         "Visible: $v\nAmbient: $a\nDiffuse: $d\nAngle: $g\nDir: $r\nDist: $i\nAttn: $t"},
        {0x306, R"("visible":"0")", "Hide"},
        {0x307, R"("scene":"S","durationOut":"500","durationWait":"0","durationIn":"65000")",
         "S\n0:00.500\n1:05.000"},
        {0x307, R"("scene":"$s","durationOut":"$o","durationWait":"$w","durationIn":"$i")",
         "Scene: $s\nDurationOut: $o\nDurationWait: $w\nDurationIn: $i"},
        {0x308, R"("scene":"S","obj":"O","path":"p","spot":"s","loop":"3")",
         "S\nO\nPath: p\nSpot: s\nLoop: 3"},
        {0x308, R"("scene":"$s","obj":"$o")", "Scene: $s\nObject: $o\nLoop: -1"},
        {0x309, R"("title":"Hello","message":"12345678901234567890","style":"QUESTION")",
         "Title: Hello\nMessage: 1234567890123456...\nQUESTION"},
        {0x309, R"("title":"1234567890123456","style":"$q")", "Title: 1234567890123456\nType: $q"},
        {0x30a, R"("role":"R")", "R"},
        {0x30a, R"("role":"$r")", "Role: $r"},
        {0x30b,
         R"("duration":"1500","min":"1","max":"9","loop":"2","pause":"250","reverse":"1","easeIn":"False","easeOut":"$e","variable":"v")",
         "0:01.500\nMin: 1\nMax: 9\nLoop: 2\nPause: 0:00.250\nReverse\nEase OUT: $e\nv"},
        {0x30b, R"("duration":"$d","pause":"$p","reverse":"$r","easeIn":"TRUE")",
         "$d\nPause: $p\nReverse: $r\nEase IN"},
        {0x30c, R"("puzzle":"#P")", "#P"},
        {0x30c, R"("puzzle":"$p")", "$p"},
        {0x30d, R"("dialog":"D","sentence":"3","sentence2":"8")", "D\nFrom: 3\nTo: 8"},
        {0x30d, R"("dialog":"$d","sentence":"$line")", "Dialog: $d\nFrom: $line"},
        {0x30e, R"("scene":"S","timeline":"t")", "S\nTimeline: t"},
        {0x30e, R"("scene":"$s","timeline":"$t")", "Scene: $s\nTimeline: $t"},
        {0x30f,
         R"("scene":"S_HOME","obj":"$hero","cell":"14","straight":"True","duration":"1500","easeIn":"True","easeOut":"False")",
         "S_HOME\nObject: $hero\nTo cell: 14\nStraight\n0:01.500\nEase IN"},
        {0x30f,
         R"("scene":"S_HOME","obj":"$hero","cell":"14","straight":"False","duration":"1500","easeIn":"True","easeOut":"False")",
         "S_HOME\nObject: $hero\nTo cell: 14"},
        {0x30f,
         R"("straight":"False","duration":"2000","easeIn":"True","easeOut":"True","lock":true)",
         "\n"},
        {0x30f,
         R"("cell2":"1","px2":"2","py2":"3","cell":"4","px":"5","py":"6","anim":"A","dir":"$d","straight":"$fast","duration":"$t","easeIn":"1","easeOut":"TRUE")",
         "From cell: 1\nFrom x: 2\nFrom y: 3\nTo cell: 4\nTo x: 5\nTo y: 6\nAnim: A\nDir: "
         "$d\nStraight: "
         "$fast\nDuration: $t\nEase IN\nEase OUT"},
        {0x30f, R"("scene":"$s","straight":"true","duration":"2000")",
         "Scene: $s\nStraight\n0:02.000"},
        {0x310,
         R"("scene":"S","shot":"a","obj":"b","cell":"c","zoom":"d","shot2":"e","obj2":"f","cell2":"g","zoom2":"h","dx":"12","dy":"0","axis":"HORZ","fadeout":"True","fadein":"1","duration":"750","endless":"true")",
         "S\nFrom shot: a\nFrom object: b\nFrom cell: c\nFrom zoom: d\nTo shot: e\nTo object: "
         "f\nTo "
         "cell: g\nTo zoom: h\nTo offset: 12, 0\nAxis: HORZ\nFO\nFI\n0:00.750\nEndless"},
        {0x310, R"("scene":"$s","dx":"0","dy":"0","fadeout":"$f","duration":"$t","endless":"no")",
         "Scene: $s\nFO: $f\nDuration: $t"},
        {0x310, R"("dx":"$x","dy":"5")", "To offset: $x, 5"},
        {0x311,
         R"("obj":"O","role":"R","camera":"True","dialog":"False","timeline":"1","cinematic":"$c","song":"2")",
         "O\nR\nCamera\nTimeline\nCinematic: $c\nChannel: 2"},
        {0x311, R"("obj":"$o","role":"$r","song":"$s")", "Object: $o\nRole: $r\nChannel: $s"},
        {0x312,
         R"("visible":"False","duration":"500","brightness":"50","scene":"S","layer":"L","still":"st","obj":"O","light":"li","label":"la","door":"do","cursor":"True","bag":"0","menu":"1","credits":"x","dialog":"D","choice":"5")",
         "Hide\nDuration: 0:00.500\nBrightness: 50\nS\nLayer: L\nStill: st\nO\nli\nLabel: "
         "la\nDoor: "
         "do\nShow cursor\nHide bag\nOpen menu\nClose credits\nD\nChoice: 5"},
        {0x312,
         R"("visible":"$v","scene":"$s","obj":"$o","light":"$l","cursor":"$c","bag":"$b","menu":"$m","credits":"$r","dialog":"$d")",
         "Visible: $v\nScene: $s\nObject: $o\nLight: $l\nCursor: $c\nBag: $b\nMenu: $m\nCredits: "
         "$r\nDialog: $d"},
        {0x312, R"("bag":"True","menu":"0","credits":"1")", "Show bag\nClose menu\nOpen credits"},
        {0x313,
         R"("song":"m","channel":"1","volume":"80","loop":"True","crossfade":"1000","last":"1")",
         "Song: m\nChannel: 1\nVolume: 80\nLoop\n0:01.000\nReuse last song"},
        {0x313, R"("song":"$m","crossfade":"$x","loop":"False")",
         "Song: $m\nChannel: 0\nVolume: 0\nCrossfade: $x"},
        {0x314,
         R"("player":"P","obj":"O","silent":"True","replace":"R","anim":"A","dir":"D","frame":"3")",
         "P\nO\nSilent\nReplace: R\nAnim: A\nD\nFrame: 3"},
        {0x314, R"("player":"$p","obj":"$o","dir":"$d","silent":"$q")",
         "Player: $p\nObject: $o\nSilent: $q\nDir: $d"},
        {0x315,
         R"("player":"P","scene":"S","obj":"O","switch":"True","empty":"False","transfer":"T")",
         "P\nS\nO\nSwitch\nTransfer to: T"},
        {0x315, R"("player":"$p","scene":"$s","obj":"$o","empty":"1")",
         "Player: $p\nScene: $s\nObject: $o\nEmpty"},
        {0x316, R"("player":"$p","scene":"S","obj":"O","sub":"s")",
         "Player: $p\nS\nO\nSub-object: s"},
        {0x316, R"("player":"P","scene":"$s","obj":"$o")", "P\nScene: $s\nObject: $o"},
        {0x317, R"("name":"n","arg":"a")", "Name: n\nArg: a"},
        {0x317, R"("name":"$n","script":"x")", "Name: $n\n"},
    };
    Expect(std::begin(cases), std::end(cases));
}

// 0x405 reads visible as shown only for "1" or "true" in any letter case; "yes" and "11" give
// "Hide", and an empty value gives no line. 0x40b prints the raw value, "Said: 1", where the event
// 0x506 words it as "Already said". In 0x404 the list of values has no part in the summary.
TEST_F(RoleNodeSummary, Conditions) {
    // The 0x402 rows show a script as up to two lines. The text is cut at //, with the script's
    // next line going too, blanks at the end are dropped, and the first space becomes the line
    // break. So two spaces between "go" and "now" leave one in front of "now", and " a b" starts
    // with an empty line. A tab does not split. The script is the summary itself here and adds no
    // closing newline, unlike in 0x40c.
    const SUMMARY cases[] = {
        {0x401, R"("variable":"v")", "v"},
        {0x401, R"("variable":"$v")", "$v"},
        {0x403, R"("dialog":"D","sentence":"3")", "D\nSentence: 3"},
        {0x403, R"("dialog":"$d","sentence":"$s")", "Dialog: $d\nSentence: $s"},
        {0x404, R"("variable":"$v","values":["a","b","c","d"])", "$v"},
        {0x405,
         R"("scene":"S","obj":"O","anim":"A","dir":"D","frame":"1","cell":"c","flag":"f","sticker":"s","visible":"1")",
         "S\nO\nAnim: A\nDir: D\nFrame: 1\nCell: c\nFlag: f\nSticker: s\nShow"},
        {0x405, R"("scene":"$s","obj":"@o","visible":"@v")", "Scene: $s\nObject: @o\nVisible: @v"},
        {0x405, R"("visible":"tRuE")", "Show"},
        {0x405, R"("visible":"0")", "Hide"},
        {0x405, R"("visible":"yes")", "Hide"},
        {0x405, R"("visible":"11")", "Hide"},
        {0x405, R"("visible":"")", ""},
        {0x406, R"("player":"P","obj":"O")", "P\nO"},
        {0x406, R"("player":"$p","obj":"$o")", "Player: $p\nObject: $o"},
        {0x40a, R"("player":"P","obj":"$o")", "P\nObject: $o"},
        {0x407, R"("puzzle":"#P")", "#P"},
        {0x407, R"("puzzle":"$p")", "$p"},
        {0x408, R"("scene":"S","scene2":"$p")", "S\nPrev: $p"},
        {0x408, R"("scene":"@s","scene2":"S2")", "Scene: @s\nPrev: S2"},
        {0x409, R"("sequence":"#Q")", "#Q"},
        {0x409, R"("sequence":"$q")", "$q"},
        {0x40b, R"("dialog":"D","choice":"5","said":"1")", "D\nChoice: 5\nSaid: 1"},
        {0x40b, R"("dialog":"$d","choice":"$c","said":"$s")", "Dialog: $d\nChoice: $c\nSaid: $s"},
        {0x40c, R"("scene":"S","still":"st","obj":"O","label":"l","door":"d")",
         "S\nStill: st\nO\nLabel: l\nDoor: d"},
        {0x40c, R"("scene":"$s","obj":"$o")", "Scene: $s\nObject: $o"},
        {0x40c, R"("script":"x")", "\n"},
        {0x402, R"("script":"go now // why\nmore")", "go\nnow"},
        {0x402, R"("script":"go  now  \t// why")", "go\n now"},
        {0x402, R"("script":" a b")", "\na b"},
        {0x402, R"("script":"// only")", ""},
        {0x402, R"("script":"a\tb")", "a\tb"},
        {0x402, R"("script":"")", ""},
    };
    Expect(std::begin(cases), std::end(cases));
}

TEST_F(RoleNodeSummary, OnlyTheFullTextHasLines) {
    // The first three types drop the scene from the short text but keep the newline that a script
    // adds. 0x402 has no such newline, and its script lines belong to the full text, so nothing
    // remains.
    for (int type : {0x30f, 0x405, 0x514, 0x402}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(LoadBoxes(R"({"type":)" + std::to_string(type) +
                              R"(,"id":1,"scene":"S","script":"a b"})"));
        SString text;
        Node(0)->GetSummaryText(text, /*full=*/false);
        EXPECT_STREQ(text.GetText(), type == 0x402 ? "" : "\n");
    }
}

TEST_F(RoleNodeSummary, CameraOffsetShowsEmptyHalves) {
    // AddNode makes the board when there is none and leaves the type's default parameters in
    // place, so dy is still "0" here.
    PRoleBox* camera = AddNode(0x310);
    // An empty half counts as different from "0". The pair is therefore shown, with nothing before
    // the comma, while "0" and "0" in the Actions table give no line.
    camera->SetParam("dx", SString(""));
    SString text;
    camera->GetSummaryText(text, true);
    EXPECT_STREQ(text.GetText(), "To offset: , 0");
}

TEST_F(RoleNodeSummary, SentenceTextsFollowTheirLines) {
    view.sentences[{"D_TALK", 3}] = "Where is the key?";
    // The line break inside this text is kept, so it fills two lines under "To: 8".
    view.sentences[{"D_TALK", 8}] =
        std::string(30, 'a') + "\n" + std::string(29, 'b'); // as the project cuts it
    view.sentences[{"D_TALK", 5}] = "Ask about the key";
    // A text comes right after the line with its id. It is left out when the map has no entry, as
    // for choice 4, and when the dialog is a reference or absent, even though id 3 has a text
    // under D_TALK.
    const SUMMARY cases[] = {
        {0x506, R"("dialog":"D_TALK","sentence":"3","said":"0")",
         "D_TALK\nNot said yet\nSentence: 3\nWhere is the key?"},
        {0x515, R"("dialog":"D_TALK","choice":"5")", "D_TALK\nChoice: 5\nAsk about the key"},
        {0x515, R"("dialog":"D_TALK","choice":"4")", "D_TALK\nChoice: 4"},
        {0x30d, R"("dialog":"D_TALK","sentence":"3","sentence2":"8")",
         "D_TALK\nFrom: 3\nWhere is the key?\nTo: 8\n" + std::string(30, 'a') + "\n" +
             std::string(29, 'b')},
        {0x312, R"("dialog":"D_TALK","choice":"5")", "D_TALK\nChoice: 5\nAsk about the key"},
        {0x30d, R"("dialog":"$d","sentence":"3")", "Dialog: $d\nFrom: 3"},
        {0x30d, R"("sentence":"3")", "From: 3"},
    };
    Expect(std::begin(cases), std::end(cases));
    for (const char* id : {"-1", "0", "$x", "99999999999", "-99999999999"}) {
        SCOPED_TRACE(id);
        view.sentences[{"D_TALK", -1}] = "never";
        view.sentences[{"D_TALK", 0}] = "never";
        view.sentences[{"D_TALK", 2147483647}] = "never";
        // 2147483648 does not fit a 32-bit int, so the lowest value is written as a subtraction.
        view.sentences[{"D_TALK", -2147483647 - 1}] = "never";
        std::string node =
            R"({"type":1290,"id":1,"dialog":"D_TALK","sentence":")" + std::string(id);
        ASSERT_TRUE(LoadBoxes(node + "\"}"));
        SString text;
        Node(0)->GetSummaryText(text, true);
        EXPECT_EQ(std::string(text.GetText()).find("never"), std::string::npos);
    }
}
