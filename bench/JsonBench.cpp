/*
 * Times parsing and writing one large project as JSON with our code, RapidJSON and nlohmann. The
 * rows share the object from GetProject, which holds the text in two forms and a ready document
 * for each library: the parse functions build trees of their own from the text, and the write
 * functions only serialize the ready documents. Registration at program start pairs our side with
 * one library per row. Each function also reports the bytes it handled, so speeds can be read as
 * throughput.
 */
#include <benchmark/benchmark.h>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <memory>
#include <string>

#include "HeapKeptWhole.h"
#include "Project.h"
#include "RatioReporter.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonTeardown.h"
#include "core/io/SMem.h"

namespace {

// Each side times the parse alone: the tree of the iteration before is deleted
// with the clock stopped. Ours hands a large tree's deletion to a thread of its
// own; left to run beside the next parse, it slowed that parse by a third, and
// the row measured the two together.
void OursParse(benchmark::State& state) {
    Project& project = GetProject();
    // Held by the RapidJSON side too, so both parse under the same heap setting.
    HeapKeptWhole kept;
    std::unique_ptr<SJsonObj> last;
    for (auto _ : state) {
        state.PauseTiming();
        last.reset();
        SJsonTeardown::Drain();
        state.ResumeTiming();
        auto document = std::make_unique<SJsonObj>();
        // The text is shared by all iterations and by later rows, so each parse first puts it back
        // to its start.
        project.text.Rewind();
        if (!document->Read(&project.text, -1)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document->GetCount());
        // last was emptied above, so this move frees nothing while the clock runs; it only carries
        // the tree over to the next pause.
        last = std::move(document);
    }
    // Nor is the last tree left deleting beside the row's other side.
    last.reset();
    SJsonTeardown::Drain();
    // Widened before multiplying: 200 iterations of 20 MB make 4 GB, more than a 32-bit int holds.
    state.SetBytesProcessed(int64_t(state.iterations()) * project.text.GetSize());
    SetBatch(state, 1);
}

void RapidJsonParse(benchmark::State& state) {
    Project& project = GetProject();
    HeapKeptWhole kept;
    std::unique_ptr<rapidjson::Document> last;
    for (auto _ : state) {
        state.PauseTiming();
        last.reset();
        state.ResumeTiming();
        auto document = std::make_unique<rapidjson::Document>();
        // Parse with a pointer and length leaves its input unchanged, unlike ParseInsitu, so the
        // same copy serves every iteration.
        document->Parse(project.copy.c_str(), project.copy.size());
        if (document->HasParseError()) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document->MemberCount());
        last = std::move(document);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(project.copy.size()));
    SetBatch(state, 1);
}

// There is no error check because nlohmann's parse throws on malformed text.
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
        // Starts each pass at the front of the buffer. Without it a reused buffer would be
        // appended to, and Tell after a second 20 MB pass would give 40 MB rather than the 20 just
        // written.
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
    // Grows the buffer before the timing. PrettyWriter indents by four spaces unless told
    // otherwise, so this pass writes at least as much as the timed ones, which set the indent to
    // 0.
    if (reuse) {
        Writer writer(reused);
        project.rapid.Accept(writer);
    }
    int64_t bytes = 0;
    for (auto _ : state) {
        rapidjson::StringBuffer fresh;
        rapidjson::StringBuffer& buffer = reuse ? reused : fresh;
        // Clear drops the contents but keeps the memory, which is what makes the reused case free
        // of growth.
        buffer.Clear();
        // A writer accepts a single root value, so each pass makes its own.
        Writer writer(buffer);
        // The plain Writer has no SetIndent, so for it this branch is discarded at compile time;
        // only PrettyWriter compiles it.
        if constexpr (requires { writer.SetIndent(' ', 0); })
            writer.SetIndent(' ', 0); // one value per line without indentation, as ours at indent 0
        project.rapid.Accept(writer);
        bytes += int64_t(buffer.GetSize());
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(bytes);
    SetBatch(state, 1);
}

// dump returns a new string on every call, so this side is paired only with our fresh-buffer case.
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

// Passed only by the project file row; the compact rows write with no flags.
constexpr uint32_t ProjectFlags = SJsonItem::SkipEmpty | SJsonItem::DeepEmpty;

// A side is called with the state alone, so the lambdas fix the other arguments: indent -1 for
// compact output, 0 for one value per line.
const bool Registered = [] {
    RegisterPair("JSON parse 20 MB project, vs RapidJSON", 1.2, OursParse, RapidJsonParse);
    RegisterPair("JSON parse 20 MB project, vs nlohmann", 0.5, OursParse, NlohmannParse);
    RegisterPair(
        "JSON write compact, fresh buffer, vs RapidJSON", 1.5,
        [](benchmark::State& state) { OursWrite(state, -1, 0, /*reuse=*/false); },
        [](benchmark::State& state) { RapidJsonWriteCompact(state, /*reuse=*/false); });
    RegisterPair(
        "JSON write compact, reused buffer, vs RapidJSON", 1.5,
        [](benchmark::State& state) { OursWrite(state, -1, 0, /*reuse=*/true); },
        [](benchmark::State& state) { RapidJsonWriteCompact(state, /*reuse=*/true); });
    RegisterPair(
        "JSON write compact, fresh buffer, vs nlohmann", 1.0,
        [](benchmark::State& state) { OursWrite(state, -1, 0, /*reuse=*/false); }, NlohmannWrite);
    RegisterPair(
        "JSON write project file, reused buffer, vs RapidJSON pretty", 1.5,
        [](benchmark::State& state) { OursWrite(state, 0, ProjectFlags, /*reuse=*/true); },
        [](benchmark::State& state) { RapidJsonWritePretty(state, /*reuse=*/true); });
    return true;
}();

} // namespace
