/*
 * Runs pairs of benchmarks in alternating turns and prints a table of medians, ratios and targets.
 * Registration fills shared lists, largely before main; RunPairs then learns the pairs by starting
 * this same program in listing mode, adds the rows measured by a function of their own, warms each
 * up and takes the turns. A benchmark passes its batch size and choice of clock to the collector
 * as counters, and the collector turns the library's result into nanoseconds per operation.
 * Failures travel as negative numbers, and such a turn is left out.
 */
#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sched.h>
#include <unistd.h>

#include "BenchClock.h"

namespace {

const char* const BatchCounter = "batch";
// Only its presence counts, not its value. The library's own UseRealTime would add "/real_time" to
// the benchmark's name, which would then no longer end in "/ours" or "/std".
const char* const WallClockCounter = "wall";

struct Row {
    std::string name;
    // Zero means none: the table shows "-" and the row cannot count as over.
    double target = 0;
    std::string unit = "ns";
    MeasureFunction measure; // for measured rows; pairs run their benchmarks
    Cores cores = Cores::kAny;
    // Filled together, one entry each per turn in which both sides succeeded.
    std::vector<double> ours, reference, ratios;
};

// Rows measured outside the benchmark library, and targets by row name.
std::vector<Row>& GetMeasuredRows() {
    // Inside a function, as are the lists below, because other files register during static
    // initialisation, in an order the language leaves open; the list is made by whichever call
    // comes first.
    static std::vector<Row> rows;
    return rows;
}

std::map<std::string, double>& GetTargets() {
    static std::map<std::string, double> targets;
    return targets;
}

std::set<std::string>& GetOneCoreRows() {
    static std::set<std::string> rows;
    return rows;
}

// Keeps the calling thread on the core it runs on while it lives.
class CorePin {
public:
    CorePin() {
        const int core = sched_getcpu();
        // The old mask is saved first; if that fails, the thread stays as it was and the
        // destructor restores nothing.
        if (core < 0 || sched_getaffinity(0, sizeof(m_kept), &m_kept) != 0) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        m_pinned = sched_setaffinity(0, sizeof(one), &one) == 0;
    }
    ~CorePin() {
        if (m_pinned) sched_setaffinity(0, sizeof(m_kept), &m_kept);
    }
    // A copy would put the old mask back a second time, perhaps while another pin is in force.
    CorePin(const CorePin&) = delete;
    CorePin& operator=(const CorePin&) = delete;

private:
    cpu_set_t m_kept;
    bool m_pinned = false;
};

// The pairs among the benchmarks that the program lists, in their order.
std::vector<Row> ListPairs() {
    std::vector<Row> rows;
    std::string command = GetProgramPath();
    command.insert(command.begin(), '\'');
    // The child registers the same benchmarks during its own start and prints one name per line.
    // The quotes keep a path with spaces in one piece for the shell.
    command += "' --benchmark_list_tests=true";
    std::FILE* list = popen(command.c_str(), "r");
    if (!list) return rows;
    std::vector<std::string> names;
    char line[1024];
    while (std::fgets(line, sizeof(line), list)) {
        std::string name = line;
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
            name.pop_back();
        names.push_back(name);
    }
    pclose(list);
    const std::string oursSuffix = "/ours";
    for (const std::string& name : names) {
        // A pair needs both suffixes; a benchmark with only one side is not run here.
        if (!name.ends_with(oursSuffix)) continue;
        std::string row = name.substr(0, name.size() - oursSuffix.size());
        if (std::find(names.begin(), names.end(), row + "/std") == names.end()) continue;
        rows.emplace_back().name = row;
        auto target = GetTargets().find(row);
        // Looked up by the name without suffix. The targets come from this process, not from the
        // child's list.
        if (target != GetTargets().end()) rows.back().target = target->second;
        if (GetOneCoreRows().contains(row)) rows.back().cores = Cores::kOne;
    }
    return rows;
}

std::vector<std::string>& GetNotes() {
    static std::vector<std::string> notes;
    return notes;
}

// Keeps the time per operation of the one benchmark just run, quietly.
class Collector : public benchmark::BenchmarkReporter {
public:
    // False would make the library skip the benchmarks.
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Averages and other aggregates of repeated runs are passed over.
            if (run.run_type != Run::RT_Iteration) continue;
            if (run.error_occurred) {
                std::fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(),
                             run.error_message.c_str());
                continue;
            }
            auto batch = run.counters.find(BatchCounter);
            double operations = batch == run.counters.end() ? 1 : double(batch->second);
            bool wallClock = run.counters.find(WallClockCounter) != run.counters.end();
            // The adjusted time is per iteration in the benchmark's own unit, and the multiplier
            // is that unit's count per second. For 2 ms and a batch of 8: 2 * 1e9 / 1e3 / 8 =
            // 250,000 ns.
            m_ns = (wallClock ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) * 1e9 /
                   benchmark::GetTimeUnitMultiplier(run.time_unit) / operations;
        }
    }
    // Negative when the run failed or nothing ran.
    double Take() { return std::exchange(m_ns, -1.0); }

