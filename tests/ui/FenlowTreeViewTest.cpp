// The basin tree, driven offscreen on the example basin and small basins
// written here: its items and records, the section order, what is expanded,
// rebuilding, and what a double-click or right-click asks for.

#include "BasinTestSupport.h"

#include "forest/Species.h"
#include "stream/Reach.h"
#include "ui/tree/FenlowTreeView.h"
#include "ui/tree/TreeIcons.h"

#include <QSignalSpy>
#include <QtTest/QtTest>

#include <set>

using qb::ui::CFenlowTreeView;
using qb::ui::TreeItemType;
using qb::ui::TreeObject;

namespace {

// A basin file that adds two reaches to sections 1 and 2 of the open basin.
std::string TwoMoreReaches() {
    // The zero counts mean this file brings no sections of its own, so its reaches go into
    // sections that are already open. The value after each equals sign is the section number:
    // Lower ends up under section 1.
    return "[treeFiles]\ncount=0\n[logFile]\ncount=0\n[section]\ncount=0\n"
           "[reaches]\ncount=2\n1=1,Lower,100,2,0,1,500,0,0,0\n2=2,Spring,100,2,0,1,500,0,0,0\n";
}

// Reads direct children only, in the order shown, so comparing the list with an expected one
// checks the number, the texts and the order at once.
QStringList ChildTexts(const QTreeWidgetItem* item) {
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i) texts << item->child(i)->text(0);
    return texts;
}

// Looks at direct children only and needs the exact text. The first match wins, and null comes
// back when there is none.
QTreeWidgetItem* Child(QTreeWidgetItem* item, const QString& text) {
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->text(0) == text) return item->child(i);
    return nullptr;
}

