#pragma once
// Customers and a sales order beside the purchase fixture's goods and warehouses, for the sales
// document tests.
#include <QTemporaryDir>

#include "purchasing/PurchaseFixture.h"
#include "sales/CashSaleService.h"
#include "sales/InvoiceService.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/ExportGrid.h"

namespace fixture {

inline void seedSales(db::Connection& c) {
  c.execute(QStringLiteral("insert into kehu (客户, 代号, 期初结存) values (?, ?, ?)"),
            {QStringLiteral("东方机械"), QStringLiteral("20001"), QStringLiteral("100")});
  c.execute(QStringLiteral("insert into kehu (客户, 代号, 期初结存) values (?, ?, ?)"),
            {QStringLiteral("南方贸易"), QStringLiteral("20002"), QStringLiteral("")});
}

// Two lines of G1 (100, then 50) and one of G2 (10) on the order XD-2024/05/06-0001.
inline QString seedSalesOrder(db::Connection& c) {
  const QString order = QStringLiteral("XD-2024/05/06-0001");
  for (const auto& [code, qty] : QList<QPair<QString, double>>{{"G1", 100}, {"G1", 50}, {"G2", 10}})
    c.execute(QStringLiteral("insert into XsDDb (单号, 客户, 货品编码, 数量, 完成数量) values (?, ?, ?, ?, 0)"),
              {order, QStringLiteral("东方机械"), code, qty});
  return order;
}

inline sales::InvoiceHeader invoiceHeader(const QString& warehouse = QStringLiteral("成品仓")) {
  sales::InvoiceHeader h;
  h.date = QDate(2024, 5, 7);
  h.partner = QStringLiteral("东方机械 ");
  h.warehouse = warehouse;
  h.salesman = QStringLiteral("李四");
  h.unit = QStringLiteral("箱");
  h.operatorName = QStringLiteral("张三");
  h.address = QStringLiteral("北京路 8 号");
  h.due = QDate(2024, 6, 7);
  return h;
}

inline QStringList salesTables() { return QStringLiteral("kuchun FCkuchun xskd XsDDb SearchDG YSKminxi Rzhi").split(' '); }

inline docs::SaveOutcome saveInvoice(db::Connection& c, const sales::InvoiceHeader& h, const QList<sales::InvoiceLine>& lines,
                                     const QString& number = QStringLiteral("KD-2024/05/07-0001")) {
  return sales::saveInvoice(c, h, number, lines, [](const QString&) { return true; });
}

inline sales::CashSaleHeader cashSaleHeader(const QString& warehouse = QStringLiteral("成品仓")) {
  sales::CashSaleHeader h;
  static_cast<docs::DocumentHeader&>(h) = invoiceHeader(warehouse);
  h.address = QStringLiteral("北京路 8 号");
  return h;
}

inline QStringList cashSaleTables() { return QStringLiteral("kuchun FCkuchun XKXSb SearchDG YSKminxi Rzhi").split(' '); }

inline docs::SaveOutcome saveCashSale(db::Connection& c, const sales::CashSaleHeader& h, const QList<docs::DocumentLine>& lines,
                                      const QString& number = QStringLiteral("XK-2024/05/07-0001")) {
  return sales::saveCashSale(c, h, number, lines, [](const QString&) { return true; });
}

// The sales a return goes against, both of 东方机械 from 成品仓: the invoice KD-2024/05/07-0001 of
// 24 G1 at 1.50 and 100 G2 at 0.25, the cash sale XK-2024/05/07-0001 of 5 G1 at 2.
inline bool seedSoldDocuments(db::Connection& c) {
  return saveInvoice(c, invoiceHeader(), {receiptLine("G1", "螺丝 M6", 24, 1.5), receiptLine("G2", "垫片", 100, 0.25)}).status ==
             docs::SaveOutcome::Saved &&
         saveCashSale(c, cashSaleHeader(), {receiptLine("G1", "螺丝 M6", 5, 2)}).status == docs::SaveOutcome::Saved;
}

// A returned line of goods named "货品" + code, against the sale `source` (empty: none).
inline docs::DocumentLine returnedLine(const QString& code, double qty, double price, const QString& source) {
  docs::DocumentLine l = receiptLine(code, QStringLiteral("货品") + code, qty, price);
  l.source = source;
  return l;
}

// Exports the form `f` (its 导出 link, Label15) into a folder of its own and reads back the texts
// of the one workbook it opened, `texts` in the order of their cells; none may be a formula.
inline void exportTexts(QWidget* f, const testing::ScriptedDriver& driver, QStringList& texts) {
  QTemporaryDir dir;
  exportgrid::setFolder(dir.path());
  testing::click(f, "Label15");
  exportgrid::setFolder(QString());
  QCOMPARE(driver.opened.size(), 1);
  const QMap<QString, testing::Cell> cells = testing::readCells(driver.opened.first().toLocalFile());
  for (const testing::Cell& c : cells) {
    QVERIFY(!c.formula);
    texts << c.value;
  }
}

}  // namespace fixture
