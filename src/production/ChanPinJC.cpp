/*
 * Sets up the goods-in form and fills its lines from a production plan. settings() describes
 * header, printing, saving and deleting as data and callbacks for the base form, and leaves the
 * database work to goodsin. Choosing a plan goes from Label14_Click through the chooser to
 * takeProductionPlan, which fills the header and calls Search_YL to read the plan's lines and
 * merge them into the buffer. None of these steps acts while a stored document is being browsed.
 */
#include "production/ChanPinJC.h"

#include <QSqlQuery>

#include "core/Session.h"
#include "production/ProductionHeader.h"
#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "production/GoodsInService.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"
#include "widgets/document/PlanImport.h"
#include "production/SCxz.h"

using docs::FieldKind;
using docs::LineRole;

docs::DocumentSettings ChanPinJC::settings() {
  docs::DocumentSettings s = docs::goodsDocument(QStringLiteral("JC"));
  s.setTitles({.caption = QStringLiteral("入库单"), .newTitle = QStringLiteral("入库单"), .browseTitle = QStringLiteral("已往入库单")});
  s.exportLabelName = QStringLiteral("Label15");
  s.memoryColumn = QStringLiteral("LK");
  s.deleteChecksFirst = true;   // "请添写入库仓或入库部门!" before the question
  s.pickerGoods = PickerGoods::FinishedGoods;
  docs::departmentLines(s);
  // The plan number is kept on each line, not just in the header: Search_YL fills this column and
  // writeGoodsIn stores it with the line, so one document can hold lines from several plans.
  s.buffer.roles[LineRole::Source] = QStringLiteral("生产计划单号");
  // The department is the document's partner (the index row's name), the person its salesman.
  docs::DepartmentHeader h = docs::departmentHeader(QStringLiteral("入库仓:"), QStringLiteral("入库仓"), QStringLiteral("入库人:"),
                                                    QStringLiteral("入库人"), QStringLiteral("入 库 部 门"), QStringLiteral("部门"));
  // The requisition's print header columns carry this document's header.
  h.warehouse.print = QStringLiteral("领料仓");
  h.person.print = QStringLiteral("领料人");
  h.department.print = QStringLiteral("领料部门");
  h.department.exportLabel = QStringLiteral("入库部门:");
  // Goes with deleteIncomplete below, the message that names these two fields.
  h.warehouse.neededToDelete = h.department.neededToDelete = true;
  s.header = h.fields();
  s.header << production::handInParts(QStringLiteral("票号"));
  s.part(production::batchPart()).exportTo(5, QStringLiteral("生产批次："));
  docs::HeaderField& plan = s.part(production::planPart());
  plan.print = QStringLiteral("用料计划单号");
  plan.exportTo(6, QStringLiteral("生产计划单号:"));
  // Emptying the header's plan loses nothing, as the saved lines carry their own plan number.
  plan.clearedOnSave = true;
  // A shown document is read as stored: its header cannot be changed, nor a plan taken into it.
  for (docs::HeaderField& f : s.header)
    if (f.kind != FieldKind::Unit) f.lockedWhileBrowsing = true;
  // The cast holds because these settings are given to ChanPinJC's own constructor.
  s.links = {{QStringLiteral("Label14"), QStringLiteral("选择单据"), [](docs::DocumentForm& f) { static_cast<ChanPinJC&>(f).Label14_Click(); }}};
  s.deleteIncomplete = QStringLiteral("请添写入库仓或入库部门!");
  s.printLayout = QStringLiteral("CPjcR");
  s.asked = {production::batchPart(), production::planPart(), production::wagesPart()};
  // The plan part is not passed on, since GoodsInHeader has no place for it: the lines' source is
  // what gets stored. Batch and wages mark are not in the common header, so they are read from the
  // values here.
  s.writeWith = [](db::Connection& business, const docs::DocumentHeader& header, const docs::HeaderValues& values,
                   const QList<docs::DocumentLine>& lines) {
    goodsin::writeGoodsIn(business,
                          goodsin::GoodsInHeader{header, values.text(production::batchPart()), values.checked(production::wagesPart())},
                          lines);
  };
  s.erase = goodsin::eraseGoodsIn;
  return s;
}

ChanPinJC::ChanPinJC() : DepartmentDocument(settings()) {}

void ChanPinJC::Label14_Click() {
  if (browsing()) return;
  if (SCxz* chooser = Forms::show<SCxz>()) chooser->openFor(this, PlanUse::GoodsIn);
}

