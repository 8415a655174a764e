#include "production/SCcpwgD.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Session.h"
#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "production/CompletionService.h"
#include "production/ProductionHeader.h"
#include "widgets/form/ChoiceField.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"
#include "production/SCxz.h"
#include "widgets/document/DocumentPrint.h"

LORVAN_FORM(SCcpwgD, Forms::Kind::Child)

using docs::FieldKind;
using docs::LineRole;

namespace {
// The counting unit of the completion last printed: it heads the printed count column.
QString printedCountUnit;
}  // namespace

docs::DocumentSettings SCcpwgD::completionSettings() {
  docs::DocumentSettings s = docs::goodsDocument(QStringLiteral("WG"));
  s.setTitles({.caption = QStringLiteral("产品完工单"), .newTitle = QStringLiteral("产品完工单"),
               .browseTitle = QStringLiteral("已往产品完工单")});
  s.exportLabelName = QStringLiteral("Label15");
  s.memoryColumn = QStringLiteral("WGG");
  s.pickerGoods = PickerGoods::FinishedGoods;
  s.buffer.table = QStringLiteral("ScwgbA");
  s.editorTable = QStringLiteral("ScwgBB");
  s.buffer.roles[LineRole::Code] = QStringLiteral("产品编码");
  s.buffer.roles[LineRole::Name] = QStringLiteral("产品名称");
  s.buffer.roles[LineRole::Category] = QStringLiteral("产品类别");
  s.buffer.roles[LineRole::Process] = QStringLiteral("加工工序");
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
  h.person.boxName = QStringLiteral("Text4");
  h.person.keptOnRestart = true;   // the next completion is likely the same person's
  h.unit.storedColumn.clear();   // browsing keeps the unit chosen
  s.header = h.fields();
  s.erase = production::eraseCompletion;
  return s;
}

SCcpwgD::SCcpwgD() : DepartmentDocument(completionSettings()) {}

void SCcpwgD::buildHeader(QGridLayout* header) {
  Text8 = production::addHeaderBox(this, header, QStringLiteral("Label7"), QStringLiteral("生 产 批 次"), QStringLiteral("Text8"), 2, 2);
  Text3 = production::addHeaderBox(this, header, QStringLiteral("Label2"), QStringLiteral("生产计划单编号"), QStringLiteral("Text3"), 3, 0);
  Check1 = new QCheckBox(QStringLiteral("生成计件工资"), this);
  Check1->setObjectName(QStringLiteral("Check1"));
  header->addWidget(Check1, 3, 3);
  Label14 = addLink(QStringLiteral("Label14"), QStringLiteral("选择单据"));
  connect(Label14, &QPushButton::clicked, this, &SCcpwgD::Label14_Click);
}

void SCcpwgD::writeDocument(db::Connection& business, const docs::DocumentHeader& header,
                            const QList<docs::DocumentLine>& lines) {
  production::writeCompletion(business, {header, Text8->text(), Text3->text(), Check1->isChecked()}, lines);
}

void SCcpwgD::showStoredHeader(const QHash<QString, QString>& first) {
  DTPicker1->setDate(QDate::fromString(first.value(QStringLiteral("开单日期")).trimmed(), QStringLiteral("yyyy/MM/dd")));
  setFieldText(FieldKind::Partner, first.value(QStringLiteral("部门")).trimmed());
  setFieldText(FieldKind::Salesman, first.value(QStringLiteral("完工人")).trimmed());
  Text8->setText(first.value(QStringLiteral("生产批次")).trimmed());
  Text3->setText(first.value(QStringLiteral("生产计划单号")));
  Check1->setChecked(first.value(QStringLiteral("scjj")).toInt() != 0);
  storedUnit_ = first.value(QStringLiteral("danwei")).trimmed();
}

void SCcpwgD::clearHeaderForNew() {
  Text3->clear();
  Text8->clear();
  Check1->setChecked(false);
}

void SCcpwgD::documentSaved() {
  // The next completion keeps the date, the unit and the wage choice.
  for (FieldKind k : {FieldKind::Warehouse, FieldKind::Partner, FieldKind::Salesman}) setFieldText(k, QString());
  Text3->clear();
  Text8->clear();
}

void SCcpwgD::setBrowsingControls(bool browsing) {
  // A shown completion's header is its own: the delete reads the stored rows only.
  for (FieldKind k : {FieldKind::Warehouse, FieldKind::Partner, FieldKind::Salesman}) field(k)->setEnabled(!browsing);
  Text3->setReadOnly(browsing);
  Text8->setReadOnly(browsing);
  DTPicker1->setReadOnly(browsing);
  Check1->setEnabled(!browsing);
  Label14->setEnabled(!browsing);
}

void SCcpwgD::Label14_Click() {
  if (browsing()) return;
  if (SCxz* chooser = Forms::show<SCxz>()) chooser->openFor(this, PlanUse::Completion);
}

void SCcpwgD::takeProductionPlan(const QString& plan, const QString& batch, const QString& department) {
  if (browsing()) return;
  Text3->setText(plan);
  Text8->setText(batch);
  setFieldText(FieldKind::Partner, department);
  List1_Click();   // the department's staff
  Search_YL();
}

