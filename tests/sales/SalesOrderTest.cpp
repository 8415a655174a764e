// LORVAN_DB_TEST
// Sales orders: the saved rows, every refusal, browsing, print and export, failures that leave
// every table as it was, and the delete refused while an invoice has completed a line, also when
// the invoice is being saved on another workstation at that moment.
#include <QtTest>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>

#include "platform/Transaction.h"
#include "sales/SalesFixture.h"
#include "sales/SalesOrderService.h"
#include "sales/XSkaidan.h"
#include "sales/XsDD.h"
#include "support/FormTest.h"
#include "support/Widgets.h"
#include "widgets/form/ExportGrid.h"

namespace sales_order_test {

namespace {

const QString kOrder = QStringLiteral("XD-2024/05/06-0001");

// Deletes as the form does: one transaction, rolled back on a refusal or failure.
QString erase(db::Connection& c, const QString& number) {
  try {
    db::Transaction tx(c);
    sales::eraseSalesOrder(c, number, QStringLiteral("张三"));
    tx.commit();
    return {};
  } catch (const docs::Refusal& r) {
    return r.title + QLatin1Char('|') + r.message;
  } catch (const db::DbError& e) {
    return QStringLiteral("删除失败：") + e.text;
  }
}

void seedIndexRow(db::Connection& c) {
  c.execute(QStringLiteral("insert into SearchDG (日期, 业务类型, 单号, 名称, 金额, 表, 执行完毕) values (?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("2024/05/06"), QStringLiteral("销售订单"), kOrder, QStringLiteral("东方机械"), 0.0,
             QStringLiteral("XsDDb"), QStringLiteral("否")});
}

}  // namespace

class SalesOrderTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() {
    fixture::start(dbs, driver, fixture::seedSales);
    fixture::seedSalesOrder(dbs->business);
    seedIndexRow(dbs->business);
  }
  void cleanup() { fixture::finishDisarmed(dbs, driver); }

  void deleteRefusedWhileInvoiced() {
    auto& c = dbs->business;
    c.execute("update XsDDb set 完成数量 = 2 where 货品编码 = 'G2'");
    const QStringList before = fixture::dump(c, fixture::salesTables());
    QCOMPARE(erase(c, kOrder), QStringLiteral("不能删除|订单已有销售！除非先删除销售开单！"));
    QCOMPARE(fixture::dump(c, fixture::salesTables()), before);
    c.execute("update XsDDb set 完成数量 = 0");
    QCOMPARE(erase(c, kOrder), QString());
    QCOMPARE(c.scalar("select count(*) from XsDDb").toInt(), 0);
    QCOMPARE(c.scalar("select count(*) from SearchDG").toInt(), 0);
    QCOMPARE(c.scalar("select count(*) from Rzhi where 对象 = '销售订单' and 属性 = '删除'").toInt(), 1);
  }

  // An order deleted first: the invoice copied from it saves and completes nothing.
  void invoiceAfterTheOrderWasDeleted() {
    auto& c = dbs->business;
    QCOMPARE(erase(c, kOrder), QString());
    const docs::SaveOutcome out =
        fixture::saveInvoice(c, fixture::invoiceHeader(), {fixture::receiptLine("G1", "螺丝 M6", 5, 1.5, kOrder)});
    QCOMPARE(out.status, docs::SaveOutcome::Saved);
    QCOMPARE(c.scalar("select count(*) from XsDDb").toInt(), 0);
    QCOMPARE(c.scalar("select count(*) from xskd").toInt(), 1);
  }

  // Another workstation saves an invoice against the order while it is being deleted here: the
  // delete waits for that save and is then refused.
  void deleteWaitsForAnInvoiceBeingSaved() {
    if (!testing::onPostgres()) QSKIP("two workstations meet only on a server");
    auto& c = dbs->business;
    db::Transaction invoice(c);
    sales::InvoiceHeader h = fixture::invoiceHeader();
    h.number = QStringLiteral("KD-2024/05/07-0001");
    sales::writeInvoice(c, h, {fixture::receiptLine("G2", "垫片", 4, 0.25, kOrder)});
    QString result = QStringLiteral("not run");
    const db::Target target = dbs->businessTarget;
    QThread* other = QThread::create([&result, target] {
      db::Connection w;
      result = w.open(target, false) ? erase(w, kOrder) : w.lastError();
    });
    other->start();
    QVERIFY(!other->wait(500));   // the delete waits on the order's lines
    invoice.commit();
    QVERIFY(other->wait(10000));
    delete other;
    QCOMPARE(result, QStringLiteral("不能删除|订单已有销售！除非先删除销售开单！"));
    QCOMPARE(c.scalar("select 完成数量 from XsDDb where 货品编码 = 'G2'").toDouble(), 4.0);
    QCOMPARE(c.scalar("select count(*) from SearchDG where 单号 = ?", {kOrder}).toInt(), 1);
  }

