// LORVAN_DB_TEST
// Purchase orders: the save's rows, the chooser copying outstanding lines into receipts, the
// order closed when fully received, receipts giving quantities back, delete and print.
#include <QtTest>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include "platform/Clock.h"
#include "platform/Transaction.h"
#include "purchasing/CgDinDan.h"
#include "purchasing/OrderService.h"
#include "purchasing/PurchaseFixture.h"
#include "purchasing/shouhuo.h"
#include "support/FormTest.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/Forms.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"

class OrderTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() { fixture::start(dbs, driver); }

  void savedOrderRows() {
    auto* f = enterOrder();
    testing::click(f, "Command4");
    QCOMPARE(fixture::dump(dbs->business, {"CgddB"}),
             QStringList({"CgddB: 1|2024/05/20|HT-88|G1|螺丝 M6|五金|原材料|个|1.23||10|0|12.3|华丰五金|2024/05/07|"
                          "CD-2024/05/07-0001||李四|个",
                          "CgddB: 2|2024/05/20|HT-88|G2|垫片|五金|原材料|个|0.25||8|0|2|华丰五金|2024/05/07|"
                          "CD-2024/05/07-0001|备用|李四|个"}));
    QCOMPARE(fixture::dump(dbs->business, {"SearchDG"}),
             QStringList{"SearchDG: 2024/05/07|采购订单|CD-2024/05/07-0001|华丰五金|14.3||CgddB|李四|||||HT-88|2024/05/20|否|1"});
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), QStringLiteral("CD-2024/05/07-0002"));
    QCOMPARE(testing::control<QLineEdit>(f, "Text2")->text(), QStringLiteral("HT-88"));
  }

  void orderChooserReceiptCycle() {
    testing::click(enterOrder(), "Command4");
    Forms::unload("CgDinDan");
    const QString order = QStringLiteral("CD-2024/05/07-0001");
    auto received = [&](const QString& code) {
      return dbs->business.scalar("select 完成数量 from CgddB where 单号 = ? and 货品编码 = ?", {order, code}).toDouble();
    };

    // First receipt: both lines copied with what is outstanding; only 6 of the 10 arrive.
    auto* r = openReceipt();
    // Quantities copied from an order show one decimal at least.
    QCOMPARE(copyOrder(r), QStringList({"G1 10 12.30 " + order, "G2 8 2.00 " + order}));
    QCOMPARE(testing::control<QComboBox>(r, "Combo3")->currentText(), QStringLiteral("李四"));
    r->enterCell(0, 4, "6");
    testing::click(r, "Command4");
    QCOMPARE(received("G1"), 6.0);
    QCOMPARE(received("G2"), 8.0);

    // Second receipt: only the 4 still missing.
    QCOMPARE(copyOrder(r), QStringList({"G1 4 4.92 " + order}));
    testing::click(r, "Command4");
    QCOMPARE(received("G1"), 10.0);

    // Fully received: looking at the order closes it and it leaves the list.
    QCOMPARE(copyOrder(r), QStringList());
    QCOMPARE(dbs->business.scalar("select 执行完毕 from SearchDG where 单号 = ?", {order}).toString(), QStringLiteral("是"));
    r->Label12_Click();
    QCOMPARE(testing::control<QTableView>(Forms::find("Seldd"), "MSHFlexGrid1")->model()->rowCount(), 0);
    Forms::unload("Seldd");

    // Deleting the second receipt gives its quantity back.
    testing::click(r, "Label9");
    QCOMPARE(testing::control<QLineEdit>(r, "Text1")->text(), QStringLiteral("SH-2024/05/07-0002"));
    testing::click(r, "Command5");
    QCOMPARE(received("G1"), 6.0);
  }

  void orderDeleteRefusedWhileReceived() {
    testing::click(enterOrder(), "Command4");
    auto* o = static_cast<CgDinDan*>(Forms::find("CgDinDan"));
    dbs->business.execute("update CgddB set 完成数量 = 5 where 货品编码 = 'G2'");
    testing::click(o, "Label9");
    testing::click(o, "Command5");
    QCOMPARE(driver->messages.last().text, QStringLiteral("订单已有采购！除非先删除收货单！"));
    QCOMPARE(driver->messages.last().title, QStringLiteral("不能删除"));
    QCOMPARE(dbs->business.scalar("select count(*) from CgddB").toInt(), 2);

    dbs->business.execute("update CgddB set 完成数量 = 0");
    testing::click(o, "Command5");
    QCOMPARE(dbs->business.scalar("select count(*) from CgddB").toInt(), 0);
    QCOMPARE(dbs->business.scalar("select count(*) from SearchDG").toInt(), 0);
    QCOMPARE(dbs->business.scalar("select count(*) from Rzhi where 对象 = '采购订单' and 属性 = '删除'").toInt(), 1);

    // The same order deleted again, as from a workstation that still shows it: refused, no second log row.
    try {
      db::Transaction tx(dbs->business);
      purchasing::eraseOrder(dbs->business, "CD-2024/05/07-0001", "张三");
      QFAIL("a deleted order was deleted again");
    } catch (const docs::Refusal& r) {
      QCOMPARE(r.message, QStringLiteral("单据CD-2024/05/07-0001已不存在，可能已被其他用户删除！"));
    }
    QCOMPARE(dbs->business.scalar("select count(*) from Rzhi where 对象 = '采购订单' and 属性 = '删除'").toInt(), 1);
  }

  void printedOrderHasPrices() {
    auto* f = enterOrder();
    testing::click(f, "Label11");
    QCOMPARE(driver->reportTitles, QStringList{"采购订单表"});
    for (const char* s : {"采购订单表", "华丰五金", "HT-88", "2024/05/20", "CD-2024/05/07-0001", "螺丝 M6", "1.23", "12.30",
                          "0.25", "李四", "张三", "计划:"})
      QVERIFY2(driver->lastReportText.contains(QString::fromUtf8(s)), s);
  }

  // A saved order shown again from its stored rows exports its whole header; the receipt's export
  // after it keeps none of the order's lines and carries its own title.
  void exportedDocumentsCarryTheirHeader() {
    QTemporaryDir dir;
    exportgrid::setFolder(dir.path());
    auto* o = enterOrder();
    testing::click(o, "Command4");
    testing::click(o, "Label9");
    QCOMPARE(testing::control<QComboBox>(o, "Combo2")->currentText(), QStringLiteral("个"));
    testing::click(o, "Label12");
    const ExportLines lines = o->exportLines();
    QCOMPARE(lines[3], QStringLiteral("单号:CD-2024/05/07-0001"));
    QCOMPARE(lines[4], QStringLiteral("供应商:华丰五金"));
    QCOMPARE(lines[5], QStringLiteral("交货日期:2024/05/20"));
    QCOMPARE(lines[6], QStringLiteral("合同号:HT-88"));
    QCOMPARE(lines[10], QStringLiteral("业务员:李四"));
    QCOMPARE(lines[12], QStringLiteral("合 计:14.30"));
    QCOMPARE(exportedTitle(), QStringLiteral("已往采购订单"));

    auto* r = openReceipt();
    copyOrder(r);
    testing::click(r, "Label13");
    const ExportLines received = r->exportLines();
    QCOMPARE(received[4], QStringLiteral("进货仓:成品仓"));
    QCOMPARE(received[5], QStringLiteral("供应商:华丰五金"));
    QVERIFY(received[6].isEmpty());
    QCOMPARE(received[10], QStringLiteral("业务员:李四"));
    QCOMPARE(exportedTitle(), QStringLiteral("采购收货单据"));
    exportgrid::setFolder(QString());
  }