// Reads the item's indicator policy rather than its child count, so a folder that holds nothing
// can still count as marked.
bool MarkedWithChildren(const QTreeWidgetItem* item) {
    return item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

// Every item of the tree, parents before children.
QList<QTreeWidgetItem*> AllItems(QTreeWidget& tree) {
    QList<QTreeWidgetItem*> items;
    // The iterator also visits items under collapsed parents, so the list is complete even when
    // only the root is expanded.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) items << *it;
    return items;
}

// Sends the events a user's double-click would give. The rectangle is read after scrolling because
// scrolling moves the item, and it is in viewport coordinates, so the events go to the viewport.
void DoubleClick(QTreeWidget& tree, QTreeWidgetItem* item) {
    tree.scrollToItem(item);
    const QPoint at = tree.visualItemRect(item).center();
    // The single click makes this the pressed item. QTreeView takes a double-click on an item
    // other than the last pressed one as a plain press, so without this step nothing would open or
    // expand.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

// Each slot builds its own document and tree and the class holds no state, so the tests can run
// alone or in any order.
class FenlowTreeViewTest : public QObject {
    Q_OBJECT
private slots:
    // The example basin: texts, order, has-children marks and records of
    // every item, and only the root expanded.
    void buildsTheExampleBasin() {
        qb::test::ExampleDocument basin;
        QVERIFY(basin.Open());
        CFenlowTreeView tree;
        QCOMPARE(CFenlowTreeView::Instance(), &tree);
        tree.Rebuild(*basin.doc, QStringLiteral("quillbrook.bsn"));

        QCOMPARE(tree.topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree.topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("quillbrook.bsn"));
        // The extra parentheses keep the commas of the braced list from being read as separate
        // macro arguments.
        QCOMPARE(ChildTexts(root), (QStringList{"Environment", "Species", "Sections"}));

        QStringList commonNames;
        // The expected names come from the model in its own order, so the test follows the species
        // list. The size check below keeps two empty lists from passing as equal.
        for (const auto& species : basin.doc->m_SpeciesList) commonNames << QString::fromStdString(species->CommonName);
        QCOMPARE(commonNames.size(), 4);
        QCOMPARE(ChildTexts(Child(root, "Species")), commonNames);

        QTreeWidgetItem* sections = Child(root, "Sections");
        QCOMPARE(ChildTexts(sections), (QStringList{"Section: 1", "Section: 2", "Section: 3"}));
        // Row s belongs to the section in tree row s, so reachesOf[1] holds the reaches of
        // "Section: 2".
        const QStringList reachesOf[] = {{"Reach: Main-1", "Reach: Main-2", "Reach: Main-3"},
                                         {"Reach: NF-1", "Reach: NF-2"},
                                         {"Reach: SF-1", "Reach: SF-2"}};
        for (int s = 0; s < 3; ++s) {
            QTreeWidgetItem* section = sections->child(s);
            QCOMPARE(ChildTexts(section), QStringList{"Reaches"});
            QTreeWidgetItem* reaches = section->child(0);
            QCOMPARE(ChildTexts(reaches), reachesOf[s]);
            for (int r = 0; r < reaches->childCount(); ++r)
                QCOMPARE(ChildTexts(reaches->child(r)), QStringList{"Environment"});
        }

        // Records: (object, level, type) and the has-children mark by item.
        struct Expected {
            TreeObject object;
            int level;
            TreeItemType type;
            bool hasChildren;
        };
        // Works out the wanted record from the item's text and parent alone, without asking the
        // tree for its data, so the two can be compared independently. The index is left out and
        // checked separately below.
        const auto expected = [&](const QTreeWidgetItem* item) -> Expected {
            const QString text = item->text(0);
            const QTreeWidgetItem* parent = item->parent();
            if (!parent) return {TreeObject::None, 2, TreeItemType::Root, true};
            // This text occurs at two depths: directly under the root it stands for the whole
            // document, and under a reach for that reach. Only the parent tells them apart.
            if (text == "Environment")
                return parent == root ? Expected{TreeObject::Document, 2, TreeItemType::Environment, false}
                                      : Expected{TreeObject::Reach, 0, TreeItemType::Environment, false};
            if (text == "Species") return {TreeObject::Document, 2, TreeItemType::SpeciesFolder, true};
            if (text == "Sections") return {TreeObject::Document, 2, TreeItemType::SectionsFolder, true};
            if (text.startsWith("Section: ")) return {TreeObject::Section, 1, TreeItemType::Section, true};
            if (text == "Reaches") return {TreeObject::Section, 1, TreeItemType::ReachesFolder, true};
            if (text.startsWith("Reach: ")) return {TreeObject::Reach, 0, TreeItemType::Reach, true};
            // Whatever matched no text above is taken for a species, so a species whose common
            // name was "Species" or began with "Reach: " would be given the wrong expectation.
            return {TreeObject::Species, 3, TreeItemType::Species, false};
        };
        const QList<QTreeWidgetItem*> items = AllItems(tree);
        // Equal counts show that no record is left over; the loop then shows that no item lacks
        // one.
        QCOMPARE(tree.RecordCount(), items.size());
        for (QTreeWidgetItem* item : items) {
            const qb::ui::TreeItemData* data = tree.ItemData(item);
            // Leaves the test before the null pointer is used below, and prints the text of the
            // item without a record.
            QVERIFY2(data, qPrintable(item->text(0)));
            const Expected want = expected(item);
            QCOMPARE(data->object, want.object);
            QCOMPARE(data->level, want.level);
            QCOMPARE(data->type, want.type);
            QCOMPARE(MarkedWithChildren(item), want.hasChildren);
            QCOMPARE(item->isExpanded(), item == root);
            QVERIFY(!item->icon(0).isNull());
        }

        // Records name the model object they show.
        QTreeWidgetItem* nf2 = Child(sections->child(1)->child(0), "Reach: NF-2");
        // For a reach and its environment the index is a position in m_Reaches, so looking it up
        // there must give the reach the branch is named after.
        const int reachIndex = tree.ItemData(nf2->child(0))->index;
        QCOMPARE(basin.doc->m_Reaches.at(reachIndex)->m_Name, std::string("NF-2"));
        // For a section the index is the number shown, not a row: the third section sits in row 2
        // and its record holds 3.
        QCOMPARE(tree.ItemData(sections->child(2))->index, 3);
        const QTreeWidgetItem* third = Child(root, "Species")->child(2);
        QCOMPARE(QString::fromStdString(basin.doc->m_SpeciesList.at(tree.ItemData(third)->index)->CommonName),
                 third->text(0));
    }

    // Sections appear by number whatever their place in the network; a
    // number between 1 and the count that no section carries is skipped.
    void listsSectionsInNumberOrder_data() {
        // The column names and types must match the QFETCH lines of the test function, which runs
        // once for each row added here.
        QTest::addColumn<QString>("sectionLines");
        QTest::addColumn<QStringList>("listed");
        // The first value after each equals sign is the section number. Here number 2 is stored
        // first, yet the tree must list section 1 before it.
        QTest::newRow("stored 2, 1, 3") << "count=3\n1=2,0,0,0,0,0,0,0\n2=1,0,0,0,0,0,0,2\n3=3,0,0,0,0,0,0,2\n"
                                        << QStringList{"Section: 1", "Section: 2", "Section: 3"};
        QTest::newRow("stored 3, 2, 1") << "count=3\n1=3,0,0,0,0,0,0,0\n2=2,0,0,0,0,0,0,3\n3=1,0,0,0,0,0,0,2\n"
                                        << QStringList{"Section: 1", "Section: 2", "Section: 3"};
        // The count is 3 and the numbers are 1, 3 and 4. Number 2 belongs to no section and 4 lies
        // above the count, so just 1 and 3 are listed.
        QTest::newRow("number 2 missing") << "count=3\n1=1,0,0,0,0,0,0,0\n2=3,0,0,0,0,0,0,1\n3=4,0,0,0,0,0,0,1\n"
                                          << QStringList{"Section: 1", "Section: 3"};
    }
    void listsSectionsInNumberOrder() {
        QFETCH(QString, sectionLines);
        QFETCH(QStringList, listed);
        qb::test::ExampleDocument basin;
        qb::test::WriteFile("order.bsn", "[treeFiles]\ncount=0\n[logFile]\ncount=0\n[section]\n" +
                                            sectionLines.toStdString() + "[reaches]\ncount=0\n");
        QVERIFY(basin.Open("order.bsn"));
        CFenlowTreeView tree;
        tree.Rebuild(*basin.doc, QStringLiteral("order.bsn"));
        QTreeWidgetItem* sections = Child(tree.topLevelItem(0), "Sections");
        QCOMPARE(ChildTexts(sections), listed);
        // The file has no reaches, so every section must still carry its folder with nothing in
        // it.
        for (int i = 0; i < sections->childCount(); ++i) {
            QTreeWidgetItem* reaches = sections->child(i)->child(0);
            QCOMPARE(reaches->childCount(), 0);
            QVERIFY(MarkedWithChildren(reaches));  // empty folders still marked
        }
    }

    // A document without species or sections keeps its folders, marked as
    // having children; double-clicking them asks for nothing.
    void emptyDocumentKeepsItsFolders() {
        qb::test::ExampleDocument basin;
        // The document is never opened here, so it has no sections from a basin file; clearing the
        // species as well leaves both folders empty.
        basin.doc->m_SpeciesList.clear();
        CFenlowTreeView tree;
        tree.resize(300, 400);
        tree.show();
        // The clicks need the item positions of a window that is laid out and exposed, so the test
        // waits before it sends any.
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.Rebuild(*basin.doc, QString());
        QTreeWidgetItem* root = tree.topLevelItem(0);
        QCOMPARE(ChildTexts(root), (QStringList{"Environment", "Species", "Sections"}));
        QSignalSpy species(&tree, &CFenlowTreeView::speciesRequested);
        QSignalSpy reach(&tree, &CFenlowTreeView::reachEnvironmentRequested);
        QSignalSpy basinEnv(&tree, &CFenlowTreeView::basinEnvironmentRequested);
        for (const char* folder : {"Species", "Sections"}) {
            QTreeWidgetItem* item = Child(root, folder);
            QCOMPARE(item->childCount(), 0);
            QVERIFY(MarkedWithChildren(item));
            DoubleClick(tree, item);
        }
        // Counts cannot be negative, so a sum of zero means that none of the three signals was
        // sent.
        QCOMPARE(species.count() + reach.count() + basinEnv.count(), 0);
    }

    // A double-click on a leaf asks for its dialog; on an item with children
    // it only expands or collapses it; a right-click does nothing.
    void doubleClickAsksForTheLeafsDialog() {
        qb::test::ExampleDocument basin;
        QVERIFY(basin.Open());
        CFenlowTreeView tree;
        tree.resize(300, 600);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.Rebuild(*basin.doc, QStringLiteral("quillbrook.bsn"));
        QSignalSpy species(&tree, &CFenlowTreeView::speciesRequested);
        QSignalSpy reach(&tree, &CFenlowTreeView::reachEnvironmentRequested);
        QSignalSpy basinEnv(&tree, &CFenlowTreeView::basinEnvironmentRequested);
        // Captures the spies by reference, so each call gives the total of all requests up to that
        // moment.
        const auto asked = [&] { return species.count() + reach.count() + basinEnv.count(); };

        QTreeWidgetItem* root = tree.topLevelItem(0);
        QTreeWidgetItem* sections = Child(root, "Sections");
        // After a rebuild only the root is open, so this first double-click expands the folder.
        // The ones that follow each open one more level, which brings the next item into view.
        DoubleClick(tree, sections);
        QVERIFY(sections->isExpanded());
        QTreeWidgetItem* section2 = Child(sections, "Section: 2");
        DoubleClick(tree, section2);
        QTreeWidgetItem* reaches = section2->child(0);
        DoubleClick(tree, reaches);
        QTreeWidgetItem* sf = Child(reaches, "Reach: NF-2");
        DoubleClick(tree, sf);
        QVERIFY(sf->isExpanded());
        QCOMPARE(asked(), 0);
        // The same gesture on the open folder closes it again. The items below keep their own
        // expanded state while hidden.
        DoubleClick(tree, sections);
        QVERIFY(!sections->isExpanded());
        QCOMPARE(asked(), 0);

        DoubleClick(tree, Child(root, "Environment"));
        QCOMPARE(basinEnv.count(), 1);

        DoubleClick(tree, Child(root, "Species"));
        // Row 1 among the species is also position 1 in the species list, and that is the argument
        // the signal must carry below.
        QTreeWidgetItem* hemlock = Child(root, "Species")->child(1);
        DoubleClick(tree, hemlock);
        QCOMPARE(species.count(), 1);
        QCOMPARE(species.at(0).at(0).toInt(), 1);

        // Opening the folder again shows the whole branch at once, since the section, its reaches
        // and the reach were left expanded. The environment below the reach can then be clicked.
        DoubleClick(tree, sections);
        DoubleClick(tree, sf->child(0));
        QCOMPARE(reach.count(), 1);
        QCOMPARE(basin.doc->m_Reaches.at(reach.at(0).at(0).toInt())->m_Name, std::string("NF-2"));

        // Return on a leaf asks as a double-click does; on a folder it asks nothing.
        tree.setCurrentItem(hemlock);
        // Keys go to the tree itself and act on its current item, whereas mouse events go to the
        // viewport and act on a position.
        QTest::keyClick(&tree, Qt::Key_Return);
        QCOMPARE(species.count(), 2);
        // This also leaves the folder as the current item, which the right-click checks below rely
        // on.
        tree.setCurrentItem(sections);
        QTest::keyClick(&tree, Qt::Key_Return);
        // One basin request, two for species and one for a reach make four; Return on the folder
        // adds none.
        QCOMPARE(asked(), 4);

        // Right-click: no request, no menu, the caret item stays; a right
        // double-click on a leaf (a press, then a double-click) opens nothing.
        QCOMPARE(tree.contextMenuPolicy(), Qt::PreventContextMenu);
        // Taken after the current item was last changed, since that can scroll the view. All the
        // right-button events below use this one point.
        const QPoint at = tree.visualItemRect(sf->child(0)).center();
        QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, at);
        // A synthetic mouse click brings no context menu event with it, so one is built by hand,
        // with both the local and the global position.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree.viewport(), &menu);
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        // Ordinary item view handling of a right press would make the clicked leaf current, so an
        // unchanged current item shows that the press was ignored.
        QCOMPARE(tree.currentItem(), sections);
        QTest::mousePress(tree.viewport(), Qt::RightButton, {}, at);
        QTest::mouseDClick(tree.viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, at);
        QCOMPARE(tree.currentItem(), sections);
        QCOMPARE(asked(), 4);  // basin, species twice and reach
    }

    // A rebuild after a second open gives a fresh tree of what the document
    // then holds (an open adds to the model), with only the root expanded;
    // Clear drops every item and record.
    void rebuildReplacesTheTree() {
        qb::test::ExampleDocument basin;
        QVERIFY(basin.Open());
        CFenlowTreeView tree;
        tree.Rebuild(*basin.doc, QStringLiteral("quillbrook.bsn"));
        const int firstRecords = tree.RecordCount();
        // Everything is opened so that a rebuild which kept the old expansion would fail the check
        // that only the root is expanded.
        tree.expandAll();

        qb::test::WriteFile("more.bsn", TwoMoreReaches());
        QVERIFY(basin.Open("more.bsn"));
        tree.Rebuild(*basin.doc, QStringLiteral("more.bsn"));
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(tree.topLevelItem(0)->text(0), QStringLiteral("more.bsn"));
        const QList<QTreeWidgetItem*> items = AllItems(tree);
        QCOMPARE(tree.RecordCount(), items.size());
        QVERIFY(tree.RecordCount() > firstRecords);
        // The root is fetched anew because the rebuild replaced the items; pointers taken before
        // it must not be used.
        for (QTreeWidgetItem* item : items) QCOMPARE(item->isExpanded(), item == tree.topLevelItem(0));
        // Each added reach brings two items, itself and its environment, so the two reaches add
        // four records.
        QCOMPARE(tree.RecordCount(), firstRecords + 2 * 2);  // two more reaches, each with its environment
        QTreeWidgetItem* mainStem = Child(Child(tree.topLevelItem(0), "Sections"), "Section: 1")->child(0);
        QCOMPARE(ChildTexts(mainStem), (QStringList{"Reach: Main-1", "Reach: Main-2", "Reach: Main-3", "Reach: Lower"}));
        // Row 3 is the added reach and its child is the environment. The index must point at the
        // reach's place in the enlarged list, behind those of the first basin.
        const int lower = tree.ItemData(mainStem->child(3)->child(0))->index;
        QCOMPARE(basin.doc->m_Reaches.at(lower)->m_Name, std::string("Lower"));

        tree.Clear();
        QCOMPARE(tree.topLevelItemCount(), 0);
        QCOMPARE(tree.RecordCount(), 0);
    }

    // The six pictures: 16 pixels, drawn, and all different.
    void drawsSixDistinctImages() {
        std::set<QByteArray> seen;
        for (int i = 0; i < qb::ui::kTreeImageCount; ++i) {
            // The cast relies on the picture values running from 0 to one below the count, without
            // gaps.
            const QImage image = qb::ui::TreeImagePixmap(static_cast<qb::ui::TreeImage>(i)).toImage();
            QCOMPARE(image.size(), QSize(16, 16));
            // Counts the pixels that are not fully transparent, each comparison adding 0 or 1.
            // More than 40 of the 256 must be drawn, so a blank or nearly blank picture fails.
            int opaque = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) opaque += qAlpha(image.pixel(x, y)) > 0;
            QVERIFY2(opaque > 40, qPrintable(QString::number(i)));
            // One common format makes the bytes comparable. At four bytes a pixel the rows have no
            // padding, so each picture gives 16 * 16 * 4 = 1024 bytes, which the byte array copies
            // before the image goes away.
            const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
            seen.insert(QByteArray(reinterpret_cast<const char*>(argb.constBits()), argb.sizeInBytes()));
        }
        // The set drops duplicates, so two equal pictures would leave it smaller than the count.
        QCOMPARE(static_cast<int>(seen.size()), qb::ui::kTreeImageCount);
    }
};

// Supplies the main function and the application object that widgets need. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(FenlowTreeViewTest)
#include "FenlowTreeViewTest.moc"