  void savedOrderRowByRow() {
    auto& c = dbs->business;
    const QStringList untouched = fixture::dump(c, {"kuchun", "FCkuchun", "YSKminxi"});
    auto* f = enterOrder();
    testing::click(f, "Command4");
    QCOMPARE(fixture::dump(c, {"XsDDb"}).mid(3),
             QStringList({"XsDDb: 4|XD-2024/05/07-0001|2024/05/07|东方机械|李四|2024/05/20|HT-88|G1|螺丝 M6|五金|原材料|个|1.23|2|24|29.52|急|箱|0",
                          "XsDDb: 5|XD-2024/05/07-0001|2024/05/07|东方机械|李四|2024/05/20|HT-88|G2|垫片|五金|原材料|个|0.25||8|2||箱|0"}));
    QCOMPARE(fixture::dump(c, {"SearchDG"}).last(),
             QStringLiteral("SearchDG: 2024/05/07|销售订单|XD-2024/05/07-0001|东方机械|31.52||XsDDb|李四|||||HT-88|2024/05/20|否|2"));
    QCOMPARE(c.scalar("select count(*) from Rzhi where 对象 = '销售订单' and 属性 = '保存'").toInt(), 1);
    QCOMPARE(fixture::dump(c, {"kuchun", "FCkuchun", "YSKminxi"}), untouched);
    QCOMPARE(text(f, "Text1"), QStringLiteral("XD-2024/05/07-0002"));
    QCOMPARE(text(f, "Text3"), QStringLiteral("东方机械"));
    QCOMPARE(text(f, "Text2"), QStringLiteral("HT-88"));
    QCOMPARE(f->buffer().documentLines().size(), 8);

    // Shown again: the delivery date and contract come back; a new order resets both.
    testing::click(f, "Label9");
    QCOMPARE(testing::control<QLabel>(f, "Label1")->text(), QStringLiteral("已往销售订单"));
    QCOMPARE(testing::control<QDateEdit>(f, "DTPicker2")->date(), QDate(2024, 5, 20));
    QCOMPARE(text(f, "Text2"), QStringLiteral("HT-88"));
    testing::click(f, "Label10");
    QCOMPARE(driver->lastText(), QStringLiteral("已到最后单！"));
    QCOMPARE(testing::control<QDateEdit>(f, "DTPicker2")->date(), QDate(2024, 5, 7));
    QCOMPARE(text(f, "Text2"), QString());
  }

  // Order, chooser, invoice, save: outstanding lines only, completed by partial and full invoicing;
  // an order with nothing left is marked done when looked at; deleting an invoice gives back.
  void orderChooserInvoiceCycle() {
    auto& c = dbs->business;
    c.execute("delete from XsDDb");
    c.execute("delete from SearchDG");
    auto* o = enterOrder();
    o->enterCell(0, 4, "10");
    testing::click(o, "Command4");
    Forms::unload("XsDD");
    const QString order = QStringLiteral("XD-2024/05/07-0001");
    auto done = [&](const QString& code) {
      return c.scalar("select 完成数量 from XsDDb where 货品编码 = ?", {code}).toDouble();
    };

    auto* r = static_cast<XSkaidan*>(Forms::show("XSkaidan"));
    testing::choose(r, "Combo1", "东方机械");
    testing::choose(r, "Combo2", "成品仓");
    QCOMPARE(copyOrder(r), QStringList({"G1 10 1.23 12.30 " + order, "G2 8 0.25 2.00 " + order}));
    QCOMPARE(testing::control<QComboBox>(r, "Combo3")->currentText(), QStringLiteral("李四"));
    r->enterCell(0, 4, "6");
    testing::click(r, "Command4");
    QCOMPARE(done("G1"), 6.0);
    QCOMPARE(done("G2"), 8.0);

    QCOMPARE(copyOrder(r), QStringList({"G1 4 1.23 4.92 " + order}));
    testing::click(r, "Command4");
    QCOMPARE(done("G1"), 10.0);

    QCOMPARE(copyOrder(r), QStringList());
    QCOMPARE(c.scalar("select 执行完毕 from SearchDG where 单号 = ?", {order}).toString(), QStringLiteral("是"));
    r->Label14_Click();
    QCOMPARE(testing::control<QTableView>(Forms::find("SelXsdd"), "MSHFlexGrid1")->model()->rowCount(), 0);
    Forms::unload("SelXsdd");

    testing::click(r, "Label9");
    QCOMPARE(text(r, "Text1"), QStringLiteral("KD-2024/05/07-0002"));
    testing::click(r, "Command5");
    QCOMPARE(done("G1"), 6.0);
    QCOMPARE(c.scalar("select 执行完毕 from SearchDG where 单号 = ?", {order}).toString(), QStringLiteral("是"));

    // Without a customer the chooser does not open.
    r = static_cast<XSkaidan*>(Forms::show("XSkaidan"));
    testing::click(r, "Label10");   // back to a new invoice
    r->Label14_Click();
    QCOMPARE(driver->lastText(), QStringLiteral("请选择客户!"));
    QVERIFY(!Forms::find("SelXsdd"));
  }