private:
    double m_ns = -1;
};

// The benchmark library takes a regular expression; the names are literal.
std::string ExactPattern(const std::string& name) {
    // The anchors keep a name from also running longer names that contain it. "a.b/ours" becomes
    // "^a\.b/ours$".
    std::string pattern = "^";
    for (char c : name) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

double RunOne(const std::string& name, Collector& collector) {
    benchmark::RunSpecifiedBenchmarks(&collector, ExactPattern(name));
    return collector.Take();
}

void RunTurn(Row& row, int turn, Collector& collector) {
    double ours = -1, reference = -1;
    // Lives until the function returns, so both sides run on the same core.
    std::optional<CorePin> pin;
    if (row.cores == Cores::kOne) pin.emplace();
    if (row.measure) {
        // A measured row settles the order of its sides itself; the turn number is not passed on.
        std::tie(ours, reference) = row.measure();
    } else if (turn % 2 == 0) {
        ours = RunOne(row.name + "/ours", collector);
        reference = RunOne(row.name + "/std", collector);
    } else {
        reference = RunOne(row.name + "/std", collector);
        ours = RunOne(row.name + "/ours", collector);
    }
    // Drops the turn for both sides, which keeps the three lists equally long and the division
    // below away from zero.
    if (ours < 0 || reference <= 0) return;
    row.ours.push_back(ours);
    row.reference.push_back(reference);
    row.ratios.push_back(ours / reference);
}

// Times in ns, us or ms; other units as they are.
std::string FormatAmount(double value, const std::string& unit) {
    const char* units[] = {"ns", "us", "ms"};
    int scale = 0;
    if (unit == "ns")
        for (; scale < 2 && value >= 1e4; scale++)
            value /= 1e3;
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f %s", value, unit == "ns" ? units[scale] : unit.c_str());
    return text;
}

std::string LoadAverage() {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) != 3) return "unknown";
    char text[48];
    std::snprintf(text, sizeof(text), "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

// Answers the number of rows over their target.
int PrintTable(const std::vector<Row>& rows, int turns) {
    std::printf("\nload average %s (1, 5, 15 min) on %u CPUs; %d turns per row, the sides of a "
                "pair alternating which runs first\n",
                LoadAverage().c_str(), std::thread::hardware_concurrency(), turns);
    std::printf("%-60s | %10s | %10s | %6s | %13s | %s\n", "row (per operation)", "ours", "std",
                "ratio", "spread", "target");
    std::printf("%s\n", std::string(120, '-').c_str());
    int over = 0;
    for (const Row& row : rows) {
        // Not chosen, or failed in each turn.
        if (row.ratios.empty()) continue;
        // The median of the ratios of single turns, not the ratio of the two medians shown, so it
        // may differ slightly from what those columns give.
        double ratio = Median(row.ratios);
        auto [low, high] = std::minmax_element(row.ratios.begin(), row.ratios.end());
        char spread[32], target[32] = "-";
        std::snprintf(spread, sizeof(spread), "%.2f - %.2f", *low, *high);
        if (row.target > 0) {
            // Judged before rounding: 1.004 against a target of 1 prints as 1.00 and still counts
            // as over.
            bool within = ratio <= row.target;
            over += within ? 0 : 1;
            std::snprintf(target, sizeof(target), "%.2f %s", row.target, within ? "ok" : "OVER");
        }
        std::printf("%-60s | %10s | %10s | %6.2f | %13s | %s\n", row.name.c_str(),
                    FormatAmount(Median(row.ours), row.unit).c_str(),
                    FormatAmount(Median(row.reference), row.unit).c_str(), ratio, spread, target);
    }
    for (const std::string& note : GetNotes())
        std::printf("%s\n", note.c_str());
    return over;
}

} // namespace

void AddNote(std::string note) {
    GetNotes().push_back(std::move(note));
}

std::string GetProgramPath() {
    char program[4096];
    ssize_t length = readlink("/proc/self/exe", program, sizeof(program) - 1);
    if (length <= 0) return std::string();
    // readlink does not end the text with a zero, so the length it answers is used.
    return std::string(program, size_t(length));
}

