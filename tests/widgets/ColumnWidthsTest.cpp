// A grid's columns are fitted from one measuring pass of what its model shows: each column as wide
// as its delegate draws its widest text (never cut, hardly wider), and the texts are measured again
// only when the rows that pass read change.
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include "widgets/form/ColumnWidths.h"

namespace {

// Counts what a view asks its model to show.
class CountingModel : public QStandardItemModel {
public:
  using QStandardItemModel::QStandardItemModel;
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole) ++shown;
    return QStandardItemModel::data(index, role);
  }
  mutable int shown = 0;
};

}  // namespace

class ColumnWidthsTest : public QObject {
  Q_OBJECT
private slots:
  void aColumnIsAsWideAsItsDelegateDrawsItsText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("kerned Latin") << "AVAVAV To Wa Ty";
    QTest::newRow("ligatures") << "office fluffy";
    QTest::newRow("amount") << "-12,345,678.90";
    QTest::newRow("narrow digits") << "1111111111.11";
    QTest::newRow("date") << "2024/05/01";
    QTest::newRow("document number") << "SH-2024/05/01-0001";
    QTest::newRow("Chinese") << "东方重型机械制造股份有限公司华东分公司";
    QTest::newRow("mixed") << "O'Neil 宏达 WWW 2mm";
    QTest::newRow("two lines") << "第一行\n第二行要长得多一些";
    QTest::newRow("tab") << "a\tb";
    QTest::newRow("blanks around") << "  合　计  ";
  }
  void aColumnIsAsWideAsItsDelegateDrawsItsText() {
    QFETCH(QString, text);
    QTableView view;
    QStandardItemModel model(1, 1);
    model.setHorizontalHeaderLabels({QStringLiteral("x")});
    model.setItem(0, 0, new QStandardItem(text));
    view.setModel(&model);
    view.horizontalHeader()->setMinimumSectionSize(5);
    view.setColumnWidth(0, 5);
    fitColumnsToContents(&view);
    const int drawn = view.sizeHintForIndex(model.index(0, 0)).width() + 1;   // and the grid line
    QVERIFY2(view.columnWidth(0) >= drawn, qPrintable(QStringLiteral("%1 < %2").arg(view.columnWidth(0)).arg(drawn)));
    QVERIFY2(view.columnWidth(0) <= drawn + 2, qPrintable(QStringLiteral("%1 > %2 + 2").arg(view.columnWidth(0)).arg(drawn)));
  }

  void textsAreMeasuredOncePerFill() {
    QTableView view;
    CountingModel model(0, 2);
    for (int r = 0; r < 300; ++r)
      model.appendRow({new QStandardItem(QString::number(r)), new QStandardItem(QStringLiteral("乙"))});
    view.setModel(&model);
    view.resize(600, 400);
    view.horizontalHeader()->setMinimumSectionSize(5);
    view.setColumnHidden(1, true);
    narrowColumnsToFit(&view);
    QVERIFY(model.shown > 0);
    const int wide = view.columnWidth(0);

    // Resized and fitted again: nothing is measured anew.
    model.shown = 0;
    view.resize(500, 400);
    narrowColumnsToFit(&view);
    fitColumnsToContents(&view);
    QCOMPARE(model.shown, 0);
    // Rows read past the measured ones (a list scrolled on) change nothing measured.
    model.appendRow({new QStandardItem(QString(80, QLatin1Char('9'))), new QStandardItem});
    model.item(250, 0)->setText(QString(80, QLatin1Char('9')));
    fitColumnsToContents(&view);
    QCOMPARE(model.shown, 0);
    QCOMPARE(view.columnWidth(0), wide);

    // A longer text among the measured rows is measured, and its column widens to it.
    model.item(3, 0)->setText(QStringLiteral("1234567890123456789012345"));
    fitColumnsToContents(&view);
    QVERIFY(model.shown > 0);
    QVERIFY(view.columnWidth(0) > wide);
    QVERIFY(view.columnWidth(0) > view.sizeHintForIndex(model.index(3, 0)).width());
    // A column shown after the measure is measured when it is fitted.
    view.setColumnHidden(1, false);
    view.setColumnWidth(1, 5);
    fitColumnsToContents(&view);
    QVERIFY(view.columnWidth(1) > view.sizeHintForIndex(model.index(0, 1)).width());
  }
};

QTEST_MAIN(ColumnWidthsTest)
#include "ColumnWidthsTest.moc"
