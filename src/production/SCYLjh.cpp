#include "production/SCYLjh.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Session.h"
#include "core/NumberFormat.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "production/MaterialPlanService.h"
#include "production/ProductionHeader.h"
#include "widgets/form/ChoiceField.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"
#include "production/SCxz.h"
#include "widgets/document/DocumentPrint.h"

LORVAN_FORM(SCYLjh, Forms::Kind::Child)

docs::DocumentSettings SCYLjh::materialPlanSettings() {
  docs::DocumentSettings s = production::planDocument(QStringLiteral("YL"), QStringLiteral("原料"), QStringLiteral("计划用料数量"));
  s.setTitles({.caption = QStringLiteral("用料计划"), .newTitle = QStringLiteral("用料计划"),
               .browseTitle = QStringLiteral("已往用料计划单"), .exportTitle = QStringLiteral("用料计划单")});
  s.buffer.table = QStringLiteral("SCYLJHA");
  s.editorTable = QStringLiteral("ScYLjhB");
  s.pickerGoods = PickerGoods::RawMaterials;
  s.quantityNotNumber = QStringLiteral("计划用料数量不是数字！");
  s.refuseDuplicateCode = true;
  s.duplicateCodeMessage = QStringLiteral("原料重复!");
  s.duplicatePickMessage = QStringLiteral("选择重复!");
  s.loadedValues = {{QStringLiteral("货品属性"), QStringLiteral("库存商品")}};
  s.erase = production::eraseMaterialPlan;
  return s;
}

SCYLjh::SCYLjh() : DocumentForm(materialPlanSettings()) {}

void SCYLjh::buildHeader(QGridLayout* header) {
  if (auto* rq = findChild<QLabel*>(QStringLiteral("rq"))) rq->setText(QStringLiteral("开 单 日 期"));
  Text2 = production::addHeaderBox(this, header, QStringLiteral("Label2"), QStringLiteral("生 产 批 次"),
                                   QStringLiteral("Text2"), 1, 0);
  Text3 = production::addHeaderBox(this, header, QStringLiteral("Label3"), QStringLiteral("生产计划单编号"),
                                   QStringLiteral("Text3"), 2, 0);
  Label4 = addLink(QStringLiteral("Label4"), QStringLiteral("选择单据"));
  connect(Label4, &QPushButton::clicked, this, &SCYLjh::Label4_Click);
}

void SCYLjh::writeDocument(db::Connection& business, const docs::DocumentHeader& header,
                           const QList<docs::DocumentLine>& lines) {
  const production::MaterialPlanHeader h{header.date, header.number, header.partner, Text2->text(), Text3->text(),
                                         header.operatorName};
  production::writeMaterialPlan(business, h, lines);
}

void SCYLjh::showStoredHeader(const QHash<QString, QString>& first) {
  DTPicker1->setDate(QDate::fromString(first.value(QStringLiteral("开单日期")).trimmed(), QStringLiteral("yyyy/MM/dd")));
  Text2->setText(first.value(QStringLiteral("生产批次")));
  Text3->setText(first.value(QStringLiteral("生产计划单编号")));
}

void SCYLjh::clearHeaderForNew() {
  Text2->clear();
  Text3->clear();
}

void SCYLjh::documentSaved() {
  // The next material plan keeps the date and the department, not the batch or the plan.
  Text2->clear();
  Text3->clear();
}

void SCYLjh::setBrowsingControls(bool browsing) {
  // A shown material plan's header is its own.
  if (ChoiceField* department = field(docs::FieldKind::Partner)) department->setEnabled(!browsing);
  Text2->setReadOnly(browsing);
  Text3->setReadOnly(browsing);
  DTPicker1->setReadOnly(browsing);
  Label4->setEnabled(!browsing);
}

void SCYLjh::Label4_Click() {
  if (browsing()) return;
  if (SCxz* chooser = Forms::show<SCxz>()) chooser->openFor(this, PlanUse::MaterialPlan);
}

void SCYLjh::takeProductionPlan(const QString& plan, const QString& batch, const QString&) {
  // The department is chosen on the material plan itself.
  if (browsing()) return;
  Text3->setText(plan);
  Text2->setText(batch);
  Search_YL();
}

