#pragma once
// A small basin for the scenario tests: one section of four reaches, one of
// them 30 m wide (beyond the 25 m the Reach Environment dialog allows) and
// two sharing the name "Dup", opened in a scratch directory holding the
// shipped species files.

#include "core/FenlowDoc.h"
#include "io/BasinFile.h"
#include "io/RunSetup.h"
#include "io/ScenarioFile.h"
#include "io/ScenarioWriter.h"

#include "TestSupport.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace qb::test {

inline const char* const kScenarioBasin =
    "[treeFiles]\n"
    "count=0\n"
    "[logFile]\n"
    "count=0\n"
    "[section]\n"
    "count=1\n"
    "1=1,0,0,0,0,0,0,0\n"
    "[reaches]\n"
    "count=4\n"
    "1=1,NF-1,250,30,0.6,2,700,0,0,0\n"
    "2=1,Dup,300,3.2,0.8,2,610,0,0,0\n"
    "3=1,Dup,200,2.0,0.5,3,680,0,0,0\n"
    "4=1,Main,500,9.0,1.8,4,180,1,0,0\n";

class ScenarioTest : public ModelTest {
protected:
    ScenarioTest() {
        scratch.CopyExampleSpecies();
        scratch.Write("basin.bsn", kScenarioBasin);
        OpenFreshDocument();
    }

    // A new document on the basin, as a fresh process would have it.
    void OpenFreshDocument() {
        doc.reset();
        doc = std::make_unique<CFenlowDoc>();
        run = RunSetup{};
        EXPECT_TRUE(OpenBasinFile(*doc, "basin.bsn"));
        sink.messages.clear();
    }

    // A new model context (fresh random streams, default basin-wide values)
    // and a new document on the basin: what a new process starts from.
    void StartFreshProcess() {
        doc.reset();
        freshContext.reset();
        freshContext = std::make_unique<ScopedModelContext>();
        OpenFreshDocument();
    }

    ScenarioOutcome Read(const std::string& text) { return ReadScenarioText(text, "s.toml", *doc, run); }

    // The settings in force, as a written scenario.
    std::string Settings() { return ScenarioText(*doc, run).value_or("(not writable)"); }

    std::string Messages() const {
        std::vector<std::string> texts;
        for (const Message& m : sink.messages) texts.push_back(m.caption + ": " + m.text);
        return fmt::format("{}", fmt::join(texts, "\n"));
    }

    Reach& ReachAt(std::size_t index) { return *doc->m_Reaches.at(index); }

    ScratchDirectory scratch;
    std::unique_ptr<ScopedModelContext> freshContext;  // outlives the document registered in it
    std::unique_ptr<CFenlowDoc> doc;
    RunSetup run;
};

}  // namespace qb::test
