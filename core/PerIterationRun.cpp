#include "core/PerIterationRun.h"

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "core/RunProgress.h"
#include "forest/ForestSetUp.h"
#include "forest/RiparianForest.h"
#include "forest/SimulatedForests.h"
#include "forest/Species.h"
#include "io/BasinFile.h"
#include "io/RunSetup.h"
#include "io/ScenarioFile.h"
#include "reports/ForestStatistics.h"
#include "reports/LogSummaries.h"
#include "reports/RunResults.h"
#include "reports/TMatrix.h"
#include "stream/Log.h"
#include "stream/Reach.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include <sched.h>

namespace qb {

void CFenlowDoc::SetUpWorkerIteration(int iterations, int years, const std::vector<float>& flows,
                                      const std::vector<float>& growthIndex,
                                      const std::vector<std::vector<float>>& degreeDayFactors) {
    // RunMonteCarlo's set-up, in its order, but for the draws of the run.
    m_Iterations = iterations;
    m_Years = years;
    m_MonteCarloRunning = true;
    SelectMonteCarloForestReports(*this, iterations);
    CreateMonteCarloTables(*this);
    m_FlowByYear = flows;
    for (const auto& log : m_InitialLogs) log->PrepareInitialLog();
    if (m_UseForestModel == 1) {
        SetUpForest(*this, iterations, years);
        EmptyInitialForestTrees();
        CollectInitialForestFiles(*this);
        LoadInitialForests(*this);
        m_TgiByYear = growthIndex;
        for (std::size_t k = 0; k < m_SpeciesList.size() && k < degreeDayFactors.size(); ++k)
            m_SpeciesList[k]->DegreeDayFactors = degreeDayFactors[k];
    }
    FreeSummaryTables();
    CreateSummaryTables();
    m_ProgressIterations = iterations;
}

RunDraws GatherRunDraws(const CFenlowDoc& doc) {
    RunDraws draws;
    draws.flows = doc.m_FlowByYear;
    draws.growthIndex = doc.m_TgiByYear;
    for (const auto& species : doc.m_SpeciesList) draws.degreeDayFactors.push_back(species->DegreeDayFactors);
    draws.inputDigests = doc.m_InputFileDigests;
    draws.maxLogsInPlay = doc.m_MaxLogsInPlay;
    return draws;
}

namespace {

class KeepingSink final : public MessageSink {
public:
    void Show(const Message& message) override { messages.push_back(message); }
    std::vector<Message> messages;
};

class KeepingRunLog final : public RunLog {
public:
    void AddLine(const std::string& text) override { calls.push_back({RunLogCall::Kind::AddLine, text}); }
    void ClearLines() override { calls.push_back({RunLogCall::Kind::ClearLines, {}}); }
    void SetRefresh(bool on) override {
        calls.push_back({on ? RunLogCall::Kind::SetRefreshOn : RunLogCall::Kind::SetRefreshOff, {}});
    }
    void Refresh() override { calls.push_back({RunLogCall::Kind::Refresh, {}}); }
    std::vector<RunLogCall> calls;
};

class YearProgress final : public RunProgress {
public:
    explicit YearProgress(int* year) : m_Year(year) {}
    void OnYear(int, int, int year, int) override {
        if (m_Year != nullptr) std::atomic_ref<int>(*m_Year).store(year, std::memory_order_relaxed);
    }

private:
    int* m_Year;
};

// The iteration could not be run: one error says why.
IterationValues Failed(int iteration, const std::string& why) {
    IterationValues values;
    values.iteration = iteration;
    values.stopped = true;
    values.messages.push_back({MessageKind::Error, why, "Run Stopped"});
    return values;
}

}  // namespace

IterationValues RunIteration(const PerIterationPlan& plan, const RunDraws& draws, int iterations, int years,
                             int iteration, int* yearReached) {
    ScopedModelContext scope;
    ModelContext& context = scope.context();
    context.random.Reseed(IterationSeeds(plan.seed, iteration));
    KeepingSink sink;
    KeepingRunLog log;
    context.messages = &sink;
    context.runLog = &log;

    auto doc = std::make_unique<CFenlowDoc>();
    RunSetup run;
    if (!OpenBasinFile(*doc, plan.basinPath))
        return Failed(iteration, fmt::format("Iteration {} could not open the basin file {}.", iteration, plan.basinPath));
    if (!ReadScenarioText(plan.settings, "the run's settings", *doc, run).applied)
        return Failed(iteration, fmt::format("Iteration {} could not take the run's settings.", iteration));
    // Every input must be the file the run read: a file changed since would
    // give this iteration other inputs than the others.
    for (const std::string& path : doc->m_InputFilesRead) {
        const auto mine = doc->m_InputFileDigests.find(path);
        const auto theirs = draws.inputDigests.find(path);
        if (mine != doc->m_InputFileDigests.end() && theirs != draws.inputDigests.end() && mine->second != theirs->second)
            return Failed(iteration, fmt::format("The input file {} changed while the run was going: iteration {} read "
                                                 "other contents than the run did.",
                                                 path, iteration));
    }
    // The readers' messages and lines were the run's document's to give.
    doc->SetUpWorkerIteration(iterations, years, draws.flows, draws.growthIndex, draws.degreeDayFactors);
    sink.messages.clear();
    log.calls.clear();

    doc->m_MaxLogsInPlay = draws.maxLogsInPlay;

    YearProgress progress(yearReached);
    doc->SetProgress(&progress);
    doc->ResetIteration();
    const bool ran = doc->AnnualLoop(years);
    doc->SetProgress(nullptr);

    IterationValues values;
    values.iteration = iteration;
    values.stopped = !ran;
    values.runResults = std::move(doc->m_RunResults);
    values.breakageSummary = std::move(doc->m_BreakageSummary);
    values.movementSummary = std::move(doc->m_MovementSummary);
    values.lengthClasses = std::move(doc->m_LengthClassTable);
    if (doc->m_UseForestModel == 1)
        ForEachSimulatedForest(*doc, [&values](RiparianForest& forest) {
            values.forests.push_back(forest.m_pStats->IterationValues());
        });
    values.flow = doc->m_Flow;
    doc.reset();
    values.log = std::move(log.calls);
    values.messages = std::move(sink.messages);
    return values;
}

bool FoldIteration(CFenlowDoc& doc, IterationValues& values, std::vector<Message>& shown) {
    RunLog& log = TheRunLog();
    for (const RunLogCall& call : values.log) {
        switch (call.kind) {
        case RunLogCall::Kind::AddLine: log.AddLine(call.text); break;
        case RunLogCall::Kind::ClearLines: log.ClearLines(); break;
        case RunLogCall::Kind::SetRefreshOn: log.SetRefresh(true); break;
        case RunLogCall::Kind::SetRefreshOff: log.SetRefresh(false); break;
        case RunLogCall::Kind::Refresh: log.Refresh(); break;
        }
    }
    for (const Message& message : values.messages) {
        const bool seen = std::any_of(shown.begin(), shown.end(), [&message](const Message& m) {
            return m.kind == message.kind && m.text == message.text && m.caption == message.caption;
        });
        if (seen) continue;
        shown.push_back(message);
        Messages().Show(message);
    }
    if (values.stopped) {
        doc.m_RunStopped = true;
        return false;
    }

    doc.m_RunResults = std::move(values.runResults);
    if (values.breakageSummary) doc.m_BreakageSummary = std::move(values.breakageSummary);
    if (values.movementSummary) doc.m_MovementSummary = std::move(values.movementSummary);
    if (values.lengthClasses) doc.m_LengthClassTable = std::move(values.lengthClasses);
    AccumulateIteration(doc, values.iteration);
    AccumulateIterationSummaries(doc);
    if (doc.m_UseForestModel == 1) {
        std::size_t k = 0;
        ForEachSimulatedForest(doc, [&values, &k](RiparianForest& forest) {
            if (k < values.forests.size()) forest.m_pStats->TakeIterationValues(values.forests[k]);
            ++k;
        });
        AccumulateForestIteration(doc);
    }
    doc.m_Flow = values.flow;
    return true;
}

bool PerIterationRunner::RunIterations(CFenlowDoc& doc, int iterations, int years) {
    if (iterations <= 0) return true;
    const RunDraws draws = GatherRunDraws(doc);
    const int threads = std::clamp(m_Plan.threads, 1, std::min(iterations, 1024));
    // Iterations run ahead of the fold by at most this many.
    const int window = 2 * threads;

    std::mutex mutex;
    std::condition_variable changed;
    std::map<int, IterationValues> done;  // finished, not yet folded
    int next = 0;                         // next iteration to start
    int folded = 0;                       // iterations folded so far
    bool cancel = false;
    std::vector<int> yearReached(static_cast<std::size_t>(iterations), 0);

    const auto work = [&] {
        for (;;) {
            int i = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return cancel || next >= iterations || next < folded + window; });
                if (cancel || next >= iterations) return;
                i = next++;
            }
            IterationValues values;
            try {
                values = RunIteration(m_Plan, draws, iterations, years, i, &yearReached[static_cast<std::size_t>(i)]);
            } catch (const std::exception& error) {
                values = Failed(i, fmt::format("Iteration {} could not be run: {}", i, error.what()));
            }
            {
                std::lock_guard lock(mutex);
                done.emplace(i, std::move(values));
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) workers.emplace_back(work);

