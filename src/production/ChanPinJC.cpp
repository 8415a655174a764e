#include "production/ChanPinJC.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include "core/Session.h"
#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "production/GoodsInService.h"
#include "production/ProductionHeader.h"
#include "widgets/form/ChoiceField.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"
#include "widgets/document/PlanImport.h"
#include "production/SCxz.h"

LORVAN_FORM(ChanPinJC, Forms::Kind::Child)

using docs::FieldKind;
using docs::LineRole;

namespace {
const QString kWageNote = QStringLiteral("已生成计件工资");
}

docs::DocumentSettings ChanPinJC::settings() {
  docs::DocumentSettings s = docs::goodsDocument(QStringLiteral("JC"));
  s.setTitles({.caption = QStringLiteral("入库单"), .newTitle = QStringLiteral("入库单"), .browseTitle = QStringLiteral("已往入库单")});
  s.exportLabelName = QStringLiteral("Label15");
  s.memoryColumn = QStringLiteral("LK");
  s.deleteChecksFirst = true;   // "请添写入库仓或入库部门!" before the question
  s.pickerGoods = PickerGoods::FinishedGoods;
  docs::departmentLines(s);
  s.buffer.roles[LineRole::Source] = QStringLiteral("生产计划单号");
  // The department is the document's partner (the index row's name), the person its salesman.
  s.header = docs::departmentHeader(QStringLiteral("入库仓:"), QStringLiteral("入库仓"), QStringLiteral("入库人:"),
                                    QStringLiteral("入库人"), QStringLiteral("入 库 部 门"), QStringLiteral("部门"))
                 .fields();
  s.erase = goodsin::eraseGoodsIn;
  return s;
}

ChanPinJC::ChanPinJC() : DepartmentDocument(settings()) {}

void ChanPinJC::buildHeader(QGridLayout* header) {
  Text8 = production::addHeaderBox(this, header, QStringLiteral("Label7"), QStringLiteral("生 产 批 次"), QStringLiteral("Text8"), 2, 2);
  planNumber = production::addHeaderBox(this, header, QStringLiteral("Label2"), QStringLiteral("生产计划单编号"),
                                        QStringLiteral("Text3"), 3, 0);
  Check1 = new QCheckBox(QStringLiteral("生成计件工资"), this);
  Check1->setObjectName(QStringLiteral("Check1"));
  header->addWidget(Check1, 3, 3);
  Label14 = addLink(QStringLiteral("Label14"), QStringLiteral("选择单据"));
  connect(Label14, &QPushButton::clicked, this, &ChanPinJC::Label14_Click);
}

void ChanPinJC::writeDocument(db::Connection& business, const docs::DocumentHeader& header,
                              const QList<docs::DocumentLine>& lines) {
  goodsin::writeGoodsIn(business, goodsin::GoodsInHeader{header, Text8->text(), Check1->isChecked()}, lines);
}

QString ChanPinJC::deleteIncomplete() const {
  if (fieldText(FieldKind::Partner).isEmpty() || fieldText(FieldKind::Warehouse).isEmpty())
    return QStringLiteral("请添写入库仓或入库部门!");
  return {};
}

void ChanPinJC::showStoredHeader(const QHash<QString, QString>& first) {
  Text8->setText(first.value(QStringLiteral("生产批次")));
  planNumber->setText(first.value(QStringLiteral("生产计划单号")));
  Check1->setChecked(first.value(QStringLiteral("scjj")).trimmed() == QLatin1String("1"));
}

void ChanPinJC::clearHeaderForNew() {
  Text8->clear();
  planNumber->clear();
  Check1->setChecked(false);
}

void ChanPinJC::documentSaved() { planNumber->clear(); }

void ChanPinJC::setBrowsingControls(bool browsing) {
  // A shown document is read as stored: its header cannot be changed, nor a plan taken into it.
  field(FieldKind::Warehouse)->setListVisible(!browsing);
  for (FieldKind k : {FieldKind::Warehouse, FieldKind::Salesman, FieldKind::Partner}) field(k)->setEnabled(!browsing);
  Text8->setReadOnly(browsing);
  planNumber->setReadOnly(browsing);
  Check1->setEnabled(!browsing);
  Label14->setEnabled(!browsing);
}

void ChanPinJC::exportHeaderLines(ExportLines& lines) {
  for (int i : {1, 2, 7, 8, 9, 12}) lines[i].clear();
  lines[4] = QStringLiteral("入库仓:") + fieldText(FieldKind::Warehouse);
  lines[5] = QStringLiteral("生产批次：") + Text8->text();
  lines[6] = QStringLiteral("生产计划单号:") + planNumber->text();
  lines[10] = QStringLiteral("入库人:") + fieldText(FieldKind::Salesman);
  lines[11] = QStringLiteral("入库部门:") + fieldText(FieldKind::Partner);
}

void ChanPinJC::printDocument() {
  // The requisition's print header columns carry this document's header.
  printThrough(departmentPrintColumns(QStringLiteral("领料仓"), QStringLiteral("领料人"), QStringLiteral("领料部门"))
                   << qMakePair(QStringLiteral("生产批次"), QVariant(Text8->text()))
                   << qMakePair(QStringLiteral("用料计划单号"), QVariant(planNumber->text()))
                   << qMakePair(QStringLiteral("票号"), QVariant(Check1->isChecked() ? kWageNote : QStringLiteral(""))),
               QStringLiteral("CPjcR"));
}

void ChanPinJC::Label14_Click() {
  if (browsing()) return;
  if (SCxz* chooser = Forms::show<SCxz>()) chooser->openFor(this, PlanUse::GoodsIn);
}

void ChanPinJC::takeProductionPlan(const QString& plan, const QString& batch, const QString& department) {
  if (browsing()) return;
  planNumber->setText(plan);
  Text8->setText(batch);
  setFieldText(FieldKind::Partner, department);
  Search_YL();
}

void ChanPinJC::Search_YL() {
  if (!buffer_ || browsing()) return;
  const docs::BufferLayout& b = settings_.buffer;
  const auto column = [&b](LineRole r) { return b.column(r); };
  QList<docs::PlanImportLine> plan;
  try {
    // Every line of the plan, whatever has been completed or taken in already.
    QSqlQuery q = app::mainConnection().select(QStringLiteral("select 产品编码, 产品名称, 货品属性, 单位, 参考单价, 生产计划数量 from ScJH "
                                                               "where rtrim(单号) = rtrim(?) order by ID"),
                                                {planNumber->text()});
    while (q.next()) {
      const QString code = q.value(0).toString().trimmed();
      const double quantity = q.value(5).toDouble();
      docs::LineValues values({{column(LineRole::Code), code},
                               {column(LineRole::Name), q.value(1).toString().trimmed()},
                               {column(LineRole::Attribute), q.value(2).toString().trimmed()},
                               {column(LineRole::Unit), q.value(3).toString().trimmed()},
                               {column(LineRole::Source), planNumber->text().trimmed()}});
      values.set(LineRole::Price, q.value(4).toDouble());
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
    docs::importPlanLines(*buffer_, plan, cleared,
                          [](double shown, double added) { return docs::Figure{fmt::roundQuantity(shown + added), {}, true}; });
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("导入失败：") + e.text, QStringLiteral("提示"));
  }
  refreshGrid();
}

LORVAN_REPORTS(ChanPinJC) {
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
