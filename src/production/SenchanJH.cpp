/*
 * Describes the production plan as settings for the generic document form, which does the editing,
 * and registers how the plan is printed. planSettings() serves both the constructor and the
 * registration. Saving and deleting go through writePlan() and erasePlan(). Printing reads the
 * lines back from ScJHA, groups them by their shared header values and lays them out with
 * planLayout(), so the column names used in the settings, the print command and the layout have to
 * agree.
 */
#include "production/SenchanJH.h"

#include "production/PlanService.h"
#include "production/ProductionHeader.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"
#include "widgets/document/DocumentPrint.h"

docs::DocumentSettings SenchanJH::planSettings() {
  // The shared plan settings come first, and the assignments below adjust them for this document.
  docs::DocumentSettings s = production::planDocument(QStringLiteral("SJ"), QStringLiteral("产品"), QStringLiteral("生产计划数量"));
  s.setTitles({.caption = QStringLiteral("生产计划"), .newTitle = QStringLiteral("生产计划"),
               .browseTitle = QStringLiteral("已往生产计划单"), .exportTitle = QStringLiteral("生产计划单")});
  // The print command registered at the end selects from this same table, so the two names must
  // change together.
  s.buffer.table = QStringLiteral("ScJHA");
  s.editorTable = QStringLiteral("ScJHB");
  s.pickerGoods = PickerGoods::FinishedGoods;
  s.quantityNotNumber = QStringLiteral("生产量不是数字！");
  // The start and completion dates stay for the next plan.
  const QString startPart = QStringLiteral("开工日期"), finishPart = QStringLiteral("完工日期");
  docs::HeaderField start = docs::dateField(startPart, QStringLiteral("开 工 日 期"), QStringLiteral("Label3"),
                                            QStringLiteral("DTPicker2"), 2, 0);
  start.exportTo(5, QStringLiteral("开工日期:"));
  start.keptOnRestart = true;
  docs::HeaderField finish = docs::dateField(finishPart, QStringLiteral("完 工 日 期"), QStringLiteral("Label4"),
                                             QStringLiteral("DTPicker3"), 2, 2);
  finish.exportTo(6, QStringLiteral("完工日期:"));
  finish.keptOnRestart = true;
  s.header << start << finish;
  s.totalExport = QStringLiteral("合　计:");
  // This name must match the one given to addLayout() below, which ties it to the print command
  // SCjhF.
  s.printLayout = QStringLiteral("ScjhR");
  // The grouping gathers the lines under one header because every line carries the same values;
  // the operator and the total ride in the product category and the plan date, in memory only.
  s.framePrint = {{QStringLiteral("产品类别"), docs::FrameValue::Operator},
                  {QStringLiteral("开单日期"), docs::FrameValue::Total},
                  {QStringLiteral("单号"), docs::FrameValue::Number}};
  s.asked = {production::batchPart(), startPart, finishPart};
  // The part names are captured by value because the function object outlives this call;
  // references to the two local strings would dangle.
  s.writeWith = [startPart, finishPart](db::Connection& business, const docs::DocumentHeader& header,
                                        const docs::HeaderValues& values, const QList<docs::DocumentLine>& lines) {
    // The plan's header is filled by position, so the order of these values must follow the order
    // of its fields.
    production::writePlan(business,
                          {header.date, header.number, header.partner, values.text(production::batchPart()),
                           values.date(startPart), values.date(finishPart), header.operatorName},
                          lines);
  };
  s.erase = production::erasePlan;
  return s;
}

SenchanJH::SenchanJH() : DocumentForm(planSettings()) {}

namespace {
// The footer takes the operator from 产品类别 and the total from 开单日期, as framePrint places them;
// changing one side alone would print the wrong value under the label. 计划 and 批准 have no column
// bound to them.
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

LORVAN_DOCUMENT(SenchanJH, SenchanJH::planSettings()) {
  // The plan's lines grouped under each distinct header they carry.
  const QStringList header{QStringLiteral("部门"),     QStringLiteral("开单日期"), QStringLiteral("单号"), QStringLiteral("开工日期"),
                           QStringLiteral("完工日期"), QStringLiteral("生产批次"), QStringLiteral("产品类别")};
  // Distinct over these seven columns gives one header row as long as the lines agree in each of
  // them. A single line with another 生产批次, for example, would make a second header with its own
  // group of lines.
  dataenv::Command c = dataenv::plainCommand(QStringLiteral("SCjhF"), dataenv::Source::Work,
                                             QStringLiteral("select distinct ") + header.join(QStringLiteral(", ")) +
                                                 QStringLiteral(" from ScJHA"));
  // The order by ID keeps the printed lines in the order of their IDs.
  c.linesSql = QStringLiteral("select * from ScJHA order by ID");
  // Header and lines are related by the same columns, so each line falls under the header row it
  // was drawn from.
  c.relateHeader = c.relateLines = header;
  dataenv::addCommand(c);
  dataenv::addLayout(QStringLiteral("ScjhR"), QStringLiteral("SCjhF"), planLayout);
}
