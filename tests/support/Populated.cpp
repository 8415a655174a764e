/*
 * Fills a business database with one connected set of records by calling the program's own
 * services, with plain SQL for two lists and for reading index rows. seed runs the steps in a
 * fixed order: master data first, then purchasing, production, stock movements, sales and wages,
 * since later steps name goods, people and document numbers stored by earlier ones. Small helpers
 * build lines and headers and ask for document numbers. A step whose outcome is checked and not
 * successful ends the process through qFatal, so a test does not go on with half the data.
 */
#include "support/Populated.h"

#include <QSqlQuery>
#include <QtGlobal>

#include "core/DocumentIndex.h"
#include "core/DocumentLine.h"
#include "core/OrderSteps.h"
#include "core/Protocols.h"
#include "core/Settlement.h"
#include "masterdata/Categories.h"
#include "masterdata/Employees.h"
#include "masterdata/GoodsService.h"
#include "masterdata/PartnerKind.h"
#include "masterdata/PartnerService.h"
#include "masterdata/Processes.h"
#include "masterdata/Regions.h"
#include "masterdata/UnitRules.h"
#include "masterdata/Units.h"
#include "masterdata/Warehouses.h"
#include "payroll/OtherWages.h"
#include "payroll/PayItems.h"
#include "payroll/PayrollNames.h"
#include "payroll/WageBook.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "production/CompletionService.h"
#include "production/GoodsInService.h"
#include "production/MaterialPlanService.h"
#include "production/PlanService.h"
#include "production/QuotaService.h"
#include "purchasing/FuKuan.h"
#include "purchasing/OrderService.h"
#include "purchasing/PurchaseReturnService.h"
#include "purchasing/ReceiptService.h"
#include "sales/CashSaleService.h"
#include "sales/InvoiceService.h"
#include "sales/SalesOrderService.h"
#include "sales/SalesReturnService.h"
#include "sales/XSsoukuan.h"
#include "warehouse/MaterialService.h"
#include "warehouse/StocktakeService.h"
#include "warehouse/ToolLending.h"
#include "warehouse/TransferService.h"

