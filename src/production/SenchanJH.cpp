#include "production/SenchanJH.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/AppState.h"
#include "platform/Clock.h"
#include "production/PlanService.h"
#include "widgets/DataEnvironment.h"
#include "widgets/Forms.h"

LORVAN_FORM(SenchanJH, Forms::Kind::Child)

using docs::LineRole;

namespace {
QDateEdit* datePicker(QWidget* parent, const QString& name) {
  auto* d = new QDateEdit(parent);
  d->setObjectName(name);
  d->setCalendarPopup(true);
  d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  return d;
}

QLabel* caption(QWidget* parent, const QString& name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}
}  // namespace

docs::DocumentSettings SenchanJH::planSettings() {
  docs::DocumentSettings s;
  s.prefix = QStringLiteral("SJ");
  s.caption = QStringLiteral("生产计划");
  s.newTitle = QStringLiteral("生产计划");
  s.browseTitle = QStringLiteral("已往生产计划单");
  s.exportTitle = QStringLiteral("生产计划单");
  s.exportLabelName = QStringLiteral("Label7");
  s.buffer.table = QStringLiteral("ScJHA");
  s.editorTable = QStringLiteral("ScJHB");
  s.buffer.roles = {{LineRole::Code, QStringLiteral("产品编码")},      {LineRole::Name, QStringLiteral("产品名称")},
                    {LineRole::Category, QStringLiteral("产品类别")},  {LineRole::Attribute, QStringLiteral("货品属性")},
                    {LineRole::Unit, QStringLiteral("单位")},          {LineRole::Price, QStringLiteral("参考单价")},
                    {LineRole::Quantity, QStringLiteral("生产计划数量")}, {LineRole::Amount, QStringLiteral("参考金额")},
                    {LineRole::Remark, QStringLiteral("备注")}};
  s.buffer.blanks = {{QStringLiteral("货品属性"), QStringLiteral("库存商品")}};
  s.grid = {{LineRole::Code, QStringLiteral("产品编码"), 67, Qt::AlignLeft},
            {LineRole::Name, QStringLiteral("产品名称"), 153, Qt::AlignLeft},
            {LineRole::Unit, QStringLiteral("单位"), 53, Qt::AlignHCenter},
            {LineRole::Price, QStringLiteral("参考单价"), 60, Qt::AlignRight},
            {LineRole::Quantity, QStringLiteral("生产计划数量"), 77, Qt::AlignRight},
            {LineRole::Amount, QStringLiteral("参考金额"), 73, Qt::AlignRight},
            {LineRole::Remark, QStringLiteral("备注"), 100, Qt::AlignLeft}};
  s.pickerCaller = 12;
  s.blankLines = 10;
  s.firstLineRequired = true;
  s.remarkOnAnyLine = true;
  s.plainQuantities = true;
  s.priceKeys = QStringLiteral("0123456789.");
  s.noGoodsMessage = QStringLiteral("你没有选择产品！");
  s.priceNotNumber = QStringLiteral("参考单价不是数字！");
  s.quantityNotNumber = QStringLiteral("生产量不是数字！");
  // The department stands where a partner would: it names the plan in the index.
  docs::HeaderField department{};
  department.kind = docs::FieldKind::Partner;
  department.label = QStringLiteral("部门:");
  department.labelName = QStringLiteral("Label12");
  department.comboName = QStringLiteral("Combo4");
  department.storedColumn = QStringLiteral("部门");
  department.required = true;
  department.query = QStringLiteral("select 部门名称 from ygbm order by ID");
  department.missingOnButton = QStringLiteral("请选择部门！");
  department.missingOnSave = QStringLiteral("请选择部门!");
  s.header = {department};
  return s;
}

SenchanJH::SenchanJH() : DocumentForm(planSettings()) {}

