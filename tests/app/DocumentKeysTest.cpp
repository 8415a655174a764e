// LORVAN_DB_TEST
// A clerk types and saves documents with the keyboard alone, in the real windows over a populated
// database on a 1366×768 desk: every key goes to the focused control. A new document opens with the
// focus in its first box, Enter walks the header into the lines, Enter and Tab fill the lines, Tab
// leaves the grid for the buttons and Enter or the button's letter saves. In every document window
// Tab leaves the lines after the last filled one, and at once from a blank line, and Enter on a
// button does what its click does; arrows in a partner box only move and the new-partner dialog
// opens only from the open list; Enter in a line's last cell goes on to the next line, Shift+Enter
// takes nothing; arrows choose in a typed warehouse box; F2 in a cell edits it rather than opening a
// window, and the settlement prints show their amount as money.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "app/LoggedInDesk.h"
#include "app/RegisterForms.h"
#include "app/WindowWays.h"
#include "core/Ledger.h"
#include "purchasing/PurchaseFixture.h"
#include "widgets/document/DocumentKeys.h"
#include "purchasing/Payables.h"
#include "sales/Receivables.h"

using testing::closeAllBut;
using testing::LoggedIn;
using testing::openForms;
using testing::settle;

namespace {

// Every window that holds a numbered document.
const char* const kDocuments[] = {"shouhuo", "CgDinDan", "tuihuo",  "XsDD",      "XSkaidan", "XKXS",
                                  "XSth",    "CKdiaobo", "CcPandian", "linliao", "tuiliao",  "SenchanJH",
                                  "SCYLjh",  "ChanPinJC", "SCcpwgD",  "FuKuan",  "XSsoukuan"};

QWidget* focus() { return QApplication::focusWidget(); }
QString focusName() { return focus() ? testing::boxOf(focus())->objectName() : QStringLiteral("nothing"); }

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(focus(), Qt::Key(key), modifiers);
  settle();
}

// Each character to whatever has the focus by then (the first opens a cell's editor).
void typeKeys(const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x80)
      QTest::keyClicks(focus(), QString(c));
    else
      QTest::sendKeyEvent(QTest::Click, focus(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    settle();
  }
}

QAbstractItemView* gridOf(QWidget* w) { return w->findChild<QAbstractItemView*>(QStringLiteral("MSHFlexGrid1")); }
bool inGrid(QWidget* w) {
  QAbstractItemView* grid = gridOf(w);
  return focus() && (focus() == grid || grid->isAncestorOf(focus()));
}

// Opens `form` and fills its lines by keys: Enter walks the header into them, then each text is
// typed and entered in the cell the focus is in.
QWidget* typeLines(const QString& form, const QStringList& cells) {
  QWidget* w = Forms::show(form);
  settle();
  for (int i = 0; i < 12 && !inGrid(w); ++i) press(Qt::Key_Return);
  if (!inGrid(w)) return w;
  for (const QString& typed : cells) {
    typeKeys(typed);
    press(Qt::Key_Return);
  }
  return w;
}

// Gives a box its value by keys: a list by Down until it shows the value, a box by typing it.
void give(const QString& value) {
  if (auto* list = qobject_cast<QComboBox*>(testing::boxOf(focus())); list && !list->isEditable()) {
    for (int i = 0; i <= list->count() && list->currentText() != value; ++i) press(Qt::Key_Down);
    QCOMPARE(list->currentText(), value);
  } else {
    typeKeys(value);
  }
}

// Opens the list (when it is not open) and chooses its entry `row` by keys in it.
void chooseInOpenList(QComboBox* list, int row) {
  if (!list->view()->isVisible()) press(Qt::Key_F4);
  QVERIFY(list->view()->isVisible());
  QAbstractItemView* view = list->view();
  QTest::keyClick(view, Qt::Key_Home);
  for (int i = 0; i < row; ++i) QTest::keyClick(view, Qt::Key_Down);
  QCOMPARE(view->currentIndex().row(), row);
  QTest::keyClick(view, Qt::Key_Return);
  settle();
}

double stockOf(db::Connection& c, const QString& code, const QString& warehouse) {
  return c.scalar(QStringLiteral("select coalesce(sum(库存数量), 0) from FCkuchun where rtrim(货品编码) = ? and rtrim(分仓库名) = ?"),
                  {code, warehouse})
      .toDouble();
}

