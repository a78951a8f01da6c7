#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <string>

#include "ProjectGenerator.h"
#include "RatioReporter.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"

namespace {

// The project file's text (one member per line, empty members left out) and the
// document it reads back into.
struct Project {
    SMem text;
    std::string copy;
    SJsonObj document;
    rapidjson::Document rapid;
    nlohmann::json nlohmann;

    Project() {
        MakeProject()->Write(&text, 0, SJsonItem::SkipEmpty | SJsonItem::DeepEmpty);
        copy.assign(reinterpret_cast<const char*>(text.GetBuffer()), size_t(text.GetSize()));
        text.Rewind();
        document.Read(&text, -1);
        rapid.Parse(copy.c_str(), copy.size());
        nlohmann = nlohmann::json::parse(copy);
    }
};

Project& GetProject() {
    static Project project;
    return project;
}

void OursParse(benchmark::State& state) {
    Project& project = GetProject();
    for (auto _ : state) {
        SJsonObj document;
        project.text.Rewind();
        if (!document.Read(&project.text, -1)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document.GetCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * project.text.GetSize());
    SetBatch(state, 1);
}

void RapidJsonParse(benchmark::State& state) {
    Project& project = GetProject();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(project.copy.c_str(), project.copy.size());
        if (document.HasParseError()) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document.MemberCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(project.copy.size()));
    SetBatch(state, 1);
}

void NlohmannParse(benchmark::State& state) {
    Project& project = GetProject();
    for (auto _ : state) {
        nlohmann::json document = nlohmann::json::parse(project.copy);
        benchmark::DoNotOptimize(document.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(project.copy.size()));
    SetBatch(state, 1);
}

// A fresh output buffer grows by copying as it fills; a reused one measures the
// writer alone.
void OursWrite(benchmark::State& state, int indent, uint32_t flags, bool reuse) {
    Project& project = GetProject();
    SMem reused;
    if (reuse) project.document.Write(&reused, indent, flags); // grown before the timing
    int64_t bytes = 0;
    for (auto _ : state) {
        SMem fresh;
        SMem& out = reuse ? reused : fresh;
        out.Seek(0);
        project.document.Write(&out, indent, flags);
        bytes += out.Tell();
        benchmark::DoNotOptimize(out.GetBuffer());
    }
    state.SetBytesProcessed(bytes);
    SetBatch(state, 1);
}

template <class Writer> void RapidJsonWrite(benchmark::State& state, bool reuse) {
    Project& project = GetProject();
    rapidjson::StringBuffer reused;
    if (reuse) {
        Writer writer(reused);
        project.rapid.Accept(writer);
    }
    int64_t bytes = 0;
    for (auto _ : state) {
        rapidjson::StringBuffer fresh;
        rapidjson::StringBuffer& buffer = reuse ? reused : fresh;
        buffer.Clear();
        Writer writer(buffer);
        if constexpr (requires { writer.SetIndent(' ', 0); })
            writer.SetIndent(' ', 0); // one value per line without indentation, as ours at indent 0
        project.rapid.Accept(writer);
        bytes += int64_t(buffer.GetSize());
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(bytes);
    SetBatch(state, 1);
}

void NlohmannWrite(benchmark::State& state) {
    Project& project = GetProject();
    int64_t bytes = 0;
    for (auto _ : state) {
        std::string text = project.nlohmann.dump();
        bytes += int64_t(text.size());
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(bytes);
    SetBatch(state, 1);
}

void RapidJsonWriteCompact(benchmark::State& state, bool reuse) {
    RapidJsonWrite<rapidjson::Writer<rapidjson::StringBuffer>>(state, reuse);
}

void RapidJsonWritePretty(benchmark::State& state, bool reuse) {
    RapidJsonWrite<rapidjson::PrettyWriter<rapidjson::StringBuffer>>(state, reuse);
}

} // namespace

BENCHMARK(OursParse)
    ->Name("JSON parse 20 MB project, vs RapidJSON/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RapidJsonParse)
    ->Name("JSON parse 20 MB project, vs RapidJSON/std")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OursParse)
    ->Name("JSON parse 20 MB project, vs nlohmann/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(NlohmannParse)
    ->Name("JSON parse 20 MB project, vs nlohmann/std")
    ->Unit(benchmark::kMillisecond);
constexpr uint32_t ProjectFlags = SJsonItem::SkipEmpty | SJsonItem::DeepEmpty;

BENCHMARK_CAPTURE(OursWrite, compactFresh, -1, 0, false)
    ->Name("JSON write compact, fresh buffer, vs RapidJSON/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RapidJsonWriteCompact, compactFresh, false)
    ->Name("JSON write compact, fresh buffer, vs RapidJSON/std")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursWrite, compactReused, -1, 0, true)
    ->Name("JSON write compact, reused buffer, vs RapidJSON/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RapidJsonWriteCompact, compactReused, true)
    ->Name("JSON write compact, reused buffer, vs RapidJSON/std")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursWrite, compactFresh, -1, 0, false)
    ->Name("JSON write compact, fresh buffer, vs nlohmann/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(NlohmannWrite)
    ->Name("JSON write compact, fresh buffer, vs nlohmann/std")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursWrite, projectFile, 0, ProjectFlags, true)
    ->Name("JSON write project file, reused buffer, vs RapidJSON pretty/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RapidJsonWritePretty, pretty, true)
    ->Name("JSON write project file, reused buffer, vs RapidJSON pretty/std")
    ->Unit(benchmark::kMillisecond);