void SenchanJH::buildHeader(QGridLayout* header) {
  if (auto* rq = findChild<QLabel*>(QStringLiteral("rq"))) rq->setText(QStringLiteral("开 单 日 期"));
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  header->addWidget(caption(this, QStringLiteral("Label2"), QStringLiteral("生 产 批 次")), 1, 0);
  header->addWidget(Text2, 1, 1);
  DTPicker2 = datePicker(this, QStringLiteral("DTPicker2"));
  DTPicker3 = datePicker(this, QStringLiteral("DTPicker3"));
  header->addWidget(caption(this, QStringLiteral("Label3"), QStringLiteral("开 工 日 期")), 2, 0);
  header->addWidget(DTPicker2, 2, 1);
  header->addWidget(caption(this, QStringLiteral("Label4"), QStringLiteral("完 工 日 期")), 2, 2);
  header->addWidget(DTPicker3, 2, 3);
  // All three dates start at today.
  DTPicker2->setDate(Clock::today());
  DTPicker3->setDate(Clock::today());
}

void SenchanJH::writeDocument(db::Connection& business, const docs::DocumentHeader& header,
                              const QList<docs::DocumentLine>& lines) {
  const production::PlanHeader plan{header.date,     header.number,     header.partner, Text2->text(),
                                    DTPicker2->date(), DTPicker3->date(), header.operatorName};
  production::writePlan(business, plan, lines);
}

void SenchanJH::eraseDocument(db::Connection& business, const QString& number) {
  production::erasePlan(business, number, app::state().CurrentUser[1]);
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
  const QString operatorName = app::state().CurrentUser[1];
  printGrouped(QStringLiteral("ScjhR"), {{QStringLiteral("部门"), fieldText(docs::FieldKind::Partner)},
                                         {QStringLiteral("生产批次"), Text2->text()},
                                         {QStringLiteral("产品类别"), operatorName},
                                         {QStringLiteral("开单日期"), C_jine->text()},
                                         {QStringLiteral("单号"), Text1->text()},
                                         {QStringLiteral("开工日期"), Clock::dateText(DTPicker2->date())},
                                         {QStringLiteral("完工日期"), Clock::dateText(DTPicker3->date())}});
}

void SenchanJH::exportHeaderLines(QString* lines) {
  lines[1] = QStringLiteral("生产批次:") + Text2->text();
  lines[4] = QStringLiteral("部门:") + fieldText(docs::FieldKind::Partner);
  lines[5] = QStringLiteral("开工日期:") + Clock::dateText(DTPicker2->date());
  lines[6] = QStringLiteral("完工日期:") + Clock::dateText(DTPicker3->date());
  lines[12] = QStringLiteral("合　计:") + C_jine->text();
}

namespace {
report::Layout planLayout() {
  report::Layout l;
  l.name = QStringLiteral("ScjhR");
  l.caption = QStringLiteral("生产计划单");
  l.title = QStringLiteral("生产计划单");
  l.titleField = QStringLiteral("Gs");
  l.headerFields = {{QStringLiteral("单号:"), QStringLiteral("单号"), 0},
                    {QStringLiteral("部门:"), QStringLiteral("部门"), 1},
                    {QStringLiteral("开工日期:"), QStringLiteral("开工日期"), 1},
                    {QStringLiteral("完工日期:"), QStringLiteral("完工日期"), 1},
                    {QStringLiteral("生产批次:"), QStringLiteral("生产批次"), 1}};
  l.columns = {report::column(QStringLiteral("产品名称"), QStringLiteral("产品名称"), 2300),
               report::column(QStringLiteral("单位"), QStringLiteral("单位"), 800, report::Align::Center),
               report::column(QStringLiteral("参考单价"), QStringLiteral("参考单价"), 900, report::Align::Right),
               report::column(QStringLiteral("生产计划数量"), QStringLiteral("生产计划数量"), 1160, report::Align::Right),
               report::column(QStringLiteral("参考金额"), QStringLiteral("参考金额"), 1100, report::Align::Right),
               report::column(QStringLiteral("备注"), QStringLiteral("备注"), 1500)};
  l.footerFields = {{QStringLiteral("计划:"), QString(), 0},
                    {QStringLiteral("批准:"), QString(), 0},
                    {QStringLiteral("开单:"), QStringLiteral("产品类别"), 0},
                    {QStringLiteral("　合　计"), QStringLiteral("开单日期"), 0}};
  l.pageFooter = false;
  return l;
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
