// Compiles any text as a build script against a small scenario: a failure logs
// one line, success none, and the bytes written must walk as instruction records
// to their very end, with jump targets inside the list or none.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "FuzzScenario.h"
#include "builder/compilers/CompileScript.h"
#include "core/io/SMem.h"
#include "script/PInterpreter.h"

namespace {

// Compiles the input and, only when that succeeds, reads the output back with a cursor that moves
// forward field by field. The first field that does not fit ends the walk as a failure. The count
// of log lines is checked for both outcomes.
constexpr uint16_t kNoJump = 0xFFFF;

class RecordWalk {
public:
    explicit RecordWalk(const SMem& bytes) : m_bytes(bytes) {}
    // Reads the lowest byte first: 34 12 gives 0x1234. The remaining size is checked before
    // anything is read, so a failed call leaves both the position and the value as they were.
    bool Number(int width, uint32_t& value) {
        if (m_bytes.GetSize() - m_position < width) return false;
        value = 0;
        for (int i = 0; i < width; i++)
            value |= uint32_t(m_bytes.GetBuffer()[m_position + i]) << (8 * i);
        m_position += width;
        return true;
    }
    bool Text() {
        // The search stops at the end of the buffer, so text without its zero byte fails. An empty
        // text still takes one byte.
        const void* end = std::memchr(m_bytes.GetBuffer() + m_position, 0,
                                      size_t(m_bytes.GetSize() - m_position));
        if (!end) return false;
        m_position = int(static_cast<const uint8_t*>(end) - m_bytes.GetBuffer()) + 1;
        return true;
    }
    bool AtEnd() const { return m_position == m_bytes.GetSize(); }

private:
    const SMem& m_bytes;
    int m_position = 0;
};

bool WalkRecords(const SMem& bytes, int functionCount) {
    RecordWalk walk(bytes);
    uint32_t count = 0;
    if (!walk.Number(2, count)) return false;
    for (uint32_t i = 0; i < count; i++) {
        uint32_t first = 0, second = 0, keyword = 0, function = 0, arguments = 0;
        if (!walk.Number(2, first) || !walk.Number(2, second) || !walk.Number(1, keyword))
            return false;
        // A target equal to the count means just past the last record: of 5 records, 5 passes and
        // 6 fails.
        if ((first != kNoJump && first > count) || (second != kNoJump && second > count))
            return false;
        if (!walk.Text() || !walk.Number(2, function) || int(function) > functionCount ||
            !walk.Number(1, arguments))
            return false;
        for (uint32_t a = 0; a < arguments; a++)
            if (!walk.Text()) return false;
    }
    // Bytes left over after the last record fail the walk too.
    return walk.AtEnd();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const PInterpreter language;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The scenario and the log are new for each input, so the line count belongs to this compile
    // alone.
    FuzzScenario scenario;
    FuzzLog log;
    SMem bytes;
    const SCRIPT_SCOPE scope{language, scenario.GetBoard(), log};
    const bool compiled = CompileScript(scope, bytes, text.c_str());
    FuzzCheck(log.lines == (compiled ? 0 : 1), "a failure logs one line, success none");
    if (compiled)
        FuzzCheck(WalkRecords(bytes, language.GetFunctionCount()), "the records walk to the end");
    return 0;
}
