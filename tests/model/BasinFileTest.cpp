/*
 * Each test writes a basin file as text into a scratch directory, opens it with OpenBasinFile and
 * compares the resulting document and the collected messages with what is expected. The fixture
 * first lays down the species, tree and log files that the basin text refers to. Opening and
 * reading without error are separate results: many faulty files still open, with a message and
 * without the faulty entry, so the tests look at both. Section blocks stand before reach blocks
 * throughout, because a reach is added only when its section is already in the tree. A test that
 * opens several texts replaces the document and clears the messages itself.
 */
#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "forest/RiparianForest.h"
#include "io/BasinFile.h"
#include "stream/Log.h"
#include "stream/Reach.h"
#include "stream/Section.h"
#include "stream/SectionTree.h"

#include "TestSupport.h"

#include <fmt/format.h>

namespace qb {
namespace {

// Two tributaries (2 and 3) joining the main stem (1).
const std::string kFiles =
    "; a comment\n"
    "[treeFiles]\n"
    "count=1\n"
    "1=trees.tkf\n"
    "[logFile]\n"
    "count= 1\n"
    "1=logs.RLF\n";
// After the equals sign come the section's id and three reserved reals; the last field is the id
// of the section downstream, 0 for the outlet. Section 1 has to come first, since 2 and 3 flow
// into it and the downstream section is looked up when a line is placed.
const std::string kSections =
    "[section]\n"
    "count=3\n"
    "1=1,0.5,0.6,0.7,2,3,1,0\n"
    "2=2,0,0,0,0,0,0,1\n"
    "3=3,0,0,0,0,0,0,1\n";
// The fields are section id, name, length, width, spread of the width, site, elevation, region,
// tree file number and log file number. The last two count from 1 into the file lists above, and 0
// names no file. The reaches are kept in the order of these lines, not of the section ids, so the
// main stem is the third reach.
const std::string kReaches =
    "[reaches]\n"
    "count=3\n"
    "1=2,Trib A,150,3.5,0.5,1,300,0,1,1\n"
    "2=3,Trib B,200,4,0.6,3,250,0,0,0\n"
    "3=1,Main stem lower,400,8,1.2,4,120,1,0,0\n";

// Shared set-up for the tests: a scratch directory with small input files and an empty document to
// open into. The tree and log files have one or two entries, so that expected counts can be worked
// out by hand.
class BasinFileTest : public test::ModelTest {
protected:
    BasinFileTest() {
        scratch.CopyExampleSpecies();
        // The number after the species code says how often the tree counts: 1 for PSME and 2 for
        // TSHE, so these two lines give three initial trees.
        scratch.Write("trees.tkf", "count=2\n1=PSME,1,60,3,0,0,1,-1,0,0\n2=TSHE,2,45,8,0,0,2,-1,0,0\n");
        scratch.Write("logs.RLF", "count=1\n1=THPL,9,0,0,25,40,30,0,50,0,0\n");
        doc = std::make_unique<CFenlowDoc>();
    }
    // Each call overwrites the same b.bsn, so the path that appears in messages stays the same
    // from case to case. The result only tells whether the file opened; entries may have been
    // refused even when it is true.
    bool Open(const std::string& text) { return OpenBasinFile(*doc, scratch.Write("b.bsn", text).string()); }
    // Joins caption and text, so that one comparison of vectors checks the number, the order and
    // the exact wording of the messages.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const Message& m : sink.messages) texts.push_back(m.caption + ": " + m.text);
        return texts;
    }

    // Declared before the document, so it is destroyed after it and the directory outlasts the
    // document.
    test::ScratchDirectory scratch;
    std::unique_ptr<CFenlowDoc> doc;
};

TEST_F(BasinFileTest, ReadsTheNetworkAndTheFilesItNames) {
    // The order of the three parts matters: the file lists must be known before a reach refers to
    // them by number, and the sections before a reach refers to them by id.
    ASSERT_TRUE(Open(kFiles + kSections + kReaches));
    EXPECT_TRUE(sink.messages.empty()) << fmt::format("{}", fmt::join(Messages(), "\n"));
    EXPECT_EQ(doc->m_TreeFileNames, std::vector<std::string>{"trees.tkf"});
    EXPECT_EQ(doc->m_LogFileNames, std::vector<std::string>{"logs.RLF"});
    EXPECT_EQ(doc->m_SectionTree.Count(), 3);
    SectionNode* root = doc->m_SectionTree.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_Section->m_Id, 1);
    // The third reserved real on the line of section 1, which reads 0.5, 0.6, 0.7.
    EXPECT_FLOAT_EQ(root->m_Section->m_ReservedReals[2], 0.7f);

