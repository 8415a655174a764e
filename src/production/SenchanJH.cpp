#include "production/SenchanJH.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/Session.h"
#include "platform/Clock.h"
#include "production/PlanService.h"
#include "production/ProductionHeader.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"
#include "widgets/document/DocumentPrint.h"

LORVAN_FORM(SenchanJH, Forms::Kind::Child)

docs::DocumentSettings SenchanJH::planSettings() {
  docs::DocumentSettings s = production::planDocument(QStringLiteral("SJ"), QStringLiteral("产品"), QStringLiteral("生产计划数量"));
  s.setTitles({.caption = QStringLiteral("生产计划"), .newTitle = QStringLiteral("生产计划"),
               .browseTitle = QStringLiteral("已往生产计划单"), .exportTitle = QStringLiteral("生产计划单")});
  s.buffer.table = QStringLiteral("ScJHA");
  s.editorTable = QStringLiteral("ScJHB");
  s.pickerGoods = PickerGoods::FinishedGoods;
  s.quantityNotNumber = QStringLiteral("生产量不是数字！");
  s.erase = production::erasePlan;
  return s;
}

SenchanJH::SenchanJH() : DocumentForm(planSettings()) {}

void SenchanJH::buildHeader(QGridLayout* header) {
  if (auto* rq = findChild<QLabel*>(QStringLiteral("rq"))) rq->setText(QStringLiteral("开 单 日 期"));
  Text2 = production::addHeaderBox(this, header, QStringLiteral("Label2"), QStringLiteral("生 产 批 次"),
                                   QStringLiteral("Text2"), 1, 0);
  DTPicker2 = production::addHeaderDate(this, header, QStringLiteral("Label3"), QStringLiteral("开 工 日 期"),
                                        QStringLiteral("DTPicker2"), 2, 0);
  DTPicker3 = production::addHeaderDate(this, header, QStringLiteral("Label4"), QStringLiteral("完 工 日 期"),
                                        QStringLiteral("DTPicker3"), 2, 2);
}

void SenchanJH::writeDocument(db::Connection& business, const docs::DocumentHeader& header,
                              const QList<docs::DocumentLine>& lines) {
  const production::PlanHeader plan{header.date,     header.number,     header.partner, Text2->text(),
                                    DTPicker2->date(), DTPicker3->date(), header.operatorName};
  production::writePlan(business, plan, lines);
}

void SenchanJH::showStoredHeader(const QHash<QString, QString>& first) {
  auto date = [&first](const char* column) {
    return QDate::fromString(first.value(QString::fromUtf8(column)).trimmed(), QStringLiteral("yyyy/MM/dd"));
  };
  DTPicker1->setDate(date("开单日期"));
  DTPicker2->setDate(date("开工日期"));
  DTPicker3->setDate(date("完工日期"));
  Text2->setText(first.value(QStringLiteral("生产批次")));
}

void SenchanJH::clearHeaderForNew() { Text2->clear(); }   // the start and completion dates stay

void SenchanJH::printDocument() {
  // The grouping gathers the lines under one header because every line carries the same values;
  // the operator and the total ride in the product category and the plan date, in memory only.
  const QString operatorName = app::operatorName();
  printGrouped(QStringLiteral("ScjhR"), {{QStringLiteral("部门"), fieldText(docs::FieldKind::Partner)},
                                         {QStringLiteral("生产批次"), Text2->text()},
                                         {QStringLiteral("产品类别"), operatorName},
                                         {QStringLiteral("开单日期"), C_jine->text()},
                                         {QStringLiteral("单号"), Text1->text()},
                                         {QStringLiteral("开工日期"), Clock::dateText(DTPicker2->date())},
                                         {QStringLiteral("完工日期"), Clock::dateText(DTPicker3->date())}});
}

void SenchanJH::exportHeaderLines(ExportLines& lines) {
  lines[1] = QStringLiteral("生产批次:") + Text2->text();
  lines[4] = QStringLiteral("部门:") + fieldText(docs::FieldKind::Partner);
  lines[5] = QStringLiteral("开工日期:") + Clock::dateText(DTPicker2->date());
  lines[6] = QStringLiteral("完工日期:") + Clock::dateText(DTPicker3->date());
  lines[12] = QStringLiteral("合　计:") + C_jine->text();
}

namespace {
report::Layout planLayout() {
  return docs::documentPrint(QStringLiteral("ScjhR"), QStringLiteral("生产计划单"), QStringLiteral("生产计划单"),
                             {{QStringLiteral("单号:"), QStringLiteral("单号"), 0, false, report::Align::Right},
                              {QStringLiteral("部门:"), QStringLiteral("部门"), 1},
                              {QStringLiteral("开工日期:"), QStringLiteral("开工日期"), 1},
                              {QStringLiteral("完工日期:"), QStringLiteral("完工日期"), 1},
                              {QStringLiteral("生产批次:"), QStringLiteral("生产批次"), 1}},
                             {{QStringLiteral("产品名称"), 2300}, {QStringLiteral("单位"), 800},
                              {QStringLiteral("参考单价"), 900}, {QStringLiteral("生产计划数量"), 1160},
                              {QStringLiteral("参考金额"), 1100}, {QStringLiteral("备注"), 1500}},
                             {{QStringLiteral("计划:"), QString(), 0},
                              {QStringLiteral("批准:"), QString(), 0},
                              {QStringLiteral("开单:"), QStringLiteral("产品类别"), 0},
                              {QStringLiteral("　合　计"), QStringLiteral("开单日期"), 0}});
}
}  // namespace

LORVAN_REPORTS(SenchanJH) {
  // The plan's lines grouped under each distinct header they carry.
  const QStringList header{QStringLiteral("部门"),     QStringLiteral("开单日期"), QStringLiteral("单号"), QStringLiteral("开工日期"),
                           QStringLiteral("完工日期"), QStringLiteral("生产批次"), QStringLiteral("产品类别")};
  dataenv::Command c = dataenv::plainCommand(QStringLiteral("SCjhF"), dataenv::Source::Work,
                                             QStringLiteral("select distinct ") + header.join(QStringLiteral(", ")) +
                                                 QStringLiteral(" from ScJHA"));
  c.linesSql = QStringLiteral("select * from ScJHA order by ID");
  c.relateHeader = c.relateLines = header;
  dataenv::addCommand(c);
  dataenv::addLayout(QStringLiteral("ScjhR"), QStringLiteral("SCjhF"), planLayout);
}
