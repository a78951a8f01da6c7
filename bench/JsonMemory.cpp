/*
 * Compares the peak memory of our parser and RapidJSON's, with code for both ends of the
 * measurement. In the bench program, MeasureTurn saves the project text to a file, starts one
 * child per side through MeasureSide and scales the results by the file's size. In the child,
 * MeasureJsonMemory loads that file and parses it under PrintMemoryRise.
 */
#include "JsonMemory.h"

#include <rapidjson/document.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "PeakMemory.h"
#include "Project.h"
#include "RatioReporter.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"

namespace {

// Runs the measuring process for one side; -1 when it fails.
double MeasureSide(const char* side, const std::string& path) {
    // The quotes keep a path with spaces in one argument.
    const std::string arguments = std::string(JsonMemoryOption) + " " + side + " '" + path + "'";
    return MeasureInChild(arguments.c_str());
}

std::pair<double, double> MeasureTurn() {
    const SMem& text = GetProject().text;
    // Static, so the file is written on the first turn and reused by later ones.
    static const MEASURED_FILE file("jsonmemory", text.GetBuffer(), size_t(text.GetSize()));
    static int turn = 0;
    if (file.path.empty()) return {-1, -1};
    if (turn == 0)
        AddSizeNote("peak memory: each side's rise in resident memory while parsing, over the "
                    "size of the generated project file",
                    file);
    double ours, reference;
    // Even turns measure ours first and odd turns the reference, so neither side always has the
    // same place.
    if (turn++ % 2 == 0) {
        ours = MeasureSide("ours", file.path);
        reference = MeasureSide("std", file.path);
    } else {
        reference = MeasureSide("std", file.path);
        ours = MeasureSide("ours", file.path);
    }
    // Checked before dividing: -1 over 20,000,000 bytes would pass for a result of almost zero.
    if (ours < 0 || reference < 0) return {-1, -1};
    // A rise of 50 MB on a 20 MB file gives 2.5.
    return {ours / double(file.bytes), reference / double(file.bytes)};
}

const bool Registered = [] {
    RegisterMeasuredRow("peak memory parsing the 20 MB project, vs RapidJSON", 1.5, "x file",
                        MeasureTurn);
    return true;
}();

} // namespace

int MeasureJsonMemory(const char* side, const char* path) {
    bool ours = std::strcmp(side, "ours") == 0;
    SMem text;
    if (!text.LoadFile(path)) return 1;
    std::string copy;
    // Copied before the measurement starts, so the text itself is not counted in RapidJSON's rise.
    if (!ours) copy.assign(reinterpret_cast<const char*>(text.GetBuffer()), size_t(text.GetSize()));
    return PrintMemoryRise([&] {
        if (ours) return std::make_unique<SJsonObj>()->Read(&text, -1);
        auto document = std::make_unique<rapidjson::Document>();
        document->Parse(copy.c_str(), copy.size());
        return !document->HasParseError();
    });
}
