// LORVAN_DB_TEST
// One number style over every registered form and report, opened on a 1366×768 screen over a
// populated database (the payment and the receipt with a document chosen from their choosers):
// every number a grid shows stands right-aligned, an amount as "#,##0.00" and
// a quantity as "##0.####" shows it (a whole number without its point), unless its column states
// a pattern of its own; a report prints those columns right-aligned in a pattern and exports them
// as number cells, and the payment and the receipt print their lines as the grid shows them. A pay
// item is an amount whatever its name, in the payroll lists, the pay sheet with its 合计 row and the
// slips; a quantity taken from an order is one as typed.
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

#include "app/RegisterForms.h"
#include "core/NumberFormat.h"
#include "payroll/OtherWages.h"
#include "payroll/PayItems.h"
#include "payroll/PayrollListFrame.h"
#include "platform/Clock.h"
#include "shell/DuvaDe.h"
#include "shell/LoginFixture.h"
#include "support/Populated.h"
#include "app/LoggedInDesk.h"
#include "support/Reports.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/document/DocumentForm.h"
#include "widgets/document/SettlementForm.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/QueryModel.h"

using testing::LoggedIn;

namespace {

// What a column holds, read from its heading: a code or a date that only looks like a number, an
// amount of money (a pay item is one whatever its name), or else a quantity.
enum class Kind { Code, Amount, Quantity };
QSet<QString>& payItems() {
  static QSet<QString> names;
  return names;
}
void readPayItems(db::Connection& business) {
  payItems().clear();
  for (const payroll::PayItem& i : payroll::itemsInUse(business)) payItems().insert(i.name.trimmed());
}
Kind kindOf(const QString& heading) {
  static const QRegularExpression code(
      QStringLiteral("编码|编号|单号|号码|代码|序号|电话|手机|传真|邮编|账号|帐号|日期|时间|年|月|期间|身份证|行号|工号|^ID$|^id$|代号"));
  static const QRegularExpression amount(
      QStringLiteral("金额|价|额|款|费|工资|成本|欠|收入|支出|借方|贷方|奖|扣|薪|合计|小计|钱|期初结存"));
  const QString h = heading.trimmed();
  if (payItems().contains(h)) return Kind::Amount;
  if (code.match(h).hasMatch()) return Kind::Code;
  if (amount.match(h).hasMatch() && !h.contains(QStringLiteral("数量"))) return Kind::Amount;
  return Kind::Quantity;
}

// The columns a report shows in a pattern of its own, by heading.
QHash<QString, QString> ownPatterns(const QString& form) {
  QHash<QString, QString> own;
  const ReportSpec def = ReportWindow::definitionOf(form);
  QList<ReportColumn> columns = def.columns;
  for (const ReportPartMaker& p : def.parts)
    if (p.columns) columns << p.columns();
  for (const ReportColumn& c : columns)
    if (!c.screenPattern.isEmpty()) own.insert(c.heading.trimmed(), c.screenPattern);
  return own;
}

bool rightAligned(const QAbstractItemModel* m, const QModelIndex& i) {
  const QVariant a = m->data(i, Qt::TextAlignmentRole);
  return a.isValid() && (Qt::Alignment(a.toInt()) & Qt::AlignRight);
}

// The columns of a grid that show numbers: every text it shows (of the first rows) reads as a
// number and its heading names no code. By column, its heading's kind.
QMap<int, Kind> numberColumns(const QTableView* view) {
  QMap<int, Kind> out;
  const QAbstractItemModel* m = view->model();
  for (int c = 0; c < m->columnCount(); ++c) {
    if (view->isColumnHidden(c) || view->columnWidth(c) <= 1) continue;
    const Kind kind = kindOf(m->headerData(c, Qt::Horizontal).toString());
    if (kind == Kind::Code) continue;
    int numbers = 0;
    bool all = true;
    for (int r = 0; r < std::min(m->rowCount(), 40) && all; ++r) {
      const QString text = m->index(r, c).data().toString().trimmed();
      if (view->isRowHidden(r) || text.isEmpty()) continue;
      if (fmt::parse(text)) ++numbers;
      else all = false;
    }
    if (all && numbers > 0) out.insert(c, kind);
  }
  return out;
}

QString patternFor(const QHash<QString, QString>& own, const QString& heading, Kind kind) {
  const QString stated = own.value(heading.trimmed());
  if (!stated.isEmpty()) return stated;
  return kind == Kind::Amount ? QStringLiteral("#,##0.00") : QStringLiteral("##0.####");
}

// The numbers of a window's grids that stand left or show in another pattern.
QStringList misshownNumbers(const QString& form, QWidget* window, int& checked) {
  QStringList faults;
  const QHash<QString, QString> own = ownPatterns(form);
  for (QTableView* view : window->findChildren<QTableView*>()) {
    if (!view->isVisible() || !view->model()) continue;
    const QAbstractItemModel* m = view->model();
    const QMap<int, Kind> columns = numberColumns(view);
    checked += int(columns.size());
    for (auto it = columns.begin(); it != columns.end(); ++it) {
      const int c = it.key();
      const QString heading = m->headerData(c, Qt::Horizontal).toString();
      const QString pattern = patternFor(own, heading, it.value());
      for (int r = 0; r < std::min(m->rowCount(), 40); ++r) {
        const QModelIndex i = m->index(r, c);
        const QString text = i.data().toString().trimmed();
        if (view->isRowHidden(r) || text.isEmpty()) continue;
        const QString where = QStringLiteral("%1 %2 %3「%4」 row %5: ").arg(form, view->objectName()).arg(c).arg(heading.trimmed()).arg(r);
        if (!rightAligned(m, i)) {
          faults << where + QStringLiteral("left-aligned ") + text;
          break;
        }
        if (text != fmt::format(*fmt::parse(text), pattern)) {
          faults << where + text + QStringLiteral(" is not ") + pattern;
          break;
        }
      }
    }
  }
  return faults;
}

// The paragraphs of the last printed report whose whole text is `text`: whether one stands
// right-aligned.
bool printedRight(const testing::ScriptedDriver& driver, const QString& text, bool anyAlignment = false) {
  QTextDocument paper;
  paper.setHtml(driver.lastReportHtml);
  for (QTextBlock b = paper.begin(); b != paper.end(); b = b.next())
    if (b.text().trimmed() == text && (anyAlignment || (b.blockFormat().alignment() & Qt::AlignRight))) return true;
  return false;
}

// The rows of the last printed report's tables, each as its cells' texts.
QList<QStringList> printedRows(const testing::ScriptedDriver& driver) {
  QTextDocument paper;
  paper.setHtml(driver.lastReportHtml);
  QList<QStringList> rows;
  for (QTextFrame* frame : paper.rootFrame()->childFrames())
    if (auto* table = qobject_cast<QTextTable*>(frame))
      for (int r = 0; r < table->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columns(); ++c) {
          const QTextTableCell cell = table->cellAt(r, c);
          QTextCursor text(&paper);
          text.setPosition(cell.firstPosition());
          text.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
          cells << text.selectedText().trimmed();
        }
        rows << cells;
      }
  return rows;
}

