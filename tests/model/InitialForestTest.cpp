// The initial forest plot file reader: layout, species by acronym, its
// messages, the C locale, and the stands shipped with the example basin.

#include "ForestTestSupport.h"

#include "forest/InitialForest.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

namespace qb {
namespace {

class InitialForestTest : public test::ForestTest {
protected:
    // Reads `text` as an initial forest file; the entry is kept by the document.
    InitialForest& Read(const std::string& text, const std::string& name = "stand.ini") {
        scratch.Write(name, text);
        doc->m_InitialForests.push_back(InitialForest{name, {}});
        InitialForest& entry = doc->m_InitialForests.back();
        ReadInitialForestFile(*doc, entry);
        return entry;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Message& m : sink.messages) {
            EXPECT_EQ(m.caption, "File Error");
            texts.push_back(m.text);
        }
        return texts;
    }
};

TEST_F(InitialForestTest, ReadsTreesOfAnyLoadedSpeciesAfterCommentsAndHeaders) {
    for (const char* end : {"\n", "\r\n"}) {
        SCOPED_TRACE(end == std::string("\n") ? "LF" : "CRLF");
        sink.messages.clear();
        const std::string e = end;
        const InitialForest& entry = Read("; a mixed stand" + e + "[trees]" + e + "\tindented" + e + " blank-led" + e +
                                          e + "count= 3" + e + "1=PSME,35.0,1.5,2.5" + e + "2=TSHE,12.5,0,0" + e +
                                          "3=ALRU,8,0,0" + e + "4=THPL,20,0,0" + e);
        EXPECT_TRUE(sink.messages.empty());
        ASSERT_EQ(entry.trees.Count(), 3u);
        const std::vector<std::pair<std::string, int>> species = {{"PSME", 1}, {"TSHE", 2}, {"ALRU", 4}};
        for (std::uint32_t i = 0; i < 3; ++i) {
            const Tree& t = *entry.trees[i];
            EXPECT_EQ(t.species, species[i].first);
            ASSERT_NE(t.m_pSpecies, nullptr);
            EXPECT_EQ(t.m_pSpecies->Acronym, species[i].first);
            EXPECT_EQ(t.m_SpeciesNumber, species[i].second);
            EXPECT_EQ(t.m_YearEstablished, 0);
            EXPECT_EQ(t.m_GrowthStartYear, 0);
            EXPECT_TRUE(t.m_Alive);
        }
        EXPECT_FLOAT_EQ(entry.trees[0]->m_DBH, 35.0f);
        EXPECT_FLOAT_EQ(entry.trees[0]->m_DistToBank, 1.5f);
        EXPECT_FLOAT_EQ(entry.trees[0]->m_DistDownStream, 2.5f);
        EXPECT_FLOAT_EQ(entry.trees[2]->m_DBH, 8.0f);
    }
}

TEST_F(InitialForestTest, ProblemsAreReportedAndTheTreesBeforeThemKept) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t trees;
        std::string message;  // "" for none
    };
    const std::string reading = "Trouble reading in trees in forest INI plot. in stand.ini";
    const std::string matching = "Trouble matching species in forest INI plot. in stand.ini";
    const std::string counting = "Buffer in loading forest initial plot file didn't meet correct count. in stand.ini";
    const std::vector<Case> cases = {
        {"second tree line numbered 3", "count=3\n1=PSME,35,0,0\n3=PSME,20,0,0\n", 1, reading},
        {"unknown acronym", "count=2\n1=PSME,35,0,0\n2=ABGR,20,0,0\n", 1, matching},
        {"acronyms are case-sensitive", "count=1\n1=psme,35,0,0\n", 0, matching},
        {"fewer tree lines than the count", "count=3\n1=PSME,35,0,0\n2=PSME,20,0,0\n", 2, reading},
        {"a comment between tree lines", "count=2\n1=PSME,35,0,0\n; note\n2=PSME,20,0,0\n", 1, reading},
        {"a tree line short of a value", "count=1\n1=PSME,35,0\n", 0, reading},
        {"a line beyond 99 characters goes on as the next line",
         "count=2\n1=PSME,35,0,0" + std::string(100, ' ') + "\n2=PSME,20,0,0\n", 1, reading},
        {"no count line", "; only comments\n[trees]\n", 0, counting},
        {"a count line not first", "1=PSME,35,0,0\ncount=1\n", 0, counting},
        {"an empty file", "", 0, counting},
        {"count 0", "count=0\n1=PSME,35,0,0\n", 0, ""},
        {"a negative count", "count=-2\n", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sink.messages.clear();
        const InitialForest& entry = Read(c.text);
        EXPECT_EQ(entry.trees.Count(), c.trees);
        EXPECT_EQ(Texts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }

    sink.messages.clear();
    doc->m_InitialForests.push_back(InitialForest{"missing.ini", {}});
    ReadInitialForestFile(*doc, doc->m_InitialForests.back());
    EXPECT_EQ(doc->m_InitialForests.back().trees.Count(), 0u);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Can't read tree.ini file. in missing.ini"});
}

TEST_F(InitialForestTest, NumbersReadInTheCLocaleWhateverTheUserLocale) {
    test::DecimalCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale available";
    const InitialForest& entry = Read("count=1\n1=PSME,35.5,1.25,0\n");
    ASSERT_EQ(entry.trees.Count(), 1u);
    EXPECT_FLOAT_EQ(entry.trees[0]->m_DBH, 35.5f);
    EXPECT_FLOAT_EQ(entry.trees[0]->m_DistToBank, 1.25f);
    EXPECT_TRUE(sink.messages.empty());
}

// The three stands shipped beside the example basin.
TEST_F(InitialForestTest, ExampleStandsReadWithoutAMessage) {
    struct Stand {
        const char* file;
        std::size_t minTrees, maxTrees;  // trees in one 25 m plot
        const char* dominant;            // species with the most basal area
    };
    const std::vector<Stand> stands = {
        {"young-douglas-fir.ini", 40, 60, "PSME"},
        {"mature-conifer.ini", 15, 30, "PSME"},
        {"streamside-alder.ini", 35, 70, "ALRU"},
    };
    for (const Stand& s : stands) {
        SCOPED_TRACE(s.file);
        sink.messages.clear();
        const std::filesystem::path from = std::filesystem::path(QUILLBROOK_EXAMPLES) / "cedar-fork" / s.file;
        ASSERT_TRUE(std::filesystem::exists(from));
        std::filesystem::copy_file(from, scratch.path() / s.file, std::filesystem::copy_options::overwrite_existing);
        doc->m_InitialForests.push_back(InitialForest{s.file, {}});
        InitialForest& entry = doc->m_InitialForests.back();
        ReadInitialForestFile(*doc, entry);
        EXPECT_TRUE(sink.messages.empty());
        EXPECT_GE(entry.trees.Count(), s.minTrees);
        EXPECT_LE(entry.trees.Count(), s.maxTrees);
        std::map<std::string, double> basalArea;
        for (const Tree* t : entry.trees) {
            EXPECT_GT(t->m_DBH, 0.0f);
            EXPECT_LT(t->m_DBH, 300.0f);
            basalArea[t->species] += static_cast<double>(t->m_DBH) * t->m_DBH;
        }
        const auto top = std::max_element(basalArea.begin(), basalArea.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
        EXPECT_EQ(top->first, s.dominant);
    }
}

}  // namespace
}  // namespace qb
