/*
 * Checks that the model shows an ItemIndex as one flat column of rows. The model keeps reading the
 * same index, so after the index changes, indexReplaced() is the call that brings the model up to
 * date.
 */
#include "itemlist/ItemListModel.h"

#include "library/ItemIndex.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace {

// Qt's own checker walks the model as views do (rows, parents, data, a reset) and stops the
// test at the first inconsistency.
TEST(ItemListModel, IsAConsistentFlatListOfTheIndex) {
    ItemIndex index;
    index.append("Alfa", {'A', '0', '0', '1'}, ' ');
    index.append("Beta", {'B', '0', '0', '1'}, '*');
    ItemListModel model(index);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_TRUE(model.index(1).isValid());
    // With two rows, (2, 0) is one past the end; column 1 and a child of row 0 fail because the
    // list has neither.
    const struct {
        int row;
        int column;
        bool withParent;
    } outside[] = {{2, 0, false}, {-1, 0, false}, {0, 1, false}, {0, 0, true}};
    for (const auto& c : outside) {
        const QModelIndex parent = c.withParent ? model.index(0) : QModelIndex();
        EXPECT_FALSE(model.index(c.row, c.column, parent).isValid())
            << c.row << ',' << c.column << (c.withParent ? " under a row" : "");
    }

    index.append("Gama", {'G', '0', '0', '1'}, ' ');
    model.indexReplaced();
    EXPECT_EQ(model.index(2).data().toString(), QStringLiteral("Gama"));
    index.clear();
    // Row 0 was valid before, so an invalid one shows that emptying was taken up too.
    model.indexReplaced();
    EXPECT_FALSE(model.index(0).isValid());
}

} // namespace