std::vector<double> ReadChildNumbers(const char* arguments, const char* label) {
    const std::string program = GetProgramPath();
    if (program.empty()) return {};
    const std::string command = "'" + program + "' " + arguments;
    std::FILE* child = popen(command.c_str(), "r");
    if (!child) return {};
    std::vector<double> numbers;
    char line[256];
    const size_t length = std::strlen(label);
    while (std::fgets(line, sizeof(line), child)) {
        // Takes the first labelled line that holds a number but reads on to the end, so the child
        // can finish its output. Once the label has matched, the character after it is still
        // inside the buffer, at worst the closing zero.
        if (!numbers.empty() || std::strncmp(line, label, length) != 0 || line[length] != ' ')
            continue;
        char* at = line + length;
        for (char* end = at;; at = end) {
            const double number = std::strtod(at, &end);
            // strtod leaves the end at the start when there is no number left. For the label
            // "peak", the line "peak 4096 12" gives 4096 and 12.
            if (end == at) break;
            numbers.push_back(number);
        }
    }
    // Numbers from a child that failed are thrown away, even when the line itself was complete.
    if (pclose(child) != 0) return {};
    return numbers;
}

void SetBatch(benchmark::State& state, int operations) {
    // Without this call the collector counts one operation per iteration. The two sides of a pair
    // may set different numbers.
    state.counters[BatchCounter] = operations;
}

void SetWallClock(benchmark::State& state) {
    state.counters[WallClockCounter] = 1;
}

void RegisterPair(const char* name, double target, BenchFunction ours, BenchFunction reference,
                  Cores cores) {
    std::string row = name;
    if (cores == Cores::kOne) GetOneCoreRows().insert(row);
    // The suffixes are the ones ListPairs looks for. The child that does the listing comes through
    // here as well, which is how these pairs get into its output.
    benchmark::RegisterBenchmark((row + "/ours").c_str(), std::move(ours));
    benchmark::RegisterBenchmark((row + "/std").c_str(), std::move(reference));
    SetTarget(name, target);
}

void SetTarget(const char* name, double target) {
    // Zero or less leaves the row without a target; a second call for the same name replaces the
    // first.
    if (target > 0) GetTargets()[name] = target;
}

void RegisterMeasuredRow(const char* name, double target, const char* unit,
                         MeasureFunction measure) {
    Row row;
    row.name = name;
    row.target = target;
    row.unit = unit;
    row.measure = std::move(measure);
    GetMeasuredRows().push_back(std::move(row));
}

// Whether the row's name holds one of the texts that "|" parts in only.
bool IsChosen(const std::string& name, std::string_view only) {
    if (only.empty()) return true;
    for (size_t start = 0; start <= only.size();) {
        // The last text has no "|" after it, so its end is clamped to the size. "PNG|open" gives
        // "PNG" and "open"; the next start, 9, is past the size of 8 and ends the loop.
        size_t end = std::min(only.find('|', start), only.size());
        std::string_view text = only.substr(start, end - start);
        // An empty text matches nothing, so "|" alone chooses no row, unlike an empty choice.
        if (!text.empty() && name.find(text) != std::string::npos) return true;
        start = end + 1;
    }
    return false;
}

// Runs each side of the row once, uncounted. The first run of a side pays for
// what no later turn pays: its data made, the heap grown to hold its work, its
// files and programs first read, each in whichever side happens to go first.
void WarmUp(Row& row, Collector& collector) {
    std::optional<CorePin> pin;
    if (row.cores == Cores::kOne) pin.emplace();
    if (row.measure) {
        row.measure();
        return;
    }
    // The time is taken from the collector and dropped, so nothing is left over for the first
    // counted turn.
    RunOne(row.name + "/ours", collector);
    RunOne(row.name + "/std", collector);
}

// The choice must not be null, as it is turned into a string_view; an empty one runs everything.
int RunPairs(int turns, const char* only) {
    Collector collector;
    std::vector<Row> rows = ListPairs();
    rows.insert(rows.end(), GetMeasuredRows().begin(), GetMeasuredRows().end());
    // Progress goes to stderr, which leaves stdout to the table.
    std::fprintf(stderr, "warming up\n");
    for (Row& row : rows)
        if (IsChosen(row.name, only)) WarmUp(row, collector);
    // Turns outside, rows inside: a row's turns are spread over the whole run, so a short burst of
    // load spoils one turn of several rows, which the medians absorb, and not all turns of one
    // row.
    for (int turn = 0; turn < turns; turn++) {
        std::fprintf(stderr, "turn %d of %d\n", turn + 1, turns);
        for (Row& row : rows)
            if (IsChosen(row.name, only)) RunTurn(row, turn, collector);
    }
    // Gets all rows; those not chosen have no ratios and are left out there.
    return PrintTable(rows, turns);
}
