#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <random>
#include <string>

#include "RatioReporter.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SMem.h"

namespace {

constexpr int ProjectBytes = 20 * 1024 * 1024;

// Printable ASCII with the odd quote, backslash and line break, as author texts
// and scripts have them.
std::string MakeText(std::mt19937& random, int length) {
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJ0123456789_.,;()=+-\"\\\n";
    std::string text(size_t(length), ' ');
    for (char& c : text)
        c = Letters[random() % (sizeof(Letters) - 1)];
    return text;
}

void FillItem(SJsonObj& item, std::mt19937& random, int index) {
    item.SetString("uid", ("I_Item" + std::to_string(index)).c_str());
    item.SetInt("id", 32 + index);
    item.SetInt("x", int(random() % 4000) - 1000);
    item.SetInt("y", int(random() % 3000) - 500);
    item.SetFloat("scale", float(random() % 4000) / 1000);
    item.SetFloat("alpha", float(random() % 1000) / 1000);
    item.SetBool("visible", random() % 4 != 0);
    item.SetString("name", MakeText(random, 8 + int(random() % 24)).c_str());
    SJsonArray* path = item.GetArray("path");
    for (int k = 0; k < 6; k++)
        path->AddInt(int(random() % 2000));
    if (random() % 3 == 0)
        item.SetString("script", MakeText(random, 100 + int(random() % 400)).c_str());
    SJsonObj* text = item.GetObj("text");
    for (const char* language : {"en", "fr", "de"})
        text->SetString(language, MakeText(random, 10 + int(random() % 40)).c_str());
}

// A project document: settings, then scenes of layers and items, then objects
// with animations, until its text passes ProjectBytes.
std::unique_ptr<SJsonObj> MakeProject() {
    std::mt19937 random(2024);
    auto project = std::make_unique<SJsonObj>();
    SJsonObj* game = project->GetObj("project")->GetObj("game");
    game->SetString("name", "Benchmark");
    game->SetInt("width", 1920);
    game->SetInt("height", 1080);
    SJsonArray* scenes = project->GetArray("scenes");
    SJsonArray* objects = project->GetArray("objects");
    int index = 0;
    for (int n = 0; project->ToString(0).GetLength() < ProjectBytes; n++) {
        for (int s = 0; s < 40; s++, n++) {
            SJsonObj* scene = scenes->AddObj(-1);
            scene->SetString("uid", ("S_Scene" + std::to_string(n)).c_str());
            scene->SetInt("sid", n);
            SJsonArray* layers = scene->GetArray("layers");
            for (int l = 0; l < 4; l++) {
                SJsonObj* layer = layers->AddObj(-1);
                layer->SetString("name", ("LAYER_" + std::to_string(l)).c_str());
                layer->SetFloat("depth", float(l) * 0.25f);
                SJsonArray* items = layer->GetArray("items");
                for (int i = 0; i < 12; i++)
                    FillItem(*items->AddObj(-1), random, index++);
            }
            SJsonObj* object = objects->AddObj(-1);
            object->SetString("uid", ("O_Object" + std::to_string(n)).c_str());
            SJsonObj* animations = object->GetObj("animations");
            for (const char* name : {"idle", "walk", "talk"}) {
                SJsonObj* animation = animations->GetObj(name);
                animation->SetInt("fps", 12);
                SJsonArray* frames = animation->GetArray("frames");
                for (int f = 0; f < 16; f++) {
                    SJsonObj* frame = frames->AddObj(-1);
                    frame->SetInt("x", int(random() % 64));
                    frame->SetInt("y", int(random() % 64));
                    frame->SetFloat("time", 0.08f);
                }
            }
        }
    }
    return project;
}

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
