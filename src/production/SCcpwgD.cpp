/*
 * Defines the completion document, which records finished products handed in against a production
 * plan: its settings, the import of the plan's open lines, and a grouped printout. A chosen plan
 * arrives in takeProductionPlan, which sets the header, loads the department's staff and calls
 * Search_YL to replace the buffer's lines. Saving and deleting reach the completion service
 * through the hooks in the settings. The work table ScwgbA ties the parts together: the buffer is
 * set to it and the print command selects from it, so their column names must agree.
 */
#include "production/SCcpwgD.h"

#include "core/Session.h"
#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "production/CompletionService.h"
#include "production/ProductionHeader.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"
#include "production/SCxz.h"
#include "widgets/document/DocumentPrint.h"

using docs::FieldKind;
using docs::LineRole;

docs::DocumentSettings SCcpwgD::completionSettings() {
  docs::DocumentSettings s = docs::goodsDocument(QStringLiteral("WG"));
  s.setTitles({.caption = QStringLiteral("产品完工单"), .newTitle = QStringLiteral("产品完工单"),
               .browseTitle = QStringLiteral("已往产品完工单")});
  s.exportLabelName = QStringLiteral("Label15");
  s.memoryColumn = QStringLiteral("WGG");
  s.pickerGoods = PickerGoods::FinishedGoods;
  s.buffer.table = QStringLiteral("ScwgbA");
  s.editorTable = QStringLiteral("ScwgBB");
  // The shared document code addresses columns by role, so these entries point the roles at the
  // product columns of ScwgbA. The grid below is described by the same roles.
  s.buffer.roles[LineRole::Code] = QStringLiteral("产品编码");
  s.buffer.roles[LineRole::Name] = QStringLiteral("产品名称");
  s.buffer.roles[LineRole::Category] = QStringLiteral("产品类别");
  s.buffer.roles[LineRole::Process] = QStringLiteral("加工工序");
  // Gives a blank line the same attribute that loadedValues gives a loaded one, while lines
  // imported from a plan bring their own.
  s.buffer.blanks = {{QStringLiteral("货品属性"), QStringLiteral("库存商品")}};
  // A shown completion's lines are finished products; their amounts print as stored.
  s.loadedValues = {{QStringLiteral("货品属性"), QStringLiteral("库存商品")}};
  // Prices and amounts stay on the lines but are not shown; there is no total.
  s.grid = {{LineRole::Code, QStringLiteral("货品编码"), 73, Qt::AlignLeft},
            {LineRole::Name, QStringLiteral("产品名称"), 160, Qt::AlignLeft},
            {LineRole::Process, QStringLiteral("加工工序"), 80, Qt::AlignLeft},
            {LineRole::Unit, QStringLiteral("单位"), 47, Qt::AlignHCenter},
            {LineRole::Count, QString(), 60, Qt::AlignRight},
            {LineRole::Quantity, QStringLiteral("数量"), 60, Qt::AlignRight},
            {LineRole::Remark, QStringLiteral(" "), 100, Qt::AlignLeft}};
  s.blankLines = 8;
  s.linesPerDelete = 8;
  s.refuseDuplicateCode = true;
  s.duplicateCodeMessage = QStringLiteral("产品重复!");
  s.duplicatePickMessage = QStringLiteral("选择重复!");
  s.showTotal = false;
  docs::DepartmentHeader h = docs::departmentHeader(QStringLiteral("入库仓:"), QStringLiteral("入库仓"), QStringLiteral("完工人:"),
                                                    QStringLiteral("完工人"), QStringLiteral("完 工 部 门"), QStringLiteral("部门"));
  h.warehouse.comboName = QStringLiteral("List2");
  h.warehouse.boxName = QStringLiteral("Text2");
  h.warehouse.listHiddenWhileBrowsing = false;   // disabled instead
  h.person.boxName = QStringLiteral("Text4");
  h.person.keptOnRestart = true;   // the next completion is likely the same person's
  // Browsing keeps the unit chosen; a shown completion prints its counts under the unit they were
  // stored in, whatever the list shows now.
  h.unit.loaded = false;
  h.unit.print = QStringLiteral("danwei");
  h.unit.printsStored = true;
  h.department.exportTo(4, QStringLiteral("部门:"));
  h.warehouse.exportTo(6, QStringLiteral("产品入库仓库:"));
  h.person.exportSlot = 0;
  // The changes to h have to stand above this line, where its fields become the document's header.
  // The hand-in parts follow, so that the lookup of the batch part and the loop below find them.
  s.header = h.fields();
  s.header << production::handInParts(QStringLiteral("scjj"));
  s.part(production::batchPart()).exportTo(1, QStringLiteral("生产批次:"));
  // A shown completion's header is its own: the delete reads the stored rows only. After a save the
  // next completion keeps the date, the unit and the wage choice.
  for (docs::HeaderField& f : s.header) {
    // The unit is skipped whole: it stays selectable while browsing and survives a save, and the
    // settings made on h.unit above remain as they are.
    if (f.kind == FieldKind::Unit) continue;
    f.lockedWhileBrowsing = true;
    // Trimming is limited to the department, the person and the batch; the assignment also
    // switches it off for the other fields the loop reaches.
    f.trimmedOnLoad = f.kind == FieldKind::Partner || f.kind == FieldKind::Salesman || f.storedColumn == production::batchPart();
    f.clearedOnSave = f.kind != FieldKind::Check;
  }
  s.dateColumn = QStringLiteral("开单日期");
  s.dateLockedWhileBrowsing = true;
  s.links = {{QStringLiteral("Label14"), QStringLiteral("选择单据"), [](docs::DocumentForm& f) { static_cast<SCcpwgD&>(f).Label14_Click(); }}};
  s.exportTexts = {{12, QStringLiteral(" ")}};
  s.printLayout = QStringLiteral("CpWgR");
  s.printGrouped = true;
  // The operator has no column of its own in the work table, so it travels in 产品类别, where the 开单
  // entry of the layout picks it up.
  s.framePrint = {{QStringLiteral("单号"), docs::FrameValue::Number}, {QStringLiteral("产品类别"), docs::FrameValue::Operator}};
  // These are the same three parts that writeWith reads out of values below, so a part added to
  // one place concerns the other.
  s.asked = {production::batchPart(), production::planPart(), production::wagesPart()};
  s.writeWith = [](db::Connection& business, const docs::DocumentHeader& header, const docs::HeaderValues& values,
                   const QList<docs::DocumentLine>& lines) {
    production::writeCompletion(business,
                                {header, values.text(production::batchPart()), values.text(production::planPart()),
                                 values.checked(production::wagesPart())},
                                lines);
  };
  s.erase = production::eraseCompletion;
  return s;
}