  void refusals() {
    auto& c = dbs->business;
    auto* f = static_cast<XsDD*>(Forms::show("XsDD"));
    testing::click(f, "Command4");
    QCOMPARE(driver->lastText(), QStringLiteral("请添写完整!"));
    testing::click(f, "Command1");   // "你是否要保存": yes
    QCOMPARE(driver->lastText(), QStringLiteral("请填写完整！"));
    QVERIFY(Forms::find("XsDD"));

    // Without a goods line the save writes nothing and says nothing.
    testing::choose(f, "Combo1", "东方机械");
    driver->clear();
    testing::click(f, "Command4");
    QVERIFY(driver->messages.isEmpty());
    QCOMPARE(c.scalar("select count(*) from SearchDG where 业务类型 = '销售订单'").toInt(), 1);

    f->enterCell(0, 0, "G1");
    f->enterCell(0, 5, "abc");
    QCOMPARE(driver->lastText(), QStringLiteral("单价不是数字！"));

    // A number taken meanwhile: renumbered, asked with OK/Cancel; Cancel saves nothing.
    c.execute("insert into SearchDG (日期, 业务类型, 单号, 名称, 表, 执行完毕) values ('2024/05/07', '销售订单', "
              "'XD-2024/05/07-0001', '南方贸易', 'XsDDb', '否')");
    driver->answers.enqueue(ui::Answer::Cancel);
    testing::click(f, "Command4");
    QCOMPARE(driver->messages.last().buttons, ui::Buttons::OkCancel);
    QCOMPARE(text(f, "Text1"), QStringLiteral("XD-2024/05/07-0002"));
    QCOMPARE(c.scalar("select count(*) from XsDDb where 单号 like 'XD-2024/05/07%'").toInt(), 0);
    testing::click(f, "Command4");
    QCOMPARE(c.scalar("select count(*) from XsDDb where 单号 = 'XD-2024/05/07-0002'").toInt(), 1);
    c.execute("delete from SearchDG where 名称 = '南方贸易'");

    // Deleting: refused while invoiced; the earliest order deleted ends on "已到最前单！".
    testing::click(f, "Label9");
    QCOMPARE(text(f, "Text1"), QStringLiteral("XD-2024/05/07-0002"));
    c.execute("update XsDDb set 完成数量 = 1 where 单号 = 'XD-2024/05/07-0002'");
    testing::click(f, "Command5");
    QCOMPARE(driver->messages.last().text, sales::orderInvoicedMessage());
    QCOMPARE(driver->messages.last().title, QStringLiteral("不能删除"));
    c.execute("update XsDDb set 完成数量 = 0");
    testing::click(f, "Label9");   // back to the earliest, the seeded order
    QCOMPARE(text(f, "Text1"), kOrder);
    testing::click(f, "Command5");
    QCOMPARE(driver->lastText(), QStringLiteral("已到最前单！"));
    QCOMPARE(c.scalar("select count(*) from XsDDb where 单号 = ?", {kOrder}).toInt(), 0);
  }

  // Quotes and % in the customer; a long contract with quotes is stored as typed.
  void badInputStoredAsTyped() {
    auto& c = dbs->business;
    c.execute("insert into kehu (客户, 代号) values ('O''Brien %', '20003')");
    auto* f = static_cast<XsDD*>(Forms::show("XsDD"));
    testing::choose(f, "Combo1", "O'Brien %");
    const QString contract = QString("'\"; --").repeated(40);
    testing::control<QLineEdit>(f, "Text2")->setText(contract);
    f->enterCell(0, 0, "G1");
    testing::click(f, "Command4");
    QCOMPARE(c.scalar("select 合同号 from SearchDG where 名称 = ?", {"O'Brien %"}).toString(), contract);
    QCOMPARE(c.scalar("select 客户 from XsDDb where 合同号 = ?", {contract}).toString(), QStringLiteral("O'Brien %"));
  }

