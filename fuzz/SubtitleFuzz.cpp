// The subtitle reader of the cinematic compiler over any file.

#include <cstddef>
#include <cstdint>
#include <fstream>

#include "FuzzCheck.h"
#include "FuzzProjectFile.h"
#include "builder/PBuildHost.h"
#include "builder/PBuilder.h"
#include "builder/compilers/CinematicCompiler.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "project/PProjectModel.h"
#include "project/PSwitches.h"

namespace {
constexpr char kDocument[] =
    R"({"general":{"version":"15"},"project":{"game":{"name":"Fuzz",)"
    R"("languages":{"english":"1","japanese":"1"}}},"cinematics":[{"uid":"C_F","sid":1}]})";
constexpr uint8_t kEndBytes[] = {0, 0, 0, 0};

// A project of a Latin and a CJK language whose cinematic C_F has the input as the
// subtitles of both.
class SubtitleProject {
public:
    SubtitleProject() : m_file("subtitle") {
        m_opened = m_file.Open(m_project, reinterpret_cast<const uint8_t*>(kDocument),
                               sizeof(kDocument) - 1);
        const SString media = m_project.GetAssetMediaFolder("C_F");
        m_srtPath = platform::ToOsPath((media + "a.srt").GetText());
        std::filesystem::create_directories(platform::ToOsPath(media.GetText()));
        m_names.Parse(R"({"en":"a.srt","ja":"a.srt"})", nullptr);
    }

    void Read(const uint8_t* data, size_t size) {
        if (!m_opened) return;
        std::ofstream(m_srtPath, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), std::streamsize(size));
        SMem stream;
        if (!ReadItemFile(m_builder, &m_names, stream, "C_F")) return;
        const int size8 = stream.GetSize();
        FuzzCheck(size8 >= 8, "each language ends its list");
        FuzzCheck(std::equal(kEndBytes, kEndBytes + 4, stream.GetBuffer() + size8 - 4),
                  "the last list ends with 0");
    }

private:
    FuzzProjectFile m_file;
    PProjectModel m_project;
    PBuildHost m_host;
    PSwitches m_switches;
    PBuilder m_builder{m_project, m_host, m_switches};
    SJsonObj m_names;
    std::string m_srtPath;
    bool m_opened = false;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    static SubtitleProject project;
    project.Read(data, size);
    return 0;
}
