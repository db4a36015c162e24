/*
 * Tests replacing the basin held by an open document. The fixture writes two small basins into a
 * scratch directory and attaches a listener that counts requests to drop result tables; the tests
 * then open one basin after another and check what is replaced and what survives. Three outcomes
 * are told apart by the opened and replaced flags: a full replacement, a file that cannot be
 * opened and changes nothing, and a file that fails during reading, by which time the old basin is
 * already gone.
 */
#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "core/ResultTablesListener.h"
#include "io/OpenBasin.h"
#include "reports/TMatrix.h"
#include "stream/Reach.h"

#include "TestSupport.h"

#include <algorithm>

namespace qb {
namespace {

// Builds a basin of one section with one reach. The texts differ only in tree file and reach name,
// so these two show which basin a document holds.
std::string Basin(const std::string& treeFile, const std::string& reachName) {
    return "[treeFiles]\ncount=1\n1=" + treeFile +
           "\n[logFile]\ncount=0\n[section]\ncount=1\n1=1,0,0,0,0,0,0,1\n"
           "[reaches]\ncount=1\n1=1," + reachName + ",150,3.5,0.5,1,300,0,1,0\n";
}

// Counts the calls and adds up the tables that still existed at each.
struct Listener : ResultTablesListener {
    // Reads the document's result lists at the moment of the call, so doc must be set before the
    // listener is registered.
    void DropTables() override {
        ++drops;
        tablesLeftWhenDropped += doc->m_RunResults.size() + doc->m_MonteCarloResults.size();
    }
    const CFenlowDoc* doc = nullptr;
    int drops = 0;
    std::size_t tablesLeftWhenDropped = 0;
};

class OpenBasinTest : public test::ModelTest {
protected:
    OpenBasinTest() {
        scratch.CopyExampleSpecies();
        std::filesystem::create_directories(scratch.path() / "results/stream");
        std::filesystem::create_directories(scratch.path() / "results/forest");
        scratch.Write("a.tkf", "count=1\n1=PSME,1,60,3,0,0,1,-1,0,0\n");
        scratch.Write("b.tkf", "count=2\n1=TSHE,2,45,8,0,0,2,-1,0,0\n2=TSHE,5,45,8,0,0,2,-1,0,0\n");
        scratch.Write("a.bsn", Basin("a.tkf", "Upper A"));
        scratch.Write("b.bsn", Basin("b.tkf", "Lower B"));
        doc = std::make_unique<CFenlowDoc>();
        listener.doc = doc.get();
        doc->SetResultTablesListener(&listener);
        // Taken before a basin is opened, so it holds just the inputs that stay when basins are
        // exchanged.
        speciesInputs = doc->m_InputFilesRead;
    }

    std::vector<std::string> Reaches() const {
        std::vector<std::string> names;
        for (const auto& reach : doc->m_Reaches) names.push_back(reach->m_Name);
        return names;
    }