// The header must be filled before Search_YL runs, because that reads the plan number back from
// the header field. Browsing is tested again here, as the form may have changed since the chooser
// was opened.
void ChanPinJC::takeProductionPlan(const QString& plan, const QString& batch, const QString& department) {
  if (browsing()) return;
  setPartText(production::planPart(), plan);
  setPartText(production::batchPart(), batch);
  setFieldText(FieldKind::Partner, department);
  Search_YL();
}

// Works in two stages: the whole plan is read into a list first, then merged into the buffer. A
// failed read therefore returns with the buffer untouched.
void ChanPinJC::Search_YL() {
  if (!buffer_ || browsing()) return;
  const docs::BufferLayout& b = settings_.buffer;
  const auto column = [&b](LineRole r) { return b.column(r); };
  QList<docs::PlanImportLine> plan;
  try {
    // Every line of the plan, whatever has been completed or taken in already.
    QSqlQuery q = app::mainConnection().select(QStringLiteral("select 产品编码, 产品名称, 货品属性, 单位, 参考单价, 生产计划数量 from ScJH "
                                                               "where rtrim(单号) = rtrim(?) order by ID"),
                                                {planNumber()});
    while (q.next()) {
      const QString code = q.value(0).toString().trimmed();
      const double quantity = q.value(5).toDouble();
      docs::LineValues values({{column(LineRole::Code), code},
                               {column(LineRole::Name), q.value(1).toString().trimmed()},
                               {column(LineRole::Attribute), q.value(2).toString().trimmed()},
                               {column(LineRole::Unit), q.value(3).toString().trimmed()},
                               {column(LineRole::Source), planNumber().trimmed()}});
      values.set(LineRole::Price, q.value(4).toDouble());
      // This is the planned quantity, not what is still unfinished: a plan for 100 with 60
      // completed still brings in 100.
      values.figures.insert(LineRole::Quantity, docs::Figure{quantity, {}, true});
      plan << docs::PlanImportLine{code, quantity, values};
    }
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
    return;
  }
  if (plan.isEmpty()) return;   // a plan without lines changes nothing
  // A reused line is emptied completely, count and category too, before it is filled.
  QStringList cleared;
  for (LineRole r : {LineRole::Code, LineRole::Name, LineRole::Process, LineRole::Category, LineRole::Attribute,
                     LineRole::Unit, LineRole::Count, LineRole::Quantity, LineRole::Price, LineRole::Amount,
                     LineRole::Remark, LineRole::Source})
    cleared << column(r);
  try {
    // When a product is already shown, its quantities are added: 5 on the form and 3 from the plan
    // give 8. The sum is rounded again because adding doubles leaves residue, as 0.1 + 0.2 gives
    // 0.30000000000000004.
    docs::importPlanLines(*buffer_, plan, cleared,
                          [](double shown, double added) { return docs::Figure{fmt::roundQuantity(shown + added), {}, true}; });
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("导入失败：") + e.text, QStringLiteral("提示"));
  }
  // Reached after a failed import as well, so the grid shows whatever the buffer holds by then.
  refreshGrid();
}

// The text as shown, not trimmed: the query compares with rtrim on both sides, and Search_YL trims
// it before storing it in a line.
QString ChanPinJC::planNumber() const { return partText(production::planPart()); }

// The layout name has to equal printLayout in settings(), and the header columns printed here are
// the ones given there as `print`: the warehouse comes out of 领料仓, the person out of 领料人, the
// department out of 领料部门 and the plan out of 用料计划单号.
LORVAN_DOCUMENT(ChanPinJC, ChanPinJC::settings()) {
  dataenv::addCommand(dataenv::documentCommand(QStringLiteral("CPjcP"), QStringLiteral("CPjcA")));
  dataenv::addLayout(QStringLiteral("CPjcR"), QStringLiteral("CPjcP"), [] {
    return materialPrint(QStringLiteral("CPjcR"), QStringLiteral("产品进仓报表"), QStringLiteral("产品入库单"),
                         {{QStringLiteral("单号:"), QStringLiteral("单号"), 0},
                          {QStringLiteral("进货仓:"), QStringLiteral("领料仓"), 1},
                          {QStringLiteral("生产批次:"), QStringLiteral("生产批次"), 1},
                          {QStringLiteral("生产计划单号:"), QStringLiteral("用料计划单号"), 1},
                          {QString(), QStringLiteral("票号"), 2}},
                         {{QStringLiteral("开单:"), QStringLiteral("admin"), 0},
                          {QStringLiteral("入库人:"), QStringLiteral("领料人"), 0},
                          {QStringLiteral("入库部门:"), QStringLiteral("领料部门"), 0}});
  });
}