namespace populated {

namespace {

using docs::DocumentLine;

const QString kRaw = QStringLiteral("原料仓"), kGoods = QStringLiteral("成品仓");
const QString kWorkshop = QStringLiteral("一车间"), kSalesDept = QStringLiteral("销售部");
const QString kSupplier = QStringLiteral("华丰五金"), kCustomer = QStringLiteral("东方机械");
const QString kClerk = QStringLiteral("高级管理员");

struct Goods {
  const char *code, *name, *category, *attribute;
  double price;
};
// One of every attribute, and a tool.
const Goods kGoodsList[] = {{"M1", "钢板 2mm", "五金", "原材料", 120},    {"M2", "螺丝 M6", "五金", "原材料", 1.5},
                            {"F1", "油漆", "五金", "辅助材料", 30},       {"S1", "机架", "成品", "半成品", 80},
                            {"P1", "铁柜", "成品", "生产产品", 500},      {"T1", "扳手", "工具类", "辅助材料", 25}};

const Goods& goodsOf(const char* code) {
  for (const Goods& g : kGoodsList)
    if (qstrcmp(g.code, code) == 0) return g;
  qFatal("no goods %s", code);
}

// Copies the descriptive fields from kGoodsList but takes the price apart from it, because P1 is
// listed at 500 and sold at 800. The amount follows from both numbers: 500 of M2 at 1.5 give 750.
// A source, where given, is the number of the document the line continues.
DocumentLine line(const char* code, double quantity, double price, const QString& source = {}) {
  const Goods& g = goodsOf(code);
  DocumentLine l;
  l.code = QString::fromUtf8(g.code);
  l.name = QString::fromUtf8(g.name);
  l.category = QString::fromUtf8(g.category);
  l.attribute = QString::fromUtf8(g.attribute);
  l.unit = QStringLiteral("个");
  l.quantity = quantity;
  l.price = price;
  l.amount = quantity * price;
  l.source = source;
  return l;
}

// Positive counts back, negative forward: day(5) is five days ago, day(-28) four weeks ahead.
QDate day(int back) { return Clock::today().addDays(-back); }

// The prefix must be one that typeByPrefix knows, as its result is dereferenced at once. The
// number is a proposal for that date; the one really stored comes back through saved().
QString proposed(db::Connection& c, const char* prefix, const QDate& date) {
  return docs::nextNumber(c, *docs::typeByPrefix(QString::fromLatin1(prefix)), date).value();
}

bool yes(const QString&) { return true; }

// Returns the number from the outcome and not the one proposed, so that later lines refer to the
// document as it was stored.
QString saved(const docs::SaveOutcome& o, const char* what) {
  if (o.status != docs::SaveOutcome::Saved) qFatal("populated %s: %s", what, qPrintable(o.message));
  return o.number;
}

void must(bool ok, const char* what, const QString& reason = {}) {
  if (!ok) qFatal("populated %s: %s", what, qPrintable(reason));
}

docs::DocumentHeader header(const QDate& date, const QString& partner, const QString& warehouse,
                            const QString& salesman = QStringLiteral("")) {
  // The number is not set here: some save calls take it as an argument, the others need it
  // assigned to the header first, as make and moveStock do.
  return {date, partner, warehouse, salesman, QStringLiteral("个"), kClerk};
}

// Fills lists before the rows that name them: units and categories before goods, the region before
// partners, departments and staff categories before employees, job types before operations. New
// master data should keep to that order.
void masters(db::Connection& c) {
  for (const QString& w : {kRaw, kGoods}) must(warehouses::add(c, w, QStringLiteral("厂区"), false).done, "warehouse");
  for (const char* u : {"个", "箱", "千克"}) must(units::add(c, QString::fromUtf8(u)).done, "unit");
  for (const char* k : {"五金", "成品", "工具类"}) must(categories::addTop(c, QString::fromUtf8(k)).done, "category");
  must(categories::addChild(c, QStringLiteral("五金"), QStringLiteral("紧固件")).done, "sub-category");
  for (const char* p : {"打磨", "装配"}) must(processes::add(c, QString::fromUtf8(p)).done, "process");
  for (const Goods& g : kGoodsList) {
    const goods::Verdict v = goods::addGoods(c, {QString::fromUtf8(g.code), QString::fromUtf8(g.name), QString::number(g.price),
                                                 QString::fromUtf8(g.category), QStringLiteral("个"),
                                                 QString::fromUtf8(g.attribute), QStringLiteral("0"), QStringLiteral("1000")});
    must(v.ok(), "goods", v.message);
  }
  // One box of M2 holds 100.
  must(unitrules::add(c, {QStringLiteral("100"), QStringLiteral("个"), QStringLiteral("M2"), QStringLiteral("螺丝 M6"), {},
                          QStringLiteral("1"), QStringLiteral("箱")})
           .isEmpty(),
       "unit rule");

  const regions::Result region = regions::addTop(c, QStringLiteral("华东"));
  must(region.outcome == regions::Outcome::Done, "region", region.error);
  for (const auto& [kind, name] : {std::pair{&partners::supplier(), kSupplier}, std::pair{&partners::customer(), kCustomer}}) {
    const partners::AddResult r =
        partners::add(c, *kind,
                      {{kind->nameColumn, name}, {QStringLiteral("代号"), partners::nextCode(c, *kind)},
                       {QStringLiteral("所属地区"), QStringLiteral("华东")}, {QStringLiteral("期初结存"), QStringLiteral("1000.00")}});
    must(r.error.isEmpty(), "partner", r.error);
  }

  // The department and staff category lists have no service beyond their list window.
  for (const QString& d : {kWorkshop, kSalesDept, QStringLiteral("采购部")})
    c.execute(QStringLiteral("insert into ygbm (部门名称) values (?)"), {d});
  for (const char* k : {"正式工", "临时工"}) c.execute(QStringLiteral("insert into yglb (职员类别) values (?)"), {QString::fromUtf8(k)});
  struct Staff {
    const char *code, *name, *department;
    bool inService, salesperson;
  };
  // Later steps repeat these names as plain text: 张三 for the workshop, 李四 and 王芳 for sales. E04 is
  // the one person not in service, yet marked as a salesperson.
  const Staff staff[] = {{"E01", "张三", "一车间", true, false},
                         {"E02", "李四", "销售部", true, true},
                         {"E03", "王芳", "销售部", true, true},
                         {"E04", "赵六", "采购部", false, true}};
  for (const Staff& s : staff) {
    const employees::Result r = employees::add(
        c, {{QStringLiteral("员工编号"), QString::fromLatin1(s.code)},
            {QStringLiteral("员工名称"), QString::fromUtf8(s.name)},
            {QStringLiteral("性别"), QStringLiteral("男")},
            {QStringLiteral("部门"), QString::fromUtf8(s.department)},
            {QStringLiteral("员工类别"), QStringLiteral("正式工")},
            {QStringLiteral("出生日期"), QStringLiteral("1990/01/01")},
            {QStringLiteral("入职日期"), QStringLiteral("2020/03/01")},
            {QStringLiteral("基本工资"), 3000.0},
            {QStringLiteral("是否在职"), s.inService ? QStringLiteral("√") : QStringLiteral(" ")},
            {QStringLiteral("业务员"), s.salesperson ? QStringLiteral("√") : QStringLiteral(" ")}});
    must(r.outcome == employees::Outcome::Done, "employee", r.error);
  }

  // The product takes a plate and four screws.
  for (const auto& [code, quantity] : {std::pair{"M1", 1.0}, std::pair{"M2", 4.0}}) {
    // The line serves only for its descriptive fields, so its quantity is 0; the amount per
    // product comes from the pair. By this quota ten P1 need 10 M1 and 40 M2.
    const DocumentLine l = line(code, 0, goodsOf(code).price);
    production::addQuota(c, QStringLiteral("P1"), {l.code, l.name, l.category, l.attribute, l.unit, l.price, quantity});
  }

  using payroll::Outcome;
  must(payroll::addJobType(c, PayKind::Piece, QStringLiteral("车工")).outcome == Outcome::Done, "job type");
  must(payroll::addJobType(c, PayKind::Time, QStringLiteral("钳工")).outcome == Outcome::Done, "job type");
  must(payroll::addOperation(c, PayKind::Piece, QStringLiteral("打磨"), QStringLiteral("车工"), 0.35).outcome == Outcome::Done,
       "operation");
  must(payroll::addOperation(c, PayKind::Time, QStringLiteral("装配"), QStringLiteral("钳工"), 9).outcome == Outcome::Done,
       "operation");
  must(payroll::renameItem(c, 3, QStringLiteral("奖金")).isEmpty(), "pay item");
  must(payroll::renameItem(c, 4, QStringLiteral("扣款")).isEmpty(), "pay item");
}

// The index row's money texts of a document, as a settlement line takes them.
settle::Line openLine(db::Connection& c, const QString& number, const QString& now) {
  // The values are read by position, so a change to this column list must be carried into the
  // return below.
  QSqlQuery q = c.select(QStringLiteral("select 日期, 金额, 已付金额, 已退金额, 未付款 from SearchDG where 单号 = ?"), {number});
  must(q.next(), "settled document", number);
  return {number, q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
          q.value(4).toString(), now};
}

// Settles one stored document. The same amount text goes into the header and into the line's last
// field, so total and line agree. kind and prefix must belong together: FK with paymentKind, SK
// with receiptKind.
void settleOne(db::Connection& c, const SettlementKind& kind, const char* prefix, const QDate& date, const QString& partner,
               const QString& number, const QString& amount) {
  const settle::Header h{date, proposed(c, prefix, date), partner, amount, QStringLiteral("0"), QStringLiteral("五月"),
                         kind.settleType, kClerk};
  saved(settle::save(c, kind, h, {openLine(c, number, amount)}, yes), "settlement");
}

// Stores a purchase order for the prefix CD and a sales order for any other. saveNumbered is given
// the writing step as a callback, because the number is settled only inside it; the callback puts
// that number into h before writing.
QString order(db::Connection& c, const char* prefix, const QDate& date, const QString& partner, const QString& salesman,
              const QList<DocumentLine>& lines) {
  docs::OrderHeader h;
  static_cast<docs::DocumentHeader&>(h) = header(date, partner, QStringLiteral(""), salesman);
  h.delivery = date.addDays(10);
  h.contract = QStringLiteral("HT-01");
  const bool purchase = qstrcmp(prefix, "CD") == 0;
  return saved(docs::saveNumbered(c, *docs::typeByPrefix(QString::fromLatin1(prefix)), date, proposed(c, prefix, date), yes,
                                  [&](const QString& n) {
                                    h.number = n;
                                    purchase ? purchasing::writeOrder(c, h, lines) : sales::writeSalesOrder(c, h, lines);
                                  }),
               "order");
}

// Links the documents by number: the order is the source of the receipt's first two lines, and the
// receipt is both the source of the return and the document paid.
void buyAndPay(db::Connection& c) {
  const QString ordered = order(c, "CD", day(5), kSupplier, {}, {line("M1", 10, 120), line("M2", 500, 1.5)});
  // The lines come to 1200 + 750 + 600 + 125 = 2675, so the payment of 1000 below covers only a
  // part.
  const QString received =
      saved(purchasing::saveReceipt(c, header(day(5), kSupplier, kRaw), proposed(c, "SH", day(5)),
                                    {line("M1", 10, 120, ordered), line("M2", 500, 1.5, ordered), line("F1", 20, 30),
                                     line("T1", 5, 25)},
                                    yes),
            "receipt");
  // Puts S1 into 成品仓, the warehouse both sales later name; the first receipt went to 原料仓.
  saved(purchasing::saveReceipt(c, header(day(4), kSupplier, kGoods), proposed(c, "SH", day(4)), {line("S1", 4, 80)}, yes),
        "receipt");
  saved(purchasing::savePurchaseReturn(c, header(day(4), kSupplier, kRaw), proposed(c, "TH", day(4)),
                                       {line("M2", 20, 1.5, received)}, yes),
        "purchase return");
  settleOne(c, purchasing::paymentKind(), "FK", day(3), kSupplier, received, QStringLiteral("1000.00"));
}

// Follows one plan for P1 through its material plan, the issue and return of materials and the
// completion. It relies on the quota from masters and on the M1 and M2 that buyAndPay received.
void make(db::Connection& c) {
  production::PlanHeader plan{day(5), proposed(c, "SJ", day(5)), kWorkshop, QStringLiteral("B-01"), day(5), day(-5), kClerk};
  const QString planned = saved(production::savePlan(c, plan, {line("P1", 10, 500)}, yes), "plan");

  QList<DocumentLine> materials;
  // The byte array behind constData() lives until the end of this statement, which is enough as
  // line() looks the code up and copies from kGoodsList. The code is trimmed because the lookup
  // compares it exactly.
  for (const production::PlanMaterial& m : production::explodePlan(c, planned)) {
    DocumentLine l = line(m.code.trimmed().toUtf8().constData(), m.quantity, m.price, planned);
    materials << l;
  }
  must(!materials.isEmpty(), "material plan", QStringLiteral("no quota"));
  production::MaterialPlanHeader needs{day(4), proposed(c, "YL", day(4)), kWorkshop, QStringLiteral("B-01"), planned, kClerk};
  saved(production::saveMaterialPlan(c, needs, materials, yes), "material plan");

  material::MaterialHeader issue{header(day(4), QStringLiteral(""), kRaw, QStringLiteral("张三")), kWorkshop,
                                 QStringLiteral("B-01"), QStringLiteral("")};
  issue.base.number = proposed(c, "LL", day(4));
  saved(material::saveMaterial(c, material::requisitionKind(), issue, {line("M1", 5, 120), line("M2", 20, 1.5)}, yes),
        "requisition");
  material::MaterialHeader back{header(day(3), QStringLiteral(""), kRaw, QStringLiteral("张三")), kWorkshop, {}, {}};
  back.base.number = proposed(c, "TL", day(3));
  saved(material::saveMaterial(c, material::returnKind(), back, {line("M2", 2, 1.5)}, yes), "material return");

  production::CompletionHeader done{header(day(3), kWorkshop, kGoods, QStringLiteral("张三")), QStringLiteral("B-01"), planned,
                                    false};
  done.base.number = proposed(c, "WG", day(3));
  // Six of the ten planned, so the plan is only partly completed; sell() later invoices three of
  // them.
  saved(production::saveCompletion(c, done, {line("P1", 6, 500, planned)}, yes), "completion");

  goodsin::GoodsInHeader in{header(day(3), kWorkshop, kGoods, QStringLiteral("张三")), QStringLiteral("B-01"), false};
  in.base.number = proposed(c, "JC", day(3));
  saved(goodsin::saveGoodsIn(c, in, {line("S1", 10, 80)}, yes), "goods in");
}

// Moves five F1 from 原料仓 to 成品仓, the warehouse from which the cash sale later takes one, so this
// belongs before sell.
void moveStock(db::Connection& c) {
  docs::DocumentHeader moved = header(day(2), QStringLiteral(""), kRaw);
  moved.number = proposed(c, "DB", day(2));
  saved(warehouse::saveTransfer(c, moved, kGoods, {line("F1", 5, 30)}, yes), "transfer");
  docs::DocumentHeader counted = header(day(2), QStringLiteral(""), kRaw);
  counted.number = proposed(c, "PD", day(2));
  // The negative quantity is a difference, three fewer than booked, since a count itself could not
  // be below zero.
  saved(warehouse::saveStocktake(c, counted, {line("M2", -3, 1.5)}, yes), "stocktake");

  ToolsDialogValues loan;
  loan.department = kWorkshop;
  loan.employee = QStringLiteral("张三");
  loan.warehouse = kRaw;
  loan.code = QStringLiteral("T1");
  loan.name = QStringLiteral("扳手");
  loan.quantity = QStringLiteral("1");
  loan.unit = QStringLiteral("个");
  const tools::Outcome lent = tools::lend(c, loan);
  must(lent.done, "tool loan", lent.text);
}

// Runs from the order to the customer's payment: five P1 ordered, three invoiced against the
// order, one returned against the invoice.
void sell(db::Connection& c) {
  const QString ordered = order(c, "XD", day(3), kCustomer, QStringLiteral("李四"), {line("P1", 5, 800)});
  sales::InvoiceHeader invoice;
  static_cast<docs::DocumentHeader&>(invoice) = header(day(2), kCustomer, kGoods, QStringLiteral("李四"));
  invoice.address = QStringLiteral("北京路 8 号");
  invoice.due = day(-28);
  // The lines come to 3 × 800 + 2 × 120 = 2640, of which the receipt of 500 below covers a part.
  const QString invoiced =
      saved(sales::saveInvoice(c, invoice, proposed(c, "KD", day(2)), {line("P1", 3, 800, ordered), line("S1", 2, 120)}, yes),
            "invoice");
  sales::CashSaleHeader cash;
  static_cast<docs::DocumentHeader&>(cash) = header(day(1), kCustomer, kGoods, QStringLiteral("王芳"));
  cash.address = QStringLiteral("");
  saved(sales::saveCashSale(c, cash, proposed(c, "XK", day(1)), {line("S1", 2, 120), line("F1", 1, 45)}, yes), "cash sale");
  saved(sales::saveSalesReturn(c, header(day(1), kCustomer, kGoods, QStringLiteral("李四")), proposed(c, "XT", day(1)),
                               {line("P1", 1, 800, invoiced)}, yes),
        "sales return");
  settleOne(c, sales::receiptKind(), "SK", day(1), kCustomer, invoiced, QStringLiteral("500.00"));
}

void pay(db::Connection& c) {
  // Totals are passed in ready-made and must agree with count and rate: 100 × 0.35 = 35 here, 8 ×
  // 9 = 72 below. The rates, job types and operations repeat those stored by masters.
  const payroll::Written piece = payroll::appendLine(
      c, PayKind::Piece, {kWorkshop, QStringLiteral("张三"), day(2), QStringLiteral("车工"), QStringLiteral("打磨"), 100, 0.35, 35});
  must(piece.outcome == payroll::Outcome::Done, "piece wage", piece.error);
  const payroll::Written time = payroll::appendLine(
      c, PayKind::Time, {kWorkshop, QStringLiteral("张三"), day(2), QStringLiteral("钳工"), QStringLiteral("装配"), 8, 9, 72});
  must(time.outcome == payroll::Outcome::Done, "time wage", time.error);
  QVariantList stored;
  const payroll::Written other = payroll::addOtherWage(
      c, {kSalesDept, QStringLiteral("李四"), day(2), {{1, QStringLiteral("200")}, {2, QStringLiteral("50")}}},
      payroll::otherWageItems(c), stored);
  must(other.outcome == payroll::Outcome::Done, "other wage", other.error);
}

}  // namespace

void seed(db::Connection& business) {
  masters(business);
  buyAndPay(business);
  make(business);
  moveStock(business);
  // Runs after the steps that bring goods into 成品仓: S1 by 4 in buyAndPay and 10 in make, P1 by 6
  // in make, F1 by 5 in moveStock. The two sales then name 4 S1, 3 P1 and 1 F1.
  sell(business);
  pay(business);
}

}  // namespace populated