void SCYLjh::Search_YL() {
  if (!buffer_ || !app::session().hasBusiness()) return;
  QList<production::PlanMaterial> materials;
  try {
    materials = production::explodePlan(app::mainConnection(), Text3->text());
    QList<QHash<QString, QString>> lines;
    for (const production::PlanMaterial& m : materials)
      lines << QHash<QString, QString>{{QStringLiteral("原料编码"), m.code},
                                       {QStringLiteral("原料名称"), m.name},
                                       {QStringLiteral("货品属性"), m.attribute},
                                       {QStringLiteral("单位"), m.unit},
                                       {QStringLiteral("参考单价"), fmt::money(m.price)},
                                       {QStringLiteral("计划用料数量"), fmt::format(m.quantity, QStringLiteral("##0.0###"))},
                                       {QStringLiteral("参考金额"), fmt::moneyShown(fmt::roundMoney(m.amount))}};
    // The lines entered before go; the buffer keeps at least as many lines as it had.
    const int rows = std::max<int>(settings_.blankLines, buffer_->lines().size());
    buffer_->replace(lines, std::max<int>(0, rows - lines.size()));
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
  refreshGrid();
  showDocumentTotal();
}

void SCYLjh::printDocument() {
  printGrouped(QStringLiteral("YLjhR"), {{QStringLiteral("部门"), fieldText(docs::FieldKind::Partner)},
                                         {QStringLiteral("生产批次"), Text2->text()},
                                         {QStringLiteral("开单日期"), C_jine->text()},
                                         {QStringLiteral("单号"), Text1->text()},
                                         {QStringLiteral("生产计划单编号"), Text3->text()},
                                         {QStringLiteral("原料类别"), app::operatorName()}});
}

void SCYLjh::exportHeaderLines(ExportLines& lines) {
  lines[1] = QStringLiteral("生产批次:") + Text2->text();
  lines[4] = QStringLiteral("部门:") + fieldText(docs::FieldKind::Partner);
  lines[6] = QStringLiteral("生产计划单编号:") + Text3->text();
  lines[10] = QStringLiteral("备注");
  lines[12] = QStringLiteral("　合　计:") + C_jine->text();
}

namespace {
report::Layout materialPlanLayout() {
  return docs::documentPrint(QStringLiteral("YLjhR"), QStringLiteral("用料计划单"), QStringLiteral("用料计划单"),
                             {{QStringLiteral("单号:"), QStringLiteral("单号"), 0},
                              {QStringLiteral("部门:"), QStringLiteral("部门"), 1},
                              {QStringLiteral("生产批次:"), QStringLiteral("生产批次"), 1},
                              {QStringLiteral("生产计划单编号:"), QStringLiteral("生产计划单编号"), 1}},
                             {{QStringLiteral("原料名称"), 2200, QStringLiteral("产品名称")},
                              {QStringLiteral("单位"), 800},
                              {QStringLiteral("参考单价"), 1000},
                              {QStringLiteral("计划用料数量"), 1160, QStringLiteral("用料计划数量")},
                              {QStringLiteral("参考金额"), 1100, QStringLiteral("金额")},
                              {QStringLiteral("备注"), 1500}},
                             {{QStringLiteral("计划:"), QString(), 0},
                              {QStringLiteral("批准:"), QString(), 0},
                              {QStringLiteral("开单:"), QStringLiteral("原料类别"), 0}});
}
}  // namespace

LORVAN_REPORTS(SCYLjh) {
  // The material plan's lines grouped under each distinct header they carry.
  const QStringList header{QStringLiteral("部门"),     QStringLiteral("开单日期"),     QStringLiteral("单号"),
                           QStringLiteral("生产批次"), QStringLiteral("生产计划单编号"), QStringLiteral("原料类别")};
  dataenv::Command c = dataenv::plainCommand(QStringLiteral("ScYLP_分组"), dataenv::Source::Work,
                                             QStringLiteral("select distinct ") + header.join(QStringLiteral(", ")) +
                                                 QStringLiteral(" from SCYLJHA"));
  c.linesSql = QStringLiteral("select * from SCYLJHA order by ID");
  c.relateHeader = c.relateLines = header;
  dataenv::addCommand(c);
  dataenv::addLayout(QStringLiteral("YLjhR"), QStringLiteral("ScYLP_分组"), materialPlanLayout);
}