    ASSERT_EQ(doc->m_Reaches.size(), 3u);
    const Reach& a = *doc->m_Reaches[0];
    EXPECT_EQ(a.m_Name, "Trib A");
    EXPECT_FLOAT_EQ(a.m_Length, 150.0f);
    EXPECT_FLOAT_EQ(a.m_Width, 3.5f);
    EXPECT_FLOAT_EQ(a.m_WidthSd, 0.5f);
    EXPECT_EQ(a.m_Elevation, 300);
    // The file counts site columns from 1 and the model from 0, so the 1 on Trib A's line becomes
    // 0.
    EXPECT_EQ(a.m_LeftForest.m_SiteColumn[0], 0);
    EXPECT_EQ(doc->m_Reaches[1]->m_RightForest.m_SiteColumn[3], 1);
    EXPECT_EQ(doc->m_Reaches[2]->m_Name, "Main stem lower") << "names of 16 or more characters are kept whole";
    EXPECT_EQ(BasinWide().GeographicRegion, 1) << "the last reach line wins";

    EXPECT_EQ(doc->m_InitialTrees.size(), 3u) << "2 trees, the second counted twice";
    ASSERT_EQ(doc->m_InitialLogs.size(), 1u);
    // Only Trib A ends its line with log file number 1, so the single log must point to that very
    // reach object in the document, not to a copy.
    EXPECT_EQ(doc->m_InitialLogs[0]->m_pReach, &a);

    // Wood leaving the tributary's last reach enters the main stem.
    SectionNode* trib = doc->m_SectionTree.FindById(2);
    ASSERT_NE(trib, nullptr);
    EXPECT_EQ(trib->m_Section->NextReach(&a), doc->m_Reaches[2].get());
}

// One basin text with its expected outcome. The fields are independent: a file can open and still
// leave messages, and `reaches` counts only the reaches that were really added.
struct BasinCase {
    const char* what;
    std::string text;
    bool opens;
    std::size_t reaches;
    std::vector<std::string> messages;
};