    test::ScratchDirectory scratch;
    // Declared before doc, so it is destroyed after the document that was given a pointer to it.
    Listener listener;
    std::unique_ptr<CFenlowDoc> doc;
    std::vector<std::string> speciesInputs;
};

TEST_F(OpenBasinTest, AnotherBasinReplacesTheOpenOneAndKeepsSpeciesAndSettings) {
    ASSERT_FALSE(speciesInputs.empty());
    ASSERT_TRUE(OpenBasinReplacing(*doc, "a.bsn").opened);
    ASSERT_TRUE(sink.messages.empty()) << sink.messages[0].text;
    doc->m_Years = 20;
    doc->m_PrintInterval = 5;
    doc->m_BreakageOn = 0;
    ASSERT_TRUE(doc->RunSingle(doc->m_Years));
    ASSERT_EQ(doc->m_RunResults.size(), 1u);
    const int dropsAfterRun = listener.drops;
    EXPECT_GE(dropsAfterRun, 1);  // the run rebuilt its tables
    const std::size_t species = doc->m_SpeciesList.size();

    ASSERT_TRUE(OpenBasinReplacing(*doc, "b.bsn").opened);
    EXPECT_EQ(Reaches(), std::vector<std::string>{"Lower B"});
    EXPECT_EQ(doc->m_TreeFileNames, std::vector<std::string>{"b.tkf"});
    {
        // Reading b into the emptied document gives what a fresh one reads.
        CollectingMessageSink quiet;
        SetMessageSink(&quiet);
        CFenlowDoc fresh;
        ASSERT_TRUE(OpenBasinReplacing(fresh, "b.bsn").opened);
        EXPECT_EQ(doc->m_InitialTrees.size(), fresh.m_InitialTrees.size());
        // Restored inside the block, since quiet is destroyed at its end and the context would
        // keep a dangling pointer.
        SetMessageSink(&sink);
    }
    Context().currentDocument = doc.get();  // the fresh one unregistered itself
    EXPECT_NE(doc->m_SectionTree.Root(), nullptr);
    EXPECT_TRUE(doc->m_RunResults.empty());
    EXPECT_TRUE(doc->m_RunTrees.empty());
    EXPECT_TRUE(doc->m_RunLogs.empty());
    // Told to drop the tables while they still existed.
    EXPECT_EQ(listener.drops, dropsAfterRun + 1);
    // The run left one entry in m_RunResults; a call made after the lists were cleared would have
    // added 0.
    EXPECT_GE(listener.tablesLeftWhenDropped, 1u);
    // Species and settings stay; the inputs are the species files and b's.
    EXPECT_EQ(doc->m_SpeciesList.size(), species);
    EXPECT_EQ(doc->m_Years, 20);
    EXPECT_EQ(doc->m_PrintInterval, 5);
    EXPECT_EQ(doc->m_BreakageOn, 0);
    // Order matters in this comparison: species files first, then the basin file, then the tree
    // file it names.
    std::vector<std::string> inputs = speciesInputs;
    inputs.insert(inputs.end(), {"b.bsn", "b.tkf"});
    EXPECT_EQ(doc->m_InputFilesRead, inputs);
    EXPECT_EQ(doc->m_InputFileDigests.count("a.tkf"), 0u);

    // The new basin runs as a freshly opened one.
    ASSERT_TRUE(doc->RunSingle(doc->m_Years));
    ASSERT_EQ(doc->m_RunResults.size(), 1u);
}

TEST_F(OpenBasinTest, AFileThatCannotBeOpenedLeavesTheOpenBasinUntouched) {
    ASSERT_TRUE(OpenBasinReplacing(*doc, "a.bsn").opened);
    const std::vector<std::string> inputs = doc->m_InputFilesRead;
    const std::size_t trees = doc->m_InitialTrees.size();
    const int drops = listener.drops;
    sink.messages.clear();
    const BasinOpening missing = OpenBasinReplacing(*doc, "missing.bsn");
    EXPECT_FALSE(missing.opened);
    EXPECT_FALSE(missing.replaced);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].caption, "File Error");
    EXPECT_EQ(Reaches(), std::vector<std::string>{"Upper A"});
    EXPECT_EQ(doc->m_InitialTrees.size(), trees);
    EXPECT_EQ(doc->m_InputFilesRead, inputs);
    EXPECT_EQ(listener.drops, drops);
}

TEST_F(OpenBasinTest, ABasinThatFailsPartWayStillReplacesTheOpenOne) {
    ASSERT_TRUE(OpenBasinReplacing(*doc, "a.bsn").opened);
    // The tree file entry is read before the nonsense line stops the reading, so b.tkf is listed
    // while no reach exists.
    scratch.Write("bad.bsn", "[treeFiles]\ncount=1\n1=b.tkf\nnonsense\n");
    const BasinOpening bad = OpenBasinReplacing(*doc, "bad.bsn");
    EXPECT_FALSE(bad.opened);
    EXPECT_TRUE(bad.replaced);
    EXPECT_TRUE(doc->m_Reaches.empty());
    EXPECT_EQ(doc->m_TreeFileNames, std::vector<std::string>{"b.tkf"});
}

}  // namespace
}  // namespace qb