    std::vector<Message> shown;
    bool ok = true;
    for (int i = 0; i < iterations && ok; ++i) {
        IterationValues values;
        {
            std::unique_lock lock(mutex);
            while (done.find(i) == done.end()) {
                changed.wait_for(lock, std::chrono::milliseconds(100));
                if (doc.Progress() != nullptr && done.find(i) == done.end()) {
                    const int year = std::atomic_ref<int>(yearReached[static_cast<std::size_t>(i)]).load(
                        std::memory_order_relaxed);
                    lock.unlock();
                    doc.Progress()->OnYear(i, iterations, year, years);
                    lock.lock();
                }
            }
            values = std::move(done.at(i));
            done.erase(i);
        }
        if (beforeFold) beforeFold(values);
        ok = FoldIteration(doc, values, shown);
        {
            std::lock_guard lock(mutex);
            folded = i + 1;
            if (!ok) cancel = true;
        }
        changed.notify_all();
        if (doc.Progress() != nullptr) doc.Progress()->OnYear(i, iterations, years, years);
    }
    for (std::thread& worker : workers) worker.join();
    return ok;
}

PerIterationRunScope::PerIterationRunScope(CFenlowDoc& doc, const PerIterationPlan& plan)
    : m_Doc(doc),
      m_Runner(plan),
      m_Saved(std::make_unique<RandomStreams>()),
      m_RunWide(std::make_unique<RandomStreams>(IterationSeeds(plan.seed, kRunWideStreams))) {
    ModelContext& context = Context();
    m_Saved->CopyStateFrom(context.random);
    context.random.Reseed(IterationSeeds(plan.seed, 0));
    context.runStreams = m_RunWide.get();
    m_Doc.m_IterationRunner = &m_Runner;
}

PerIterationRunScope::~PerIterationRunScope() {
    m_Doc.m_IterationRunner = nullptr;
    ModelContext& context = Context();
    context.runStreams = nullptr;
    context.random.CopyStateFrom(*m_Saved);
}

int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return count;
    }
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? static_cast<int>(hardware) : 1;
}

}  // namespace qb