// The numbers of a window's line grid that its print spells otherwise: each line (named by its
// first column) is printed with the numbers the grid shows.
QStringList misprintedGrid(const QString& form, QTableView* view, const testing::ScriptedDriver& driver) {
  QStringList faults;
  const QAbstractItemModel* m = view->model();
  const QMap<int, Kind> columns = numberColumns(view);
  const QList<QStringList> paper = printedRows(driver);
  for (int r = 0; r < m->rowCount(); ++r) {
    const QString key = m->index(r, 0).data().toString().trimmed();
    if (key.isEmpty()) continue;
    const auto line = std::find_if(paper.begin(), paper.end(), [&key](const QStringList& cells) { return cells.value(0) == key; });
    if (line == paper.end()) {
      faults << QStringLiteral("%1 paper: line %2 not printed").arg(form, key);
      continue;
    }
    for (auto it = columns.begin(); it != columns.end(); ++it) {
      const QString text = m->index(r, it.key()).data().toString().trimmed();
      if (!text.isEmpty() && !line->contains(text))
        faults << QStringLiteral("%1 paper「%2」 line %3: %4 printed as %5")
                      .arg(form, m->headerData(it.key(), Qt::Horizontal).toString().trimmed(), key, text, line->join(QLatin1Char('|')));
    }
  }
  return faults;
}