const LedgerKind* ledgerNamed(const QString& name) {
  if (name == QLatin1String("payables")) return &purchasing::payablesKind();
  if (name == QLatin1String("receivables")) return &sales::receivablesKind();
  return nullptr;
}

}  // namespace

class DocumentKeysTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { registerAllForms(); }

  // From a new window: the header by Enter (values by arrows or typing), the lines by Enter and
  // Tab, out of the grid by Tab, then 保存 by Enter on it or by its letter. The document is stored
  // with its lines, the stock moved and the partner's ledger posted.
  void typedAndSavedByKeysAlone_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("header");   // box=value, in the order Enter reaches them
    QTest::addColumn<QStringList>("cells");    // what is typed before each Enter in the lines
    QTest::addColumn<bool>("byLetter");
    QTest::addColumn<QString>("table");        // the stored lines
    QTest::addColumn<QStringList>("stock");    // code|warehouse|change
    QTest::addColumn<QString>("ledger");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<double>("posted");        // what the partner owes more
    QTest::newRow("purchase receipt") << "shouhuo" << QStringList{"Combo1=华丰五金", "Combo2=原料仓"}
                                      << QStringList{"M1", "", "5", "12", ""} << false << "Csouhuo"
                                      << QStringList{"M1|原料仓|5"} << "payables" << "华丰五金" << 60.0;
    QTest::newRow("sales invoice") << "XSkaidan" << QStringList{"Combo1=东方机械", "Combo2=原料仓", "Text8=No. 8 Jiangning Rd"}
                                   << QStringList{"M2", "", "4", "2.5", ""} << true << "XSkd"
                                   << QStringList{"M2|原料仓|-4"} << "receivables" << "东方机械" << 10.0;
    QTest::newRow("warehouse transfer") << "CKdiaobo" << QStringList{"Text4=原料仓", "Text2=成品仓"}
                                        << QStringList{"M1", "", "2", ""} << false << "Cdiaobo"
                                        << QStringList{"M1|原料仓|-2", "M1|成品仓|2"} << "" << "" << 0.0;
    QTest::newRow("receipt of payment") << "XSsoukuan" << QStringList{"Combo1=东方机械", "Combo3=预收款", "Text4=300"}
                                        << QStringList{} << true << "xsfukuan" << QStringList{} << "receivables"
                                        << "东方机械" << -300.0;
  }
  void typedAndSavedByKeysAlone() {
    QFETCH(QString, form);
    QFETCH(QStringList, header);
    QFETCH(QStringList, cells);
    QFETCH(bool, byLetter);
    QFETCH(QString, table);
    QFETCH(QStringList, stock);
    QFETCH(QString, ledger);
    QFETCH(QString, partner);
    QFETCH(double, posted);
    LoggedIn fx;
    const auto stockNow = [&] {
      QList<double> now;
      for (const QString& s : stock) now << stockOf(fx.business, s.section('|', 0, 0), s.section('|', 1, 1));
      return now;
    };
    const QList<double> stockBefore = stockNow();
    const LedgerKind* kind = ledgerNamed(ledger);
    const double owedBefore = kind ? ledger::balance(fx.business, *kind, partner, Clock::today()) : 0;

    QWidget* w = Forms::show(form);
    settle();
    QVERIFY2(focus() && w->isAncestorOf(focus()) && !inGrid(w) && !qobject_cast<QPushButton*>(focus()),
             qPrintable(form + " opened with the focus on " + focusName()));
    const QString number = testing::control<QLineEdit>(w, QStringLiteral("Text1"))->text();
    QStringList walked;
    for (int i = 0; i < 12 && !inGrid(w); ++i) {
      const QString name = focusName();
      walked << name;
      for (const QString& v : header)
        if (v.section('=', 0, 0) == name) give(v.section('=', 1));
      press(Qt::Key_Return);
      QVERIFY2(focus() && w->isAncestorOf(focus()), qPrintable("Enter in " + name + " left the window"));
    }
    QVERIFY2(inGrid(w), qPrintable("Enter walked " + walked.join(" → ") + " and stayed in " + focusName()));
    for (const QString& v : header) QVERIFY2(walked.contains(v.section('=', 0, 0)), qPrintable(walked.join(" → ")));
    QCOMPARE(gridOf(w)->currentIndex().row(), 0);
    for (const QString& typed : cells) {
      typeKeys(typed);
      press(Qt::Key_Return);
    }
    for (int i = 0; i < 40 && inGrid(w); ++i) press(Qt::Key_Tab);
    QVERIFY2(qobject_cast<QPushButton*>(focus()), qPrintable("Tab left the lines for " + focusName()));
    press(Qt::Key_Backtab);
    QVERIFY2(inGrid(w), "Shift+Tab did not come back to the lines");
    press(Qt::Key_Tab);
    if (byLetter) {
      auto* save = testing::control<QPushButton>(w, QStringLiteral("Command1"));
      QSignalSpy clicked(save, &QPushButton::clicked);
      press(Qt::Key_B, Qt::AltModifier);
      QTRY_COMPARE(clicked.count(), 1);   // a letter presses its button as a click shown on it
      settle();
    } else {
      for (int i = 0; i < 8 && focusName() != QLatin1String("Command1"); ++i) press(Qt::Key_Tab);
      QCOMPARE(focusName(), QStringLiteral("Command1"));
      press(Qt::Key_Return);
    }
    QVERIFY2(fx.business.scalar(QStringLiteral("select count(*) from %1 where 单号 = ?").arg(table), {number}).toInt() > 0,
             qPrintable(form + " stored no line of " + number + "; said " + fx.driver.texts().join(" | ")));
    const QList<double> stockAfter = stockNow();
    for (qsizetype i = 0; i < stock.size(); ++i)
      QVERIFY2(qFuzzyCompare(1 + stockAfter[i] - stockBefore[i], 1 + stock[i].section('|', 2).toDouble()), qPrintable(stock[i]));
    if (kind) QCOMPARE(ledger::balance(fx.business, *kind, partner, Clock::today()) - owedBefore, posted);
  }

  // In a new document of every window: Tab walks from the first box into the lines and on from
  // their last cell to the buttons; Shift+Tab comes back. Enter on each button and link, in a
  // window opened afresh, presses it once.
  void tabLeavesTheLinesAndEnterPressesButtons_data() {
    QTest::addColumn<QString>("form");
    for (const char* name : kDocuments) QTest::newRow(name) << QString::fromLatin1(name);
  }
  void tabLeavesTheLinesAndEnterPressesButtons() {
    QFETCH(QString, form);
    LoggedIn fx;
    const QStringList keep = openForms();
    QWidget* w = Forms::show(form);
    settle();
    QAbstractItemView* grid = gridOf(w);
    for (int i = 0; i < 20 && !inGrid(w); ++i) press(Qt::Key_Tab);
    QVERIFY2(inGrid(w), qPrintable("Tab never reached the lines, stayed on " + focusName()));
    const int cells = grid->model()->columnCount();
    for (int i = 0; i <= cells && inGrid(w); ++i) press(Qt::Key_Tab);
    QVERIFY2(qobject_cast<QPushButton*>(focus()) && w->isAncestorOf(focus()), qPrintable("Tab from the lines went to " + focusName()));
    press(Qt::Key_Backtab);
    QVERIFY(inGrid(w));

    QStringList buttons;
    for (QPushButton* b : testing::buttonsOf(w))
      if (b->isVisible() && b->isEnabled()) buttons << b->objectName();
    QVERIFY(buttons.contains(QStringLiteral("Command1")));
    for (const QString& name : buttons) {
      closeAllBut(keep, fx);
      w = Forms::show(form);
      settle();
      auto* b = testing::control<QPushButton>(w, name);
      b->setFocus(Qt::TabFocusReason);
      QSignalSpy clicked(b, &QPushButton::clicked);
      press(Qt::Key_Return);
      QVERIFY2(clicked.count() == 1, qPrintable("Enter on " + name + " pressed it " + QString::number(clicked.count()) + " times"));
    }
  }

  // Down and Up through a closed partner list choose the partners they pass and open no dialog,
  // never stopping on the new-partner entry; only that entry chosen in the open list opens its
  // dialog.
  void arrowsInAPartnerBoxOnlyMove_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QString>("boxName");   // where the choice shows
    for (const char* form : {"shouhuo", "CgDinDan", "tuihuo", "XsDD", "XSkaidan", "XKXS", "XSth", "FuKuan", "XSsoukuan"})
      QTest::newRow(form) << QString::fromLatin1(form) << "Combo1" << "Text3";
    for (const char* form : {"linliao", "tuiliao", "ChanPinJC", "SCcpwgD"})   // the department
      QTest::newRow(form) << QString::fromLatin1(form) << "List1" << "Text9";
  }
  void arrowsInAPartnerBoxOnlyMove() {
    QFETCH(QString, form);
    QFETCH(QString, listName);
    QFETCH(QString, boxName);
    LoggedIn fx;
    QWidget* w = Forms::show(form);
    settle();
    auto* list = testing::control<QComboBox>(w, listName);
    auto* shown = testing::control<QLineEdit>(w, boxName);
    const QStringList before = openForms();
    list->setFocus(Qt::TabFocusReason);
    const int entries = list->count();
    for (int i = 0; i < entries + 1; ++i) press(Qt::Key_Down);
    for (int i = 0; i < entries + 1; ++i) press(Qt::Key_Up);
    QCOMPARE(openForms(), before);
    QVERIFY2(fx.driver.messages.isEmpty(), qPrintable(fx.driver.texts().join(" | ")));
    for (int i = 0; i < entries && list->currentIndex() != entries - 1; ++i) press(Qt::Key_Down);
    QCOMPARE(shown->text(), list->currentText());   // a partner passed by is chosen
    if (!list->itemText(0).startsWith(QLatin1Char('<'))) return;   // no new-partner entry
    for (int i = 0; i < entries + 1; ++i) press(Qt::Key_Up);
    QCOMPARE(list->currentIndex(), 2);   // the first partner, past the entry and its line
    chooseInOpenList(list, 0);
    QCOMPARE(openForms().size(), before.size() + 1);
  }

  // In a fresh document Down in the empty partner box chooses the first partner, and Enter then
  // moves on; Enter in the box left empty moves on too. Neither opens the new-partner dialog.
  void enterNeverOpensTheNewPartnerDialogFromAClosedList_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("downs");
    for (const char* form : {"XSkaidan", "shouhuo", "XKXS"}) {
      QTest::newRow(qPrintable(QString::fromLatin1(form) + " left empty")) << QString::fromLatin1(form) << 0;
      QTest::newRow(qPrintable(QString::fromLatin1(form) + " after Down")) << QString::fromLatin1(form) << 1;
    }
  }
  void enterNeverOpensTheNewPartnerDialogFromAClosedList() {
    QFETCH(QString, form);
    QFETCH(int, downs);
    LoggedIn fx;
    QWidget* w = Forms::show(form);
    settle();
    const QStringList before = openForms();
    QCOMPARE(focusName(), QStringLiteral("Combo1"));
    auto* list = testing::control<QComboBox>(w, QStringLiteral("Combo1"));
    for (int i = 0; i < downs; ++i) press(Qt::Key_Down);
    QCOMPARE(testing::control<QLineEdit>(w, QStringLiteral("Text3"))->text(), downs ? list->itemText(2) : QString());
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    QCOMPARE(openForms(), before);
    QVERIFY2(focusName() != QLatin1String("Combo1"), "Enter stayed in the partner box");
  }

  // Enter in a line's last cell, empty or not, goes on to the first cell of the next line, where
  // the next goods code lands; the line left keeps its remark as typed.
  void enterInALinesLastCellGoesToTheNextLine_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("cells");   // typed before each Enter, the last in the last cell
    QTest::newRow("purchase receipt, empty remark") << "shouhuo" << QStringList{"M1", "", "5", "12", ""};
    QTest::newRow("purchase receipt, a remark") << "shouhuo" << QStringList{"M1", "", "5", "12", "ok"};
    QTest::newRow("sales invoice") << "XSkaidan" << QStringList{"M2", "", "4", "2.5", ""};
    QTest::newRow("warehouse transfer") << "CKdiaobo" << QStringList{"M1", "", "2", ""};
  }
  void enterInALinesLastCellGoesToTheNextLine() {
    QFETCH(QString, form);
    QFETCH(QStringList, cells);
    LoggedIn fx;
    QWidget* w = typeLines(form, cells);
    QVERIFY(inGrid(w));
    QAbstractItemView* grid = gridOf(w);
    const int first = docs::edgeColumn(grid, +1);
    int last = first;   // the remark: the last cell typed in
    for (int c = 0; c < grid->model()->columnCount(); ++c)
      if (grid->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("备注")) last = c;
    QCOMPARE(grid->currentIndex().row(), 1);
    QCOMPARE(grid->currentIndex().column(), first);
    typeKeys(QStringLiteral("P1"));
    press(Qt::Key_Return);
    const QAbstractItemModel* m = grid->model();
    QCOMPARE(m->index(1, first).data().toString(), QStringLiteral("P1"));
    QCOMPARE(m->index(0, first).data().toString(), cells.first());
    QCOMPARE(m->index(0, last).data().toString(), cells.last());
  }

  // Shift+Enter in a line cell is no Enter: the code typed is not taken and the focus stays on the
  // line, where a plain Enter then takes the code typed again.
  void shiftEnterInALineCellTakesNothing() {
    LoggedIn fx;
    QWidget* w = typeLines(QStringLiteral("shouhuo"), {});
    QAbstractItemView* grid = gridOf(w);
    const int code = docs::edgeColumn(grid, +1);
    typeKeys(QStringLiteral("M1"));
    press(Qt::Key_Return, Qt::ShiftModifier);
    QVERIFY2(inGrid(w), qPrintable(focusName()));
    QCOMPARE(grid->currentIndex().row(), 0);
    QCOMPARE(grid->model()->index(0, code).data().toString(), QString());
    QVERIFY2(fx.driver.messages.isEmpty(), qPrintable(fx.driver.texts().join(" | ")));
    typeKeys(QStringLiteral("M1"));
    press(Qt::Key_Return);
    QCOMPARE(grid->model()->index(0, code).data().toString(), QStringLiteral("M1"));
  }

  // Tab from the last cell of the last filled line leaves the grid for the buttons at once: the
  // blank line under it is not walked.
  void tabLeavesAfterTheLastFilledLine() {
    LoggedIn fx;
    QWidget* w = typeLines(QStringLiteral("shouhuo"), {"M1", "", "5", "12"});
    QAbstractItemView* grid = gridOf(w);
    for (int i = 0; i < grid->model()->columnCount() && inGrid(w); ++i) {
      QCOMPARE(grid->currentIndex().row(), 0);
      press(Qt::Key_Tab);
    }
    QCOMPARE(focusName(), QStringLiteral("Command2"));   // 选择
  }

  // The blank line that Enter from a line's last cell reaches (or the first, when nothing is typed)
  // is no stop of Tab: Tab from it goes straight to 选择 and changes no line. Shift+Tab from the
  // buttons comes back to it, and from it to the last cell of the line above, or to the header.
  void tabLeavesABlankLineReachedByEnter_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("cells");   // typed before each Enter, the last in the last typed cell
    QTest::addColumn<int>("filled");          // the lines they fill
    QTest::newRow("采购收货") << "shouhuo" << QStringList{"M1", "", "5", "12", "ok"} << 1;
    QTest::newRow("采购收货, two lines") << "shouhuo" << QStringList{"M1", "", "5", "12", "", "M2", "", "3", "1.5", ""} << 2;
    QTest::newRow("采购收货, nothing typed") << "shouhuo" << QStringList{} << 0;
    QTest::newRow("报价单") << "BaojiaD" << QStringList{"P1", "480", "2"} << 1;
    QTest::newRow("报价单, nothing typed") << "BaojiaD" << QStringList{} << 0;
  }
  void tabLeavesABlankLineReachedByEnter() {
    QFETCH(QString, form);
    QFETCH(QStringList, cells);
    QFETCH(int, filled);
    LoggedIn fx;
    QWidget* w = typeLines(form, cells);
    QVERIFY(inGrid(w));
    QAbstractItemView* grid = gridOf(w);
    const QAbstractItemModel* m = grid->model();
    const int code = docs::edgeColumn(grid, +1);
    const auto lines = [m] {
      QStringList all;
      for (int r = 0; r < m->rowCount(); ++r) {
        QStringList line;
        for (int c = 0; c < m->columnCount(); ++c) line << m->index(r, c).data().toString();
        all << line.join('|');
      }
      return all;
    };
    QVERIFY2(filled == 0 || !m->index(filled - 1, code).data().toString().isEmpty(), "the lines were not filled");
    QVERIFY2(m->index(filled, code).data().toString().isEmpty(), "the line reached is not blank");
    QCOMPARE(grid->currentIndex().row(), filled);
    QCOMPARE(grid->currentIndex().column(), code);
    const QStringList before = lines();
    for (int i = 0; i < 3 && inGrid(w); ++i) press(Qt::Key_Tab);
    QVERIFY2(qobject_cast<QPushButton*>(focus()) && w->isAncestorOf(focus()), qPrintable("Tab from the blank line went to " + focusName()));
    QCOMPARE(focusName(), QStringLiteral("Command2"));   // 选择
    QCOMPARE(lines(), before);
    QVERIFY2(fx.driver.messages.isEmpty(), qPrintable(fx.driver.texts().join(" | ")));

    press(Qt::Key_Backtab);
    QVERIFY(inGrid(w));
    QCOMPARE(grid->currentIndex().row(), filled);
    press(Qt::Key_Backtab);
    if (filled == 0) {
      QVERIFY2(!inGrid(w) && !qobject_cast<QPushButton*>(focus()) && w->isAncestorOf(focus()),
               qPrintable("Shift+Tab from the blank first line went to " + focusName()));
      return;
    }
    QVERIFY(inGrid(w));
    QCOMPARE(grid->currentIndex().row(), filled - 1);
    QCOMPARE(grid->currentIndex().column(), docs::edgeColumn(grid, -1));
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("Command2"));
    QCOMPARE(lines(), before);
  }

  // The warehouse boxes by keys: Down and Up choose from the list, F4 opens it and a choice there
  // leaves the focus in the box, whose Enter moves on; the transfer stores both as chosen.
  void warehouseBoxesByKeys() {
    LoggedIn fx;
    QWidget* w = Forms::show(QStringLiteral("CKdiaobo"));
    settle();
    const QString number = testing::control<QLineEdit>(w, QStringLiteral("Text1"))->text();
    auto* fromList = testing::control<QComboBox>(w, QStringLiteral("Combo2"));
    QCOMPARE(focusName(), QStringLiteral("Text4"));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    const QString from = fromList->itemText(0);
    QCOMPARE(testing::control<QLineEdit>(w, QStringLiteral("Text4"))->text(), from);
    for (int i = 0; i < 4 && focusName() != QLatin1String("Text2"); ++i) {
      press(Qt::Key_Return);
      QVERIFY(focusName() != QLatin1String("Text4"));
    }
    QCOMPARE(focusName(), QStringLiteral("Text2"));
    auto* toList = testing::control<QComboBox>(w, QStringLiteral("sg"));
    press(Qt::Key_F4);
    QVERIFY(QApplication::activePopupWidget());
    chooseInOpenList(toList, 1);
    const QString to = toList->itemText(1);
    QCOMPARE(testing::control<QLineEdit>(w, QStringLiteral("Text2"))->text(), to);
    QCOMPARE(focusName(), QStringLiteral("Text2"));
    press(Qt::Key_Return);
    QVERIFY2(focusName() != QLatin1String("Text2") && focusName() != QLatin1String("Text4"), qPrintable(focusName()));
    for (int i = 0; i < 12 && !inGrid(w); ++i) press(Qt::Key_Return);
    for (const char* typed : {"M1", "", "2", ""}) {
      typeKeys(QString::fromLatin1(typed));
      press(Qt::Key_Return);
    }
    press(Qt::Key_B, Qt::AltModifier);   // 保存: its letter shows the press, then clicks
    QTRY_COMPARE(fixture::rowTexts(fx.business, QStringLiteral("select rtrim(调出仓), rtrim(调入仓) from Cdiaobo where 单号 = ?"), {number}),
             QStringList{from + "|" + to});
  }

  // In 领料 the warehouse box chooses by Down too, and Enter moves on from it.
  void materialWarehouseByArrows() {
    LoggedIn fx;
    QWidget* w = Forms::show(QStringLiteral("linliao"));
    settle();
    QCOMPARE(focusName(), QStringLiteral("Text4"));
    press(Qt::Key_Down);
    QCOMPARE(testing::control<QLineEdit>(w, QStringLiteral("Text4"))->text(),
             testing::control<QComboBox>(w, QStringLiteral("Combo2"))->itemText(0));
    press(Qt::Key_Return);
    QVERIFY2(focusName() != QLatin1String("Text4"), "Enter stayed in 领料仓");
  }

  // A key the grid or a header box uses stays with it while it has the focus, rather than opening
  // the window the main menu gives that key to: F2 in a line cell opens its editor, F4 in a header
  // box opens its list.
  void menuKeysStayWithTheFocusedControl_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("opens");   // an editor or a list opens (a settlement's first cell takes no entry)
    QTest::newRow("F2 in a line cell") << "shouhuo" << "MSHFlexGrid1" << int(Qt::Key_F2) << true;
    QTest::newRow("F2 in a settlement line") << "FuKuan" << "MSHFlexGrid1" << int(Qt::Key_F2) << false;
    QTest::newRow("F4 in the supplier list") << "shouhuo" << "Combo1" << int(Qt::Key_F4) << true;
    QTest::newRow("F4 in a typed warehouse") << "CKdiaobo" << "Text4" << int(Qt::Key_F4) << true;
  }
  void menuKeysStayWithTheFocusedControl() {
    QFETCH(QString, form);
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(bool, opens);
    LoggedIn fx;
    QWidget* w = Forms::show(form);
    settle();
    const QStringList before = openForms();
    QWidget* c = testing::control(w, control);
    c->setFocus(Qt::TabFocusReason);
    if (auto* grid = qobject_cast<QAbstractItemView*>(c)) grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(c, Qt::Key(key));
    settle();
    QCOMPARE(openForms(), before);
    const bool editing = qobject_cast<QLineEdit*>(focus()) && gridOf(w)->isAncestorOf(focus());
    QVERIFY2(!opens || editing || QApplication::activePopupWidget(), qPrintable(focusName()));
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  // Tab walks the header as it reads, row by row and left to right, into the lines (a date box
  // walks its year, month and day on the way).
  void tabFollowsTheReadingOrder_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("purchase order") << "CgDinDan"
                                    << QStringList{"Combo1", "DTPicker1", "Text2", "Text1", "DTPicker2", "Combo3", "Combo2", "MSHFlexGrid1"};
    QTest::newRow("sales invoice") << "XSkaidan"
                                   << QStringList{"Combo1", "DTPicker1", "Combo2", "Text1", "Text8", "DTPicker2", "Combo3", "Combo4",
                                                  "MSHFlexGrid1"};
    QTest::newRow("receipt of payment") << "XSsoukuan"
                                        << QStringList{"Combo1", "DTPicker1", "Combo3", "Text1", "Text4", "Text2", "Text5", "MSHFlexGrid1"};
  }
  void tabFollowsTheReadingOrder() {
    QFETCH(QString, form);
    QFETCH(QStringList, order);
    LoggedIn fx;
    Forms::show(form);
    settle();
    QStringList walked{focusName()};
    for (int i = 0; i < 4 * order.size() && walked.size() < order.size(); ++i) {
      press(Qt::Key_Tab);
      if (focusName() != walked.last()) walked << focusName();   // a date takes a Tab per part
    }
    QCOMPARE(walked, order);
  }

  // The settlement prints show the amount typed in the header as money, as their lines do.
  void settlementPrintsShowTheAmountAsMoney_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("printed");
    QTest::newRow("payment") << "FuKuan" << "187.5" << "187.50";
    QTest::newRow("receipt of payment") << "XSsoukuan" << "1234.5" << "1,234.50";
    QTest::newRow("whole") << "FuKuan" << "300" << "300.00";
  }
  void settlementPrintsShowTheAmountAsMoney() {
    QFETCH(QString, form);
    QFETCH(QString, typed);
    QFETCH(QString, printed);
    LoggedIn fx;
    QWidget* w = Forms::show(form);
    settle();
    testing::control<QLineEdit>(w, QStringLiteral("Text4"))->setFocus(Qt::TabFocusReason);
    typeKeys(typed);
    testing::control<QPushButton>(w, QStringLiteral("Label11"))->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    const QString paper = fx.driver.lastReportText;
    QVERIFY2(paper.contains(printed), qPrintable(paper));
    QVERIFY2(!paper.contains(QRegularExpression(QRegularExpression::escape(typed) + QStringLiteral("(?![\\d.])"))) || typed == printed,
             qPrintable(paper));
  }
};

int main(int argc, char** argv) { return testing::runOnDeskScreen<DocumentKeysTest>(argc, argv); }
#include "DocumentKeysTest.moc"