TEST_F(BasinFileTest, GrammarAndMessages) {
    // Built in advance because some expected messages end with the path; it has to be the name
    // that Open writes to.
    const std::string path = (scratch.path() / "b.bsn").string();
    // Some cases need care when edited. The NUL case passes its length of 11 (one NUL, nine
    // characters of header, one line end); without it the string would stop at the NUL and become
    // the empty file, which opens. Region 2147483648 is one more than a 32-bit int holds, yet the
    // message must show it unchanged, so the range has to be checked before the value is narrowed.
    // In the indented case the [reaches] header is used up as the missing entry, which leaves
    // `count=3` standing where a header is expected.
    const std::vector<BasinCase> cases = {
        {"headers are told by their second letter", kFiles + "[Sections]\ncount=1\n1=1,0,0,0,0,0,0,0\n[REACH]\ncount=1\n1=1,R,100,5,0,1,100,0,0,0\n",
         true, 1, {}},
        {"an unknown header, then its entries cannot start a section",
         "[xsection]\ncount=1\n1=1,0,0,0,0,0,0,0\n", false, 0,
         {"File Error: Invalid Section reading section:  [xsection]\n",
          "File Error: OnOpenDoc::Unexpected leading character reading file: " + path}},
        {"an indented entry is skipped and the next header taken for it",
         kFiles + "[section]\ncount=1\n 1=1,0,0,0,0,0,0,0\n" + kReaches, false, 0,
         {"File Error: Invalid section description read section 0",
          "File Error: OnOpenDoc::Unexpected leading character reading file: " + path}},
        {"a bad count line", "[treeFiles]\ncount 1\n", true, 0,
         {"File Error: Invalid Count reading Section: [treeFiles], Line:  count 1\n"}},
        {"a file that ends inside [reaches] opens with what was read", kFiles + kSections + "[reaches]\ncount=3\n1=2,Trib A,150,3.5,0.5,1,300,0,0,0\n",
         true, 1, {"File Error: Premature End of File reading Section: [reaches]"}},
        {"a reach in an unknown section is not added", kSections + "[reaches]\ncount=1\n1=9,X,100,5,0,1,100,0,0,0\n",
         true, 0, {"Section Error: Unable to locate section in reach description... Section ID = 9"}},
        {"a tree file number past the list is an invalid entry", kFiles + kSections + "[reaches]\ncount=1\n1=1,X,100,5,0,1,100,0,2,0\n",
         true, 0, {"File Error: Invalid section description reading reach 1"}},
        {"a log file number past the list is an invalid entry", kSections + "[reaches]\ncount=1\n1=1,X,100,5,0,1,100,0,0,1\n",
         true, 0, {"File Error: Invalid section description reading reach 1"}},
        {"a later section naming 0 is not placed", "[section]\ncount=2\n1=1,0,0,0,0,0,0,0\n2=2,0,0,0,0,0,0,0\n[reaches]\ncount=1\n1=2,X,100,5,0,1,100,0,0,0\n",
         true, 0, {"Section Error: Unable to locate section in reach description... Section ID = 2"}},
        {"data must start in column 1", "count=1\n", false, 0,
         {"File Error: OnOpenDoc::Unexpected leading character reading file: " + path}},
        {"an empty file opens", "", true, 0, {}},
        {"a line that starts with a NUL byte is data, not a skipped line", std::string("\0[section]\n", 11), false, 0,
         {"File Error: OnOpenDoc::Unexpected leading character reading file: " + path}},
        {"a premature end in the file lists", "[treeFiles]\ncount=2\n1=a.tkf\n", true, 0,
         {"File Error: Premature End of File reading file: [treeFiles] "}},
        {"a misnumbered log file entry", "[logFile]\ncount=1\n2=a.RLF\n", true, 0,
         {"File Error: Invalid section description read LogFiles 2"}},
        {"region 1 and the edges of the reach fields", kSections + "[reaches]\ncount=1\n1=1,X,100000,1000,1000,1,10000,1,0,0\n",
         true, 1, {}},
        {"a region outside 0..1", kSections + "[reaches]\ncount=1\n1=1,X,100,5,0,1,100,2,0,0\n", true, 0,
         {"File Error: Invalid section description reading reach 1: region 2 is outside 0..1"}},
        {"a negative region", kSections + "[reaches]\ncount=1\n1=1,X,100,5,0,1,100,-1,0,0\n", true, 0,
         {"File Error: Invalid section description reading reach 1: region -1 is outside 0..1"}},
        {"a region beyond the integers", kSections + "[reaches]\ncount=1\n1=1,X,100,5,0,1,100,2147483648,0,0\n", true, 0,
         {"File Error: Invalid section description reading reach 1: region 2147483648 is outside 0..1"}},
        {"a length that is no number", kSections + "[reaches]\ncount=1\n1=1,X,nan,5,0,1,100,0,0,0\n", true, 0,
         {"File Error: Invalid section description reading reach 1: length nan is outside 0..100000"}},
        {"a length past the limit", kSections + "[reaches]\ncount=1\n1=1,X,1e11,5,0,1,100,0,0,0\n", true, 0,
         {"File Error: Invalid section description reading reach 1: length 100000000000 is outside 0..100000"}},
        {"a negative width", kSections + "[reaches]\ncount=1\n1=1,X,100,-0.5,0,1,100,0,0,0\n", true, 0,
         {"File Error: Invalid section description reading reach 1: width -0.5 is outside 0..1000"}},
        {"a section whose reserved value is infinite", "[section]\ncount=1\n1=1,inf,0,0,0,0,0,0\n", true, 0,
         {"File Error: Invalid section description read section 1: reserved value 1 inf is outside -3e+38..3e+38"}},
        {"a comment longer than a line piece: its tail is read as a data line",
         std::string(";").append(300, 'x').append("\n"), false, 0,
         {"File Error: OnOpenDoc::Unexpected leading character reading file: " + path}},
    };
    for (const BasinCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document and an empty sink for each case, so that the counts and messages belong
        // to this text alone.
        doc = std::make_unique<CFenlowDoc>();
        sink.messages.clear();
        EXPECT_EQ(Open(c.text), c.opens);
        EXPECT_EQ(doc->m_Reaches.size(), c.reaches);
        // The whole list is compared, so an extra message fails a case just as a missing one does.
        EXPECT_EQ(Messages(), c.messages);
    }
}