SCcpwgD::SCcpwgD() : DepartmentDocument(completionSettings()) {}

// Does nothing while an old completion is shown. If no chooser form comes back from show, the
// document stays as it is.
void SCcpwgD::Label14_Click() {
  if (browsing()) return;
  if (SCxz* chooser = Forms::show<SCxz>()) chooser->openFor(this, PlanUse::Completion);
}

void SCcpwgD::takeProductionPlan(const QString& plan, const QString& batch, const QString& department) {
  if (browsing()) return;
  setPartText(production::planPart(), plan);
  setPartText(production::batchPart(), batch);
  // The department must be set before List1_Click, which fills the staff list for the department
  // now in the field. Reversed, the list would belong to the department chosen before.
  setFieldText(FieldKind::Partner, department);
  List1_Click();   // the department's staff
  // Comes last because it reads the plan number from the header part set above.
  Search_YL();
}

void SCcpwgD::Search_YL() {
  // Without a line buffer, a new document and an open business database the import returns
  // silently and leaves the lines alone.
  if (!buffer_ || browsing() || !app::session().hasBusiness()) return;
  try {
    QList<QHash<QString, QString>> lines;
    // Each open plan line becomes one line of text keyed by column name. The quantity proposed is
    // the line's open figure, shown with one to four decimals, so 5 appears as 5.0. The plan
    // number is repeated on the lines because the print groups by 生产计划单号.
    for (const production::PlanLine& p : production::openPlanLines(app::mainConnection(), planNumber()))
      lines << QHash<QString, QString>{{QStringLiteral("产品编码"), p.code},
                                       {QStringLiteral("产品名称"), p.name},
                                       {QStringLiteral("货品属性"), p.attribute},
                                       {QStringLiteral("单位"), p.unit},
                                       {QStringLiteral("单价"), fmt::money(p.price)},
                                       {QStringLiteral("数量"), fmt::format(p.open, QStringLiteral("##0.0###"))},
                                       {QStringLiteral("生产计划单号"), planNumber().trimmed()}};
    // Reused lines are cleared whole; the buffer keeps at least as many lines as it had.
    const int rows = std::max<int>(settings_.blankLines, buffer_->lines().size());
    // Pads with blank lines up to rows. With 8 lines in the buffer, 3 open plan lines leave 5
    // blank ones; 10 open lines would give -2, which the outer max turns into 0.
    buffer_->replace(lines, std::max<int>(0, rows - lines.size()));
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
  // Also reached after a failed read, to show what the buffer holds. No total is redrawn, since
  // showTotal is off for this document.
  refreshGrid();
}

QString SCcpwgD::planNumber() const { return partText(production::planPart()); }

namespace {
// One list serves both the select and the relation between header and lines, so the two can't
// drift apart. Being a local static, it is built on first use and is ready whenever the
// registration below runs.
const QStringList& groupColumns() {
  static const QStringList columns{QStringLiteral("部门"),   QStringLiteral("单号"),     QStringLiteral("生产批次"),
                                   QStringLiteral("生产计划单号"), QStringLiteral("入库仓"), QStringLiteral("产品类别"),
                                   QStringLiteral("danwei"), QStringLiteral("完工人"),   QStringLiteral("scjj")};
  return columns;
}

// The counting unit of the completion last printed heads the printed count column, never blank.
QString countUnit() {
  // Depends on the document printed last, so it has to be asked when the layout is built. An empty
  // unit falls back to 件数, which keeps the column from losing its heading.
  const QString unit = docs::lastPrinted(QStringLiteral("danwei"));
  return unit.isEmpty() ? QStringLiteral("件数") : unit;
}

// Registered as a function, not as a finished layout, so the heading from countUnit is worked out
// when the function is called. A layout built once at registration would freeze that heading.
report::Layout completionLayout() {
  using report::Align;
  report::Layout l = docs::documentPrint(
      QStringLiteral("CpWgR"), QStringLiteral("产品完工报表"), QStringLiteral("产品完工单"),
      {{QStringLiteral("单号:"), QStringLiteral("单号"), 0, false, Align::Right},
       {QStringLiteral("部门:"), QStringLiteral("部门"), 1},
       {QStringLiteral("生产批次:"), QStringLiteral("生产批次"), 1},
       {QStringLiteral("生产计划单号:"), QStringLiteral("生产计划单号"), 1}},
      {{QStringLiteral("产品编码"), 2235}, {QStringLiteral("单位"), 765}, {QStringLiteral("加工工序"), 1125},
       {QStringLiteral("件数"), 840, countUnit()}, {QStringLiteral("数量"), 945}, {QStringLiteral("单价"), 945},
       {QStringLiteral("金额"), 1155}, {QStringLiteral("备注"), 1380}},
      {{QStringLiteral("入库仓库:"), QStringLiteral("入库仓"), 0},
       {QStringLiteral("完工人:"), QStringLiteral("完工人"), 0},
       {QStringLiteral("开单:"), QStringLiteral("产品类别"), 0}});
  // The wage note stands at the top right in red, above the title.
  l.topFields = {{QString(), QStringLiteral("scjj"), 0, false, Align::Right, QColor(Qt::red)}};
  return l;
}
}  // namespace

LORVAN_DOCUMENT(SCcpwgD, SCcpwgD::completionSettings()) {
  // The completion's lines grouped under each distinct header they carry.
  dataenv::Command c = dataenv::plainCommand(QStringLiteral("ScWGP_分组"), dataenv::Source::Work,
                                             QStringLiteral("select distinct ") + groupColumns().join(QStringLiteral(", ")) +
                                                 QStringLiteral(" from ScwgbA"));
  // ID order keeps the printed lines in the order of their rows in the work table.
  c.linesSql = QStringLiteral("select * from ScwgbA order by ID");
  // Lines join a header when these nine columns agree. A value that differs between lines of one
  // completion, such as danwei or scjj, would therefore print them as separate groups.
  c.relateHeader = c.relateLines = groupColumns();
  dataenv::addCommand(c);
  // CpWgR has to equal printLayout in the settings, and ScWGP_分组 the name of the command added
  // above; the layout is found and fed through these two names.
  dataenv::addLayout(QStringLiteral("CpWgR"), QStringLiteral("ScWGP_分组"), completionLayout);
}