private:
  // The title cell of the last exported workbook.
  QString exportedTitle() const {
    if (driver->opened.isEmpty()) return {};
    return testing::readCells(driver->opened.last().toLocalFile()).value(QStringLiteral("D1")).value;
  }
  CgDinDan* enterOrder() {
    auto* f = static_cast<CgDinDan*>(Forms::show("CgDinDan"));
    testing::choose(f, "Combo1", "华丰五金");
    testing::control<QLineEdit>(f, "Text2")->setText("HT-88");
    testing::control<QDateEdit>(f, "DTPicker2")->setDate(QDate(2024, 5, 20));
    testing::control<QComboBox>(f, "Combo3")->setEditText("李四");
    testing::control<QComboBox>(f, "Combo2")->setEditText("个");
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 4, "10");
    f->enterCell(0, 5, "1.234");   // stored 1.23; the amount follows the stored price
    f->enterCell(1, 0, "G2");
    f->enterCell(1, 4, "8");
    f->enterCell(1, 7, "备用");
    return f;
  }
  shouhuo* openReceipt() {
    auto* r = static_cast<shouhuo*>(Forms::show("shouhuo"));
    testing::choose(r, "Combo1", "华丰五金");
    testing::choose(r, "Combo2", "成品仓");
    return r;
  }
  // Opens the chooser from the receipt, confirms the first open order, and returns the lines copied.
  QStringList copyOrder(shouhuo* r) {
    r->Label12_Click();
    QWidget* chooser = Forms::find("Seldd");
    if (!chooser) return {"no chooser"};
    testing::click(chooser, "Command2");
    QStringList out;
    for (const docs::Line& l : r->buffer().lines())
      if (l.hasGoods(r->settings().buffer))
        out << QStringList{l.get("货品编码"), l.get("数量"), l.get("金额"), l.get("采购订单号")}.join(' ');
    return out;
  }
};

QTEST_MAIN(OrderTest)
#include "OrderTest.moc"