// A settlement window shows amounts once a partner's open documents are chosen: each partner in
// turn until its chooser lists one; the chooser's list is checked, then its first document taken
// and the window's lines and totals checked, on screen and on paper.
QStringList misshownSettlement(const QString& form, SettlementForm* window, int& checked, testing::ScriptedDriver& driver) {
  auto* partners = window->findChild<QComboBox*>(QStringLiteral("Combo1"));
  const QString chooser = window->settlementKind().chooserForm;
  for (int i = 0; i < partners->count(); ++i) {
    testing::choose(window, QStringLiteral("Combo1"), partners->itemText(i));
    testing::click(window, QStringLiteral("Label14"));
    testing::settle();
    QWidget* list = Forms::find(chooser);
    if (!list) continue;
    if (list->findChild<QTableWidget*>(QStringLiteral("MSHFlexGrid1"))->rowCount() == 0) {
      Forms::unload(chooser);
      continue;
    }
    QStringList faults = misshownNumbers(chooser, list, checked);
    testing::click(list, QStringLiteral("Command2"));
    testing::settle();
    faults << misshownNumbers(form, window, checked);
    testing::click(window, QStringLiteral("Label11"));
    return faults << misprintedGrid(form, window->findChild<QTableView*>(QStringLiteral("MSHFlexGrid1")), driver);
  }
  return {form + QStringLiteral(": no partner with a document left to settle")};
}

QString columnLetters(int index) {   // 0 → "A"
  QString out;
  for (++index; index > 0; index = (index - 1) / 26) out.prepend(QChar(u'A' + (index - 1) % 26));
  return out;
}

// A built report's numbers on paper and in its export: printed right-aligned as the layout's
// pattern (else as the screen) shows them, exported as number cells.
QStringList misprintedNumbers(const QString& name, ReportWindow* report, testing::ScriptedDriver& driver) {
  QStringList faults;
  QTableView* view = report->grid();
  const QAbstractItemModel* m = view->model();
  if (!view->isVisible() || m->rowCount() == 0) return faults;
  const QMap<int, Kind> columns = numberColumns(view);
  if (columns.isEmpty()) return faults;
  const report::Layout layout = ReportWindow::layoutOf(ReportWindow::definitionOf(name));
  const ReportSpec def = ReportWindow::definitionOf(name);

  report->printRows();
  for (auto it = columns.begin(); it != columns.end(); ++it) {
    const int c = it.key();
    const QString field = def.columns.value(c).field;
    for (const report::Column& col : layout.columns) {
      if (col.field.compare(field, Qt::CaseInsensitive) != 0) continue;
      const QString shown = m->index(0, c).data().toString().trimmed();
      if (shown.isEmpty()) break;
      const QVariant value = m->index(0, c).data(exportgrid::ValueRole);
      const QString text = col.format.isEmpty() || !value.isValid() ? shown : fmt::format(value.toDouble(), col.format);
      // A print of its own reads other rows (those marked, say): its layout states how they print.
      const bool ownRows = !def.print.command.isEmpty() && !col.format.isEmpty() && col.align == report::Align::Right;
      if (!ownRows && !printedRight(driver, text))
        faults << QStringLiteral("%1 paper「%2」: %3 not printed right-aligned").arg(name, col.caption, text);
    }
  }

  const int before = int(driver.proposedFiles.size());
  report->exportRows();
  if (driver.proposedFiles.size() == before) return faults << name + QStringLiteral(": nothing exported");
  const QMap<QString, testing::Cell> cells = testing::readCells(driver.proposedFiles.last());
  QList<int> exported;   // the grid's columns as the workbook lists them
  for (int j = 0; j < m->columnCount(); ++j)
    if (!view->horizontalHeader()->isSectionHidden(j) && view->horizontalHeader()->sectionSize(j) > 0) exported << j;
  // The headings' row: the first whose first cell is the first heading.
  const QString first = m->headerData(exported.value(0), Qt::Horizontal).toString();
  int headings = 0;
  for (int r = 1; r < 20 && !headings; ++r)
    if (cells.value(QStringLiteral("A%1").arg(r)).value == first) headings = r;
  if (!headings) return faults << name + QStringLiteral(": no headings in the export");
  for (auto it = columns.begin(); it != columns.end(); ++it) {
    if (m->index(0, it.key()).data().toString().trimmed().isEmpty()) continue;
    const QString at = columnLetters(int(exported.indexOf(it.key()))) + QString::number(headings + 1);
    if (!cells.value(at).number)
      faults << QStringLiteral("%1 export %2「%3」: %4 written as text")
                    .arg(name, at, m->headerData(it.key(), Qt::Horizontal).toString().trimmed(), cells.value(at).value);
  }
  return faults;
}

}  // namespace

class NumberStyleTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    registerAllForms();
    exportgrid::setFolder(exports.path());
  }

  void everyWindowShowsNumbersAlike() {
    LoggedIn fx;
    // Opening balances as people type them: the lists and the books show them as amounts.
    fx.business.execute(QStringLiteral("update gonyin set 期初结存 = ?"), {12345.5});
    fx.business.execute(QStringLiteral("update kehu set 期初结存 = ?"), {500});
    readPayItems(fx.business);
    QStringList faults;
    int grids = 0, columns = 0, settlements = 0;
    for (const QString& name : Forms::registeredForms()) {
      if (Forms::kindOf(name) == Forms::Kind::Window) continue;
      const bool wasOpen = Forms::find(name) != nullptr;
      QPointer<QWidget> form = Forms::show(name);
      testing::settle();
      auto* report = qobject_cast<ReportWindow*>(form.data());
      if (report && report->isVisible()) {
        report->Command4_Click();
        testing::settle();
      }
      if (form && form->isVisible()) {
        faults << misshownNumbers(name, form, columns);
        if (auto* settlement = qobject_cast<SettlementForm*>(form.data())) {
          faults << misshownSettlement(name, settlement, columns, fx.driver);
          ++settlements;
        }
        if (report) faults << misprintedNumbers(name, report, fx.driver);
        grids += int(form->findChildren<QTableView*>().size());
      }
      fx.driver.messages.clear();
      if (!wasOpen) Forms::unload(name);
      testing::settle();
    }
    qInfo("%d grids, %d columns of numbers", grids, columns);
    QCOMPARE(settlements, 2);   // the payment and the receipt
    QVERIFY(grids > 50);
    QVERIFY(columns > 60);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
  }

  // A pay item is an amount whatever its name: 餐补 shows, prints and exports as 奖金 does, in the
  // other wages and on the pay sheet and its slips, and the sheet's 合计 row shows 0.00 for an
  // item nothing was entered for.
  void payItemsAreAmounts_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("exporting");
    QTest::newRow("other wages") << "Jqitagz" << "Command7";
    QTest::newRow("pay sheet") << "JGzGL" << "Command2";
  }
  void payItemsAreAmounts() {
    QFETCH(QString, form);
    QFETCH(QString, exporting);
    LoggedIn fx;
    QCOMPARE(payroll::renameItem(fx.business, 5, QStringLiteral("餐补")), QString());   // A3
    QCOMPARE(payroll::renameItem(fx.business, 6, QStringLiteral("全勤")), QString());   // A4: nothing entered
    QVariantList stored;
    const payroll::OtherWage meal{QStringLiteral("一车间"), QStringLiteral("张三"), Clock::today(), {{3, QStringLiteral("150")}}};
    QCOMPARE(payroll::addOtherWage(fx.business, meal, payroll::otherWageItems(fx.business), stored).outcome, payroll::Outcome::Done);
    readPayItems(fx.business);

    auto* list = static_cast<PayrollListFrame*>(Forms::show(form));
    testing::click(list, QStringLiteral("Command4"));
    testing::settle();
    int columns = 0;
    const QStringList faults = misshownNumbers(form, list, columns);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

    const QueryModel& rows = list->rows();
    const auto column = [&rows](const QString& heading) {
      for (int c = 0; c < rows.columnCount(); ++c)
        if (rows.headerData(c, Qt::Horizontal).toString().trimmed() == heading) return c;
      return -1;
    };
    const int meals = column(QStringLiteral("餐补")), bonus = column(QStringLiteral("奖金"));
    QVERIFY(meals >= 0 && bonus >= 0);
    QString shownMeal, shownBonus;
    for (int r = 0; r < rows.rowCount(); ++r) {
      if (rows.cell(r, meals).toDouble() == 150 && shownMeal.isEmpty()) shownMeal = rows.data(rows.index(r, meals)).toString();
      if (rows.cell(r, bonus).toDouble() == 200 && shownBonus.isEmpty()) shownBonus = rows.data(rows.index(r, bonus)).toString();
    }
    QCOMPARE(shownMeal, QStringLiteral("150.00"));
    QCOMPARE(shownBonus, QStringLiteral("200.00"));
    if (form == QLatin1String("JGzGL")) {
      const int never = column(QStringLiteral("全勤")), last = rows.rowCount() - 1;
      QCOMPARE(rows.data(rows.index(last, 0)).toString(), QStringLiteral("合   计"));
      QCOMPARE(rows.data(rows.index(last, never)).toString(), QStringLiteral("0.00"));
      QCOMPARE(rows.data(rows.index(last, meals)).toString(), QStringLiteral("150.00"));
    }

    testing::click(list, QStringLiteral("Command1"));
    QVERIFY(printedRight(fx.driver, QStringLiteral("150.00")));
    QVERIFY(printedRight(fx.driver, QStringLiteral("200.00")));
    if (form == QLatin1String("JGzGL")) {
      testing::click(list, QStringLiteral("Command5"));   // the slips
      QCOMPARE(fx.driver.reportTitles.last(), QStringLiteral("工资条"));
      QVERIFY(printedRight(fx.driver, QStringLiteral("150.00")));
      QVERIFY(printedRight(fx.driver, QStringLiteral("0.00")));
    }

    testing::click(list, exporting);
    bool exported = false;
    for (const testing::Cell& cell : testing::readCells(fx.driver.opened.last().toLocalFile()))
      exported = exported || (cell.number && cell.value.toDouble() == 150 && cell.format == QLatin1String("#,##0.00"));
    QVERIFY(exported);
    list->close();
  }

  // A quantity taken from an order's remaining lines shows and prints as a typed one does: the
  // order's 5 less the 3 invoiced leave "2", never "2.0".
  void quantityTakenFromAnOrder() {
    LoggedIn fx;
    QWidget* invoice = Forms::show(QStringLiteral("XSkaidan"));
    testing::choose(invoice, QStringLiteral("Combo1"), QStringLiteral("东方机械"));
    testing::click(invoice, QStringLiteral("Label14"));
    testing::settle();
    QWidget* chooser = Forms::find(QStringLiteral("SelXsdd"));
    QVERIFY(chooser);
    testing::click(chooser, QStringLiteral("Command2"));
    testing::settle();
    // The line as its editor starts from it and its print reads it.
    auto* form = static_cast<docs::DocumentForm*>(invoice);
    const QList<docs::Line> lines = form->buffer().lines();
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.first().get(form->settings().buffer.column(docs::LineRole::Quantity)), QStringLiteral("2"));

    testing::click(invoice, QStringLiteral("Label11"));
    QVERIFY(printedRight(fx.driver, QStringLiteral("2")));
    QVERIFY(!printedRight(fx.driver, QStringLiteral("2.0"), true));
    Forms::unload(QStringLiteral("XSkaidan"));
  }

private:
  QTemporaryDir exports;
};

int main(int argc, char** argv) { return testing::runOnDeskScreen<NumberStyleTest>(argc, argv); }
#include "NumberStyleTest.moc"
