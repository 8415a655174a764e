// LORVAN_DB_TEST
// Windows that decided Enter their own way, walked by real keys on the focused control over a
// populated database on a 1366×768 desk: the wage dialogs walk on and confirm from their last box,
// a report's filter box moves on to the period, the quotation opens in its customer and walks into
// its lines, the goods dialog walks every box and waits in its code after an add, the goods
// chooser's category lists on a plain Enter only. A chooser opened again stands on the screen over
// its owner, and money shows in the money style where a browsed settlement and the return choosers
// showed bare figures.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QtTest>

#include "app/LoggedInDesk.h"
#include "app/RegisterForms.h"
#include "app/WindowWays.h"
#include "payroll/NoticePanel.h"
#include "payroll/PayItems.h"
#include "purchasing/PurchaseFixture.h"
#include "support/Widgets.h"

using testing::LoggedIn;
using testing::settle;

namespace {

QWidget* focus() { return QApplication::focusWidget(); }
QString focusName() { return focus() ? testing::boxOf(focus())->objectName() : QStringLiteral("nothing"); }

void press(int key) {
  QTest::keyClick(focus(), Qt::Key(key));
  settle();
}

// Types into the focused control: Latin text by keys, Chinese as an input method commits it.
void typeText(const QString& text) {
  bool latin = true;
  for (const QChar c : text) latin = latin && c.unicode() < 0x80;
  if (latin) {
    QTest::keyClicks(focus(), text);
  } else {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(focus(), &commit);
  }
  settle();
}

// Types `text` (nothing when empty) and presses Enter; returns the box that had the focus.
QString typeAndEnter(const QString& text) {
  const QString at = focusName();
  if (!text.isEmpty()) typeText(text);
  press(Qt::Key_Return);
  return at;
}

QStringList rows(db::Connection& c, const QString& sql) { return fixture::rowTexts(c, sql); }

}  // namespace

class WindowKeysTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { registerAllForms(); }

  // A wage line typed by keys alone from the dialog's first box: Enter walks every box and Enter
  // in the last stores the line and closes the dialog.
  void wageDialogsConfirmFromTheirLastBox_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("typed");   // box=text, in the order Enter reaches the boxes
    QTest::addColumn<QString>("stored");      // the new row
    QTest::addColumn<QString>("query");
    QTest::newRow("其它工资编辑, 餐补 last")
        << "Jqitagz" << "JQtedit" << QStringList{"Combo1=一车间", "Combo2=张三", "DTPicker1=", "A(1)=100", "A(2)=20", "A(3)=15"}
        << "一车间|张三|100|20|15"
        << "select rtrim(部门), rtrim(姓名), A1, A2, A3 from GqitaB where rtrim(姓名) = '张三'";
    QTest::newRow("计件工资编辑, 计件数量 last")
        << "JiJianGz" << "JJLLedit"
        << QStringList{"Combo1=一车间", "Combo2=张三", "DTPicker1=", "Combo3=车工", "Combo4=打磨", "Text1=", "Text2=40"}
        << "一车间|张三|40|14" << "select rtrim(部门), rtrim(姓名), 计件数量, 合计金额 from GjjLL where 计件数量 = 40";
  }
  void wageDialogsConfirmFromTheirLastBox() {
    QFETCH(QString, list);
    QFETCH(QString, dialog);
    QFETCH(QStringList, typed);
    QFETCH(QString, stored);
    QFETCH(QString, query);
    LoggedIn fx;
    QVERIFY(payroll::addItem(fx.business, QStringLiteral("餐补")).outcome == payroll::AddOutcome::Added);
    QWidget* listWindow = Forms::show(list);
    settle();
    testing::click(listWindow, QStringLiteral("Command2"));   // 新增
    settle();
    QPointer<QWidget> d = Forms::find(dialog);
    QVERIFY(d && d->isVisible());
    const QStringList before = rows(fx.business, query);
    for (qsizetype i = 0; i < typed.size(); ++i) {
      const QString box = typed[i].section('=', 0, 0), text = typed[i].section('=', 1);
      QCOMPARE(focusName(), box);
      typeAndEnter(text);
      if (i + 1 < typed.size()) {
        QVERIFY2(d && d->isVisible(), qPrintable("Enter in " + box + " closed the dialog"));
        QCOMPARE(rows(fx.business, query), before);
      }
    }
    if (d) QFAIL(qPrintable("Enter in the last box left the dialog open, saying " + d->findChild<NoticePanel*>()->message()));
    QCOMPARE(rows(fx.business, query), QStringList{stored});
  }

  // In a report's filter box Enter takes what was typed and moves on, from the last filter to the
  // period's first date, so the date typed next lands in it.
  void reportFilterMovesOnToThePeriod_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::newRow("客户销售汇总报表, 客户") << "Khxshzb" << "Combo1" << "东方机械";
    QTest::newRow("商品采购汇总表, 编号") << "Spcghzb" << "Text1" << "M1";
  }
  void reportFilterMovesOnToThePeriod() {
    QFETCH(QString, report);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    LoggedIn fx;
    QWidget* w = Forms::show(report);
    settle();
    QWidget* filter = testing::control(w, box);
    auto* from = testing::control<QDateEdit>(w, QStringLiteral("DTPicker1"));
    filter->setFocus(Qt::MouseFocusReason);   // the clerk's click into the box
    QCOMPARE(focusName(), box);
    typeAndEnter(typed);
    // Enter walks the filter boxes after it, each once, to the period.
    QStringList walked{box};
    for (int i = 0; i < 5 && focusName() != QStringLiteral("DTPicker1"); ++i) {
      QVERIFY2(!walked.contains(focusName()), qPrintable("Enter stayed in " + focusName()));
      walked << typeAndEnter({});
    }
    QCOMPARE(focusName(), QStringLiteral("DTPicker1"));
    typeText(QStringLiteral("20240501"));
    QCOMPARE(from->date(), QDate(2024, 5, 1));
    const QLineEdit* line = qobject_cast<QLineEdit*>(filter);
    const QString kept = line ? line->text() : qobject_cast<QComboBox*>(filter)->currentText();
    QCOMPARE(kept, typed);
  }

  // The quotation opens in its customer box; Enter there walks the header into the lines and
  // prints nothing.
  void quotationOpensInItsCustomer() {
    LoggedIn fx;
    QWidget* w = Forms::show(QStringLiteral("BaojiaD"));
    settle();
    QCOMPARE(focusName(), QStringLiteral("Text3"));
    QStringList walked;
    walked << typeAndEnter(QStringLiteral("东方机械"));
    for (int i = 0; i < 3; ++i) walked << typeAndEnter({});
    QCOMPARE(walked, (QStringList{"Text3", "DTPicker1", "Combo3", "Text5"}));
    auto* grid = testing::control<QAbstractItemView>(w, QStringLiteral("MSHFlexGrid1"));
    QVERIFY2(focus() == grid || grid->isAncestorOf(focus()), qPrintable("Enter from 备注 went to " + focusName()));
    QCOMPARE(grid->currentIndex().row(), 0);
    QCOMPARE(testing::control<QLineEdit>(w, QStringLiteral("Text3"))->text(), QStringLiteral("东方机械"));
    QVERIFY2(fx.driver.reportTitles.isEmpty(), "Enter printed the quotation");
    QVERIFY(fx.driver.messages.isEmpty());
  }

  // In the goods chooser of 采购收货 a plain Enter in the category lists that category's goods (of
  // the attributes ticked: raw materials); Shift+Enter is no Enter, whether the category typed is
  // an entry of the list or not: the goods listed by the code typed before stay.
  void goodsCategoryListsOnPlainEnterOnly_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("listed");   // the goods codes listed after the key
    const QStringList codeTyped{"M2"};
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << "五金" << QStringList{"M1", "M2"};
    QTest::newRow("keypad Enter, a sub-category") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "紧固件" << QStringList{};
    QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "五金" << codeTyped;
    QTest::newRow("Shift+Enter, a sub-category") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "紧固件" << codeTyped;
    QTest::newRow("Shift+keypad Enter") << int(Qt::Key_Enter) << int(Qt::ShiftModifier | Qt::KeypadModifier) << "五金" << codeTyped;
  }
  void goodsCategoryListsOnPlainEnterOnly() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, category);
    QFETCH(QStringList, listed);
    LoggedIn fx;
    QWidget* receipt = Forms::show(QStringLiteral("shouhuo"));
    settle();
    testing::control(receipt, QStringLiteral("Command2"))->setFocus(Qt::TabFocusReason);   // 选择
    press(Qt::Key_Return);
    QPointer<QWidget> chooser = Forms::find(QStringLiteral("xianzehp"));
    QVERIFY(chooser && chooser->isVisible());
    auto* list = testing::control<QTableView>(chooser, QStringLiteral("MSHFlexGrid1"));
    const auto shown = [list] {
      QStringList codes;
      if (list->isVisible())
        for (int r = 0; r < list->model()->rowCount(); ++r) codes << list->model()->index(r, 0).data().toString().trimmed();
      return codes;
    };
    testing::control(chooser, QStringLiteral("Text1"))->setFocus(Qt::TabFocusReason);
    typeText(QStringLiteral("M2"));   // lists the goods from that code on
    QCOMPARE(shown(), QStringList{"M2"});
    testing::control(chooser, QStringLiteral("Combo1"))->setFocus(Qt::TabFocusReason);
    typeText(category);
    QTest::keyClick(focus(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    settle();
    QCOMPARE(shown(), listed);
    QVERIFY(chooser && chooser->isVisible());
    QVERIFY(fx.driver.messages.isEmpty());
  }

  // New goods by keys alone: Enter walks every box, the last stores the goods, and the focus
  // waits in 货品编码 for the next, whose code and boxes are typed and stored the same way.
  void goodsDialogWalksEveryBoxAndWaitsInTheCode() {
    LoggedIn fx;
    QWidget* list = Forms::show(QStringLiteral("kuchun_ziliao"));
    settle();
    testing::click(list, QStringLiteral("Command1"));   // 新增
    settle();
    QPointer<QWidget> d = Forms::find(QStringLiteral("AddHP"));
    QVERIFY(d && d->isVisible());
    const QStringList order{"Text1", "Text2", "Text3", "Combo2", "Combo1", "Text5", "Text6"};
    for (const QString& code : {QStringLiteral("N1"), QStringLiteral("N2")}) {
      const QStringList values{code, "垫片 " + code, "2.5", "个", "五金", "", ""};
      QStringList walked;
      for (qsizetype i = 0; i < order.size(); ++i) {
        if (i > 0) QVERIFY2(fx.driver.messages.isEmpty(), qPrintable(fx.driver.texts().join(' ')));
        if (!values[i].isEmpty()) {
          // The price and the boxes kept from the goods before are typed over, as Tab leaves them selected.
          if (auto* box = qobject_cast<QLineEdit*>(focus())) box->selectAll();
        }
        walked << typeAndEnter(values[i]);
      }
      QCOMPARE(walked, order);
      QCOMPARE(fx.driver.texts(), QStringList{"添加成功！"});
      fx.driver.clear();
      QVERIFY(d && d->isVisible());
      QCOMPARE(rows(fx.business, "select rtrim(品名规格), rtrim(货品类别), rtrim(单位) from kuchun where rtrim(货品编码) = '" + code + "'"),
               QStringList{"垫片 " + code + "|五金|个"});
      QCOMPARE(focusName(), QStringLiteral("Text1"));
      QVERIFY(testing::control<QLineEdit>(d, QStringLiteral("Text1"))->text().isEmpty());
    }
  }

  // The chooser of a purchase return opened by Enter on its link, grown by 查看单据 and left by
  // Enter on its row, then opened again and left by Escape: each time its frame, title bar and all,
  // lies within the screen over the return, and the second time where the first stood.
  void chooserOpenedAgainStandsOverItsOwner() {
    LoggedIn fx;
    QWidget* ret = Forms::show(QStringLiteral("tuihuo"));
    settle();
    testing::choose(ret, QStringLiteral("Combo1"), QStringLiteral("华丰五金"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QPoint first;
    for (int opening = 1; opening <= 2; ++opening) {
      QApplication::setActiveWindow(ret->window());   // the clerk back in the return
      ret->findChild<QWidget*>(QStringLiteral("Label12"))->setFocus();
      press(Qt::Key_Return);
      QPointer<QWidget> chooser = Forms::find(QStringLiteral("TH_sel_dan"));
      QVERIFY(chooser && chooser->isVisible());
      QRect frame = chooser->frameGeometry();
      // Where the platform draws no frame, the title bar a desktop adds stands above the window.
      if (frame == chooser->geometry()) frame.setTop(frame.top() - chooser->style()->pixelMetric(QStyle::PM_TitleBarHeight));
      const QString where = QStringLiteral("opening %1 at %2,%3").arg(opening).arg(frame.x()).arg(frame.y());
      QVERIFY2(screen.contains(frame), qPrintable(where + " lies off the screen"));
      QVERIFY2(frame.contains(ret->window()->frameGeometry().center()), qPrintable(where + " is not over the return"));
      // A window manager that frames it after it was placed, title bar above the screen's top,
      // does not leave it there.
      const QPoint placed = chooser->pos();
      chooser->move(screen.left() - 20, screen.top() - 30);
      settle();
      QVERIFY2(screen.contains(chooser->frameGeometry()), qPrintable(where + ": moved off, it stays off"));
      chooser->move(placed);
      settle();
      if (opening == 1) {
        first = frame.topLeft();
        chooser->findChild<QWidget*>(QStringLiteral("Command4"))->setFocus();   // 查看单据
        press(Qt::Key_Return);
      } else {
        QCOMPARE(frame.topLeft(), first);
      }
      chooser->findChild<QTableView*>(QStringLiteral("MSHFlexGrid1"))->setFocus();
      press(opening == 1 ? Qt::Key_Return : Qt::Key_Escape);
      QVERIFY(!chooser);
    }
  }

  // A browsed settlement whose amount was typed "187.5" or "100" shows it as money, as its lines
  // show theirs.
  void browsedSettlementShowsItsAmountAsMoney_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("采购付款") << "FuKuan" << "Fukuan" << "付款金额" << "187.5" << "187.50";
    QTest::newRow("销售收款") << "XSsoukuan" << "xsfukuan" << "收款金额" << "100" << "100.00";
    QTest::newRow("销售收款, thousands") << "XSsoukuan" << "xsfukuan" << "收款金额" << "1234.5" << "1,234.50";
  }
  void browsedSettlementShowsItsAmountAsMoney() {
    QFETCH(QString, form);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    LoggedIn fx;
    fx.business.execute("update " + table + " set " + column + " = ?", {typed});
    QWidget* w = Forms::show(form);
    settle();
    testing::click(w, QStringLiteral("Label9"));   // 前单: the stored settlement
    settle();
    QCOMPARE(testing::control<QLineEdit>(w, QStringLiteral("Text4"))->text(), shown);
  }

  // The return choosers show the index's paid, returned and open figures, kept as text, as money.
  void returnChoosersShowTheirFiguresAsMoney_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("chooser");
    QTest::newRow("选择被退购进单") << "tuihuo" << "华丰五金" << "TH_sel_dan";
    QTest::newRow("选择被退销售单") << "XSth" << "东方机械" << "XS_sel_dan";
  }
  void returnChoosersShowTheirFiguresAsMoney() {
    QFETCH(QString, document);
    QFETCH(QString, partner);
    QFETCH(QString, chooser);
    LoggedIn fx;
    fx.business.execute(QStringLiteral("update SearchDG set 已付金额 = '0', 已退金额 = '30', 未付款 = '1234.5'"));
    QWidget* ret = Forms::show(document);
    settle();
    testing::choose(ret, QStringLiteral("Combo1"), partner);
    testing::click(ret, QStringLiteral("Label12"));
    settle();
    QWidget* c = Forms::find(chooser);
    QVERIFY(c && c->isVisible());
    const QAbstractItemModel* m = testing::control<QTableView>(c, QStringLiteral("MSHFlexGrid1"))->model();
    QVERIFY(m->rowCount() > 0);
    QStringList figures;
    for (int col = 0; col < m->columnCount(); ++col) {
      const QString heading = m->headerData(col, Qt::Horizontal).toString();
      if (heading.startsWith(QStringLiteral("已")) || heading.startsWith(QStringLiteral("未")))
        figures << heading + '=' + m->index(0, col).data().toString();
    }
    const bool sales = chooser == QStringLiteral("XS_sel_dan");
    QCOMPARE(figures, (QStringList{(sales ? "已收金额" : "已付金额") + QStringLiteral("=0.00"), "已退金额=30.00",
                                   (sales ? "未收款" : "未付款") + QStringLiteral("=1,234.50")}));
  }
};

int main(int argc, char** argv) { return testing::runOnDeskScreen<WindowKeysTest>(argc, argv); }
#include "WindowKeysTest.moc"