void SCcpwgD::Search_YL() {
  if (!buffer_ || browsing() || !app::session().hasBusiness()) return;
  try {
    QList<QHash<QString, QString>> lines;
    for (const production::PlanLine& p : production::openPlanLines(app::mainConnection(), Text3->text()))
      lines << QHash<QString, QString>{{QStringLiteral("产品编码"), p.code},
                                       {QStringLiteral("产品名称"), p.name},
                                       {QStringLiteral("货品属性"), p.attribute},
                                       {QStringLiteral("单位"), p.unit},
                                       {QStringLiteral("单价"), fmt::money(p.price)},
                                       {QStringLiteral("数量"), fmt::format(p.open, QStringLiteral("##0.0###"))},
                                       {QStringLiteral("生产计划单号"), Text3->text().trimmed()}};
    // Reused lines are cleared whole; the buffer keeps at least as many lines as it had.
    const int rows = std::max<int>(settings_.blankLines, buffer_->lines().size());
    buffer_->replace(lines, std::max<int>(0, rows - lines.size()));
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
  refreshGrid();
}

void SCcpwgD::printDocument() {
  // A shown completion prints its counts under the unit they were stored in, whatever the list
  // shows now.
  const QString unit = browsing() ? storedUnit_ : unitText();
  printedCountUnit = unit.isEmpty() ? QStringLiteral("件数") : unit;   // a heading is never blank
  printGrouped(QStringLiteral("CpWgR"),
               {{QStringLiteral("部门"), fieldText(FieldKind::Partner)},
                {QStringLiteral("入库仓"), fieldText(FieldKind::Warehouse)},
                {QStringLiteral("单号"), Text1->text()},
                {QStringLiteral("生产批次"), Text8->text()},
                {QStringLiteral("生产计划单号"), Text3->text()},
                {QStringLiteral("完工人"), fieldText(FieldKind::Salesman)},
                {QStringLiteral("产品类别"), app::operatorName()},
                {QStringLiteral("danwei"), unit},
                {QStringLiteral("scjj"), Check1->isChecked() ? QStringLiteral("已生成计件工资") : QString()}});
}

void SCcpwgD::exportHeaderLines(ExportLines& lines) {
  lines[1] = QStringLiteral("生产批次:") + Text8->text();
  lines[2].clear();
  lines[4] = QStringLiteral("部门:") + fieldText(FieldKind::Partner);
  lines[5].clear();
  lines[6] = QStringLiteral("产品入库仓库:") + fieldText(FieldKind::Warehouse);
  for (int i = 7; i <= 11; ++i) lines[i].clear();
  lines[12] = QStringLiteral(" ");
}

namespace {
const QStringList& groupColumns() {
  static const QStringList columns{QStringLiteral("部门"),   QStringLiteral("单号"),     QStringLiteral("生产批次"),
                                   QStringLiteral("生产计划单号"), QStringLiteral("入库仓"), QStringLiteral("产品类别"),
                                   QStringLiteral("danwei"), QStringLiteral("完工人"),   QStringLiteral("scjj")};
  return columns;
}

report::Layout completionLayout() {
  using report::Align;
  report::Layout l = docs::documentPrint(
      QStringLiteral("CpWgR"), QStringLiteral("产品完工报表"), QStringLiteral("产品完工单"),
      {{QStringLiteral("单号:"), QStringLiteral("单号"), 0, false, Align::Right},
       {QStringLiteral("部门:"), QStringLiteral("部门"), 1},
       {QStringLiteral("生产批次:"), QStringLiteral("生产批次"), 1},
       {QStringLiteral("生产计划单号:"), QStringLiteral("生产计划单号"), 1}},
      {{QStringLiteral("产品编码"), 2235}, {QStringLiteral("单位"), 765}, {QStringLiteral("加工工序"), 1125},
       {QStringLiteral("件数"), 840, printedCountUnit}, {QStringLiteral("数量"), 945}, {QStringLiteral("单价"), 945},
       {QStringLiteral("金额"), 1155}, {QStringLiteral("备注"), 1380}},
      {{QStringLiteral("入库仓库:"), QStringLiteral("入库仓"), 0},
       {QStringLiteral("完工人:"), QStringLiteral("完工人"), 0},
       {QStringLiteral("开单:"), QStringLiteral("产品类别"), 0}});
  // The wage note stands at the top right in red, above the title.
  l.topFields = {{QString(), QStringLiteral("scjj"), 0, false, Align::Right, QColor(Qt::red)}};
  return l;
}
}  // namespace

LORVAN_REPORTS(SCcpwgD) {
  // The completion's lines grouped under each distinct header they carry.
  dataenv::Command c = dataenv::plainCommand(QStringLiteral("ScWGP_分组"), dataenv::Source::Work,
                                             QStringLiteral("select distinct ") + groupColumns().join(QStringLiteral(", ")) +
                                                 QStringLiteral(" from ScwgbA"));
  c.linesSql = QStringLiteral("select * from ScwgbA order by ID");
  c.relateHeader = c.relateLines = groupColumns();
  dataenv::addCommand(c);
  dataenv::addLayout(QStringLiteral("CpWgR"), QStringLiteral("ScWGP_分组"), completionLayout);
}
