// The forest model: one forest year on the example basin by plot stocking
// (trees per second), the whole 500-year run of a bare forest beside one
// 100 m reach, and reading a very large initial-forest file.

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "forest/ForestSetUp.h"
#include "forest/InitialForest.h"
#include "forest/Plot.h"
#include "forest/RiparianForest.h"
#include "forest/Tree.h"
#include "io/BasinFile.h"
#include "stream/Reach.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

class QuietSink final : public qb::MessageSink {
public:
    void Show(const qb::Message&) override {}
};

// A scratch copy of the example basin, made once, as the working directory.
void EnterForestCopy() {
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        const fs::path to = fs::temp_directory_path() / "quillbrook-forest-bench";
        fs::remove_all(to);
        fs::create_directories(to / "results" / "stream");
        fs::create_directories(to / "results" / "forest");
        for (const auto& entry : fs::directory_iterator(fs::path(QUILLBROOK_EXAMPLES) / "cedar-fork"))
            fs::copy_file(fs::canonical(entry.path()), to / entry.path().filename());
        // A plot stocked close to the default limit of 313 trees.
        std::ofstream crowded(to / "crowded.ini");
        crowded << "count=300\n";
        for (int k = 1; k <= 300; ++k) crowded << k << "=TSHE," << 5 + k % 11 << ",0,0\n";
        crowded.close();
        std::ofstream(to / "bare.bsn") << "[section]\ncount=1\n1=1,0,0,0,0,0,0,0\n"
                                          "[reaches]\ncount=1\n1=1,Bare,100,5.0,1.0,1,300,0,0,0\n";
        return to;
    }();
    fs::current_path(dir);
}

// A fresh model context with a document opened from a basin file.
struct Basin {
    qb::ScopedModelContext context;
    QuietSink sink;
    qb::MemoryRunLog log;
    std::unique_ptr<qb::CFenlowDoc> doc;
    explicit Basin(const std::string& file) {
        EnterForestCopy();
        qb::SetMessageSink(&sink);
        qb::SetRunLog(&log);
        doc = std::make_unique<qb::CFenlowDoc>();
        qb::OpenBasinFile(*doc, file);
        doc->m_UseForestModel = 1;
    }
    ~Basin() {
        doc.reset();
        qb::SetMessageSink(nullptr);
        qb::SetRunLog(nullptr);
    }
};

std::size_t TreesInPlots(const qb::CFenlowDoc& doc) {
    std::size_t trees = 0;
    for (const auto& reach : doc.m_Reaches)
        for (const qb::RiparianForest* forest : {&reach->m_LeftForest, &reach->m_RightForest})
            forest->ForEachPlot([&trees](const qb::Plot& plot) { trees += plot.m_Trees.Count(); });
    return trees;
}

// Stands every sub-zone of the example basin starts from: bare, the three
// example stands, and a crowded stand of 300 small hemlock per plot.
const char* const kStands[] = {"", "young-douglas-fir.ini", "streamside-alder.ini", "mature-conifer.ini",
                               "crowded.ini"};

// One forest year (year 1) of every bank forest of the example basin, from
// the replanted stand; items are the trees stepped.
void BM_ForestYearOnExampleBasin(benchmark::State& state) {
    Basin basin("quillbrook.bsn");
    qb::CFenlowDoc& doc = *basin.doc;
    const std::string stand = kStands[state.range(0)];
    for (const auto& reach : doc.m_Reaches) {
        reach->m_MirrorForest = 0;
        for (qb::RiparianForest* forest : {&reach->m_LeftForest, &reach->m_RightForest})
            forest->m_InitialForestFiles.fill(stand);
    }
    qb::SetUpForest(doc, 1, 10);
    doc.EmptyInitialForestTrees();
    qb::CollectInitialForestFiles(doc);
    qb::LoadInitialForests(doc);
    qb::BuildGrowthIndex(doc);

    std::size_t stepped = 0;
    std::size_t plots = 0;
    for (const auto& reach : doc.m_Reaches)
        for (const qb::RiparianForest* forest : {&reach->m_LeftForest, &reach->m_RightForest})
            plots += static_cast<std::size_t>(forest->m_Rows * forest->m_PlotsPerRow);
    for (auto _ : state) {
        state.PauseTiming();
        doc.m_RunTrees.clear();
        qb::ClearForests(doc);
        qb::PlantInitialForests(doc);
        qb::StepForests(doc, 0);  // the year-0 regeneration fills a bare stand
        const std::size_t trees = TreesInPlots(doc);
        state.ResumeTiming();
        qb::StepForests(doc, 1);
        stepped += trees;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(stepped));
    state.counters["trees_per_plot"] =
        static_cast<double>(stepped) / static_cast<double>(state.iterations()) / static_cast<double>(plots);
    state.SetLabel(stand.empty() ? "bare, after year 0" : stand);
}
BENCHMARK(BM_ForestYearOnExampleBasin)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The whole 500-year single run of a bare forest beside one 100 m reach
// (the plausibility run); items are the simulated years.
void BM_BareForest500Years(benchmark::State& state) {
    for (auto _ : state) {
        Basin basin("bare.bsn");
        basin.doc->RunSingle(500);
        benchmark::DoNotOptimize(basin.doc->m_RunTrees.size());
    }
    state.SetItemsProcessed(state.iterations() * 501);
}
BENCHMARK(BM_BareForest500Years)->Unit(benchmark::kMillisecond);

// Reading an initial-forest file of 1,050,000 trees (the stand a whole
// basin's plots might be listed in); items are the trees read.
void BM_ReadLargeInitialForest(benchmark::State& state) {
    constexpr int kTrees = 1050000;
    Basin basin("quillbrook.bsn");
    {
        std::ofstream stand("large-stand.ini");
        stand << "count=" << kTrees << "\n";
        for (int k = 1; k <= kTrees; ++k) stand << k << "=PSME," << 20 + k % 500 / 10 << ",0,0\n";
    }
    std::size_t read = 0;
    for (auto _ : state) {
        qb::InitialForest entry;
        entry.fileName = "large-stand.ini";
        read += static_cast<std::size_t>(qb::ReadInitialForestFile(*basin.doc, entry));
        state.PauseTiming();
        for (qb::Tree* tree : entry.trees) delete tree;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(read));
}
BENCHMARK(BM_ReadLargeInitialForest)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