  // A save failing at its index row and a delete failing at its last statement change nothing.
  void failuresLeaveEveryTable() {
    auto& c = dbs->business;
    auto* f = enterOrder();
    const QStringList before = fixture::dump(c, fixture::salesTables());
    db::Connection::failMatching(QRegularExpression("insert into SearchDG"));
    testing::click(f, "Command4");
    QVERIFY(db::Connection::faultFired());
    QVERIFY(driver->lastText().startsWith("保存失败："));
    QCOMPARE(fixture::dump(c, fixture::salesTables()), before);
    QCOMPARE(text(f, "Text1"), QStringLiteral("XD-2024/05/07-0001"));
    QCOMPARE(f->buffer().documentLines().first().code, QStringLiteral("G1"));

    testing::click(f, "Label9");
    QCOMPARE(text(f, "Text1"), kOrder);
    db::Connection::failMatching(QRegularExpression("delete from SearchDG"));
    testing::click(f, "Command5");
    QVERIFY(db::Connection::faultFired());
    QVERIFY(driver->lastText().startsWith("删除失败："));
    QCOMPARE(fixture::dump(c, fixture::salesTables()), before);
  }

  void printAndExport() {
    auto* f = enterOrder();
    testing::click(f, "Label11");
    QCOMPARE(driver->reportTitles, QStringList{"销售订单"});
    const QString printed = driver->lastReportText;
    for (const char* s : {"示例机械厂", "东方机械", "HT-88", "2024/05/20", "XD-2024/05/07-0001", "箱", "业务员:李四",
                          "开单:张三", "合计:", "2024/05/07", "第1页，共1页"})
      QVERIFY2(printed.contains(QString::fromUtf8(s)), s);
    QVERIFY(printed.indexOf("螺丝 M6") < printed.indexOf("垫片"));
    QCOMPARE(dbs->work.scalar("select 交货日期 from prin").toString(), QStringLiteral("2024/05/20"));
    QCOMPARE(dbs->work.scalar("select count(*) from XsddbA where 货品类别 = 'A'").toInt(), 0);

    QTemporaryDir dir;
    exportgrid::setFolder(dir.path());
    testing::click(f, "Label12");
    exportgrid::setFolder(QString());
    const ExportLines lines = f->exportLines();
    QCOMPARE(lines[3], QStringLiteral("单号:XD-2024/05/07-0001"));
    QCOMPARE(lines[4], QStringLiteral("客户:东方机械"));
    QCOMPARE(lines[5], QStringLiteral("合同号：HT-88"));
    QCOMPARE(lines[6], QStringLiteral("交货日期：") + QLocale::system().toString(QDate(2024, 5, 20), QLocale::ShortFormat));
    QCOMPARE(lines[10], QStringLiteral("业务员:李四"));
    QCOMPARE(lines[12], QStringLiteral("合 计:31.52"));
    QCOMPARE(driver->opened.size(), 1);
  }

private:
  static QString text(QWidget* f, const char* name) { return testing::control<QLineEdit>(f, name)->text(); }
  // An order of two lines: G1 as two boxes of 12 at a typed price, G2 as 8 at its list price.
  XsDD* enterOrder() {
    auto* f = static_cast<XsDD*>(Forms::show("XsDD"));
    testing::choose(f, "Combo1", "东方机械");
    testing::control<QLineEdit>(f, "Text2")->setText("HT-88");
    testing::control<QDateEdit>(f, "DTPicker2")->setDate(QDate(2024, 5, 20));
    testing::control<QComboBox>(f, "Combo3")->setEditText("李四");
    testing::control<QComboBox>(f, "Combo4")->setEditText("箱");
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 3, "2");
    f->enterCell(0, 5, "1.234");
    f->enterCell(0, 7, "急");
    f->enterCell(1, 0, "G2");
    f->enterCell(1, 4, "8");
    return f;
  }

  // Opens the chooser from the invoice, confirms the first open order, and returns the lines copied.
  QStringList copyOrder(XSkaidan* r) {
    r->Label14_Click();
    QWidget* chooser = Forms::find("SelXsdd");
    if (!chooser) return {"no chooser"};
    if (chooser->windowModality() != Qt::WindowModal) return {"chooser not modal"};
    testing::click(chooser, "Command2");
    QStringList out;
    for (const docs::Line& l : r->buffer().lines())
      if (l.hasGoods(r->settings().buffer))
        out << QStringList{l.get("货品编码"), l.get("数量"), l.get("单价"), l.get("金额"), l.get("销售订单号")}.join(' ');
    return out;
  }
};

QTEST_MAIN(SalesOrderTest)

}  // namespace sales_order_test

#include "SalesOrderTest.moc"