// Names of 150 and 40 characters still fit on one line piece and must come back complete; only the
// line of 300 characters further down is split.
TEST_F(BasinFileTest, LongNamesAndLongLinesAreReadWithoutOverrun) {
    const std::string longFile(150, 'f');
    scratch.Write(longFile, "count=1\n1=PSME,1,60,3,0,0,1,-1,0,0\n");
    const std::string longName(40, 'n');
    // The 1 before the final 0 refers to the long file name, so the tree count below also proves
    // that the file was found under its full name.
    const std::string text = "[treeFiles]\ncount=1\n1=" + longFile + "\n" + kSections +
                             "[reaches]\ncount=1\n1=1," + longName + ",100,5,0,1,100,0,1,0\n";
    EXPECT_TRUE(Open(text)) << fmt::format("{}", fmt::join(Messages(), "\n"));
    ASSERT_EQ(doc->m_TreeFileNames.size(), 1u);
    EXPECT_EQ(doc->m_TreeFileNames[0], longFile);
    ASSERT_EQ(doc->m_Reaches.size(), 1u);
    EXPECT_EQ(doc->m_Reaches[0]->m_Name, longName);
    EXPECT_EQ(doc->m_InitialTrees.size(), 1u);

    // A data line longer than a line piece is read as several lines: here
    // the tail of a 300-character comment-less line is taken for a header.
    sink.messages.clear();
    doc = std::make_unique<CFenlowDoc>();
    // With count=0 there are no entries to read, so the long line is met where a header is
    // expected. The open fails and leaves two messages.
    EXPECT_FALSE(Open("[treeFiles]\ncount=0\n[" + std::string(300, 'x') + "\n"));
    EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(BasinFileTest, SectionsAndReachesAreCapped) {
    // The limits belong to the document and have to be lowered before the file is opened. They are
    // set one below what the text holds: three sections against 2, two reaches against 1.
    doc->m_MaxSections = 2;
    doc->m_MaxReaches = 1;
    // Reach B names section 2, which is still within the section limit, so it is the reach limit
    // alone that keeps B out. Reaching a limit leaves a message, but the file opens.
    EXPECT_TRUE(Open(kSections + "[reaches]\ncount=2\n1=1,A,100,5,0,1,100,0,0,0\n2=2,B,100,5,0,1,100,0,0,0\n"));
    EXPECT_EQ(doc->m_SectionTree.Count(), 2);
    EXPECT_EQ(doc->m_Reaches.size(), 1u);
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "File Error: Too many sections in the basin file: more than 2 (the limit of sections)",
                              "File Error: Too many reaches in the basin file: more than 1 (the limit of reaches)"}));
}

// A section is looked up downstream before it is placed, so one that names
// itself never finds itself: first in the file it is the outlet, later (its
// id not yet in the tree) it is a second root and left out, and with its id
// already in the tree (a repeated id) it flows into the earlier section.
TEST_F(BasinFileTest, ASectionNamingItselfDownstreamIsPlacedByTheSectionsBeforeIt) {
    // Three self-naming lines, one for each outcome: id 1 comes first and becomes the outlet, id 2
    // finds nothing downstream, and the repeated id 1 finds the outlet.
    ASSERT_TRUE(Open("[section]\ncount=3\n"
                     "1=1,0,0,0,0,0,0,1\n"
                     "2=2,0,0,0,0,0,0,2\n"
                     "3=1,0,0,0,0,0,0,1\n"
                     "[reaches]\ncount=1\n1=1,A,100,5,0,1,100,0,0,0\n"));
    const SectionNode* root = doc->m_SectionTree.Root();
    ASSERT_NE(root, nullptr);
    // The two sections counted are both of id 1; the one with id 2 has no place in the tree.
    EXPECT_EQ(doc->m_SectionTree.Count(), 2);
    EXPECT_EQ(root->m_Section->m_Id, 1);
    ASSERT_NE(root->m_FirstUpstream, nullptr);
    EXPECT_EQ(root->m_FirstUpstream->m_Section->m_Id, 1);
    EXPECT_EQ(root->m_SecondUpstream, nullptr);
    EXPECT_EQ(doc->m_SectionTree.FindById(2), nullptr);
    // For a repeated id the search returns the earlier section, here the root, and not the one
    // upstream of it.
    EXPECT_EQ(doc->m_SectionTree.FindById(1), root);
}

TEST_F(BasinFileTest, AMissingFileFailsToOpen) {
    // Unlike an empty file, which opens, a missing one is a failure. The message repeats the name
    // as it was passed in.
    EXPECT_FALSE(OpenBasinFile(*doc, "nowhere.bsn"));
    EXPECT_EQ(Messages(), std::vector<std::string>{"File Error: Error opening file: nowhere.bsn"});
}

}  // namespace
}  // namespace qb
