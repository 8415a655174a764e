/*
 * Defines the material plan document: its settings, the import of a production plan's materials as
 * lines, and its printout. A chosen plan arrives in takeProductionPlan, which fills the header
 * parts and calls Search_YL; that explodes the plan and replaces the buffer's lines. Saving and
 * deleting reach the material plan service through the hooks in the settings. The line buffer and
 * the print command both name the work table SCYLJHA, so a renamed table or column touches
 * settings, import and print together.
 */
#include "production/SCYLjh.h"

#include "core/Session.h"
#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "production/MaterialPlanService.h"
#include "production/ProductionHeader.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"
#include "production/SCxz.h"
#include "widgets/document/DocumentPrint.h"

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
  docs::HeaderField plan = docs::textField(productionPlanPart(), QStringLiteral("生产计划单编号"), QStringLiteral("Label3"),
                                           QStringLiteral("Text3"), 2, 0);
  plan.exportTo(6, QStringLiteral("生产计划单编号:"));
  // Appended before the loop below, so that the plan number gets the same locking and clearing
  // rules as the fields planDocument supplied.
  s.header << plan;
  // A shown material plan's header is its own; the next one keeps the date and the department,
  // not the batch or the plan.
  for (docs::HeaderField& f : s.header) {
    f.lockedWhileBrowsing = true;
    f.clearedOnSave = f.kind == docs::FieldKind::Text;
  }
  s.dateLockedWhileBrowsing = true;
  // The downcast relies on these settings being used to build a SCYLjh and no other form.
  s.links = {{QStringLiteral("Label4"), QStringLiteral("选择单据"), [](docs::DocumentForm& f) { static_cast<SCYLjh&>(f).Label4_Click(); }}};
  s.exportTexts = {{10, QStringLiteral("备注")}};
  s.totalExport = QStringLiteral("　合　计:");
  s.printLayout = QStringLiteral("YLjhR");
  // The operator and the total ride in the material category and the plan date, in memory only.
  s.framePrint = {{QStringLiteral("开单日期"), docs::FrameValue::Total},
                  {QStringLiteral("单号"), docs::FrameValue::Number},
                  {QStringLiteral("原料类别"), docs::FrameValue::Operator}};
  s.asked = {production::batchPart(), productionPlanPart()};
  // The header values are passed by position, so two swapped strings would still compile and be
  // stored under each other's meaning.
  s.writeWith = [](db::Connection& business, const docs::DocumentHeader& header, const docs::HeaderValues& values,
                   const QList<docs::DocumentLine>& lines) {
    production::writeMaterialPlan(business,
                                  {header.date, header.number, header.partner, values.text(production::batchPart()),
                                   values.text(productionPlanPart()), header.operatorName},
                                  lines);
  };
  s.erase = production::eraseMaterialPlan;
  return s;
}

SCYLjh::SCYLjh() : DocumentForm(materialPlanSettings()) {}

// Does nothing while an old document is shown, since its header is locked and its lines must not
// be replaced.
void SCYLjh::Label4_Click() {
  if (browsing()) return;
  if (SCxz* chooser = Forms::show<SCxz>()) chooser->openFor(this, PlanUse::MaterialPlan);
}

void SCYLjh::takeProductionPlan(const QString& plan, const QString& batch, const QString&) {
  // The department is chosen on the material plan itself.
  if (browsing()) return;
  // The parts come first because Search_YL takes the plan number from the header, not from an
  // argument.
  setPartText(productionPlanPart(), plan);
  setPartText(production::batchPart(), batch);
  Search_YL();
}

void SCYLjh::Search_YL() {
  // The import needs a line buffer, a new document rather than a browsed one, and an open business
  // database. Without them it returns silently and the lines stay.
  if (!buffer_ || browsing() || !app::session().hasBusiness()) return;
  QList<production::PlanMaterial> materials;
  try {
    // If this throws, the replace below isn't reached and the lines entered so far remain in the
    // buffer.
    materials = production::explodePlan(app::mainConnection(), partText(productionPlanPart()));
    // Lines are handed over as text keyed by column name. The quantity pattern keeps one to four
    // decimals, so 12 becomes 12.0, and the amount is rounded as money before it is formatted.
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
    // The second argument is the number of blank lines to add. If rows is 12, a plan with 5
    // materials gets 7 blank lines; with 15 materials the difference is -3 and the outer max turns
    // it into 0.
    buffer_->replace(lines, std::max<int>(0, rows - lines.size()));
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
  // Runs after a failed read too, so that grid and total match whatever the buffer holds.
  refreshGrid();
  showDocumentTotal();
}

namespace {
// The 开单 entry at the foot reads 原料类别 because framePrint puts the operator into that column for
// the print.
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

LORVAN_DOCUMENT(SCYLjh, SCYLjh::materialPlanSettings()) {
  // The material plan's lines grouped under each distinct header they carry.
  const QStringList header{QStringLiteral("部门"),     QStringLiteral("开单日期"),     QStringLiteral("单号"),
                           QStringLiteral("生产批次"), QStringLiteral("生产计划单编号"), QStringLiteral("原料类别")};
  // Gives one header row for each distinct combination of the six columns. Lines of one document
  // must agree in all six, including the values framePrint fills in, or the document splits into
  // several groups.
  dataenv::Command c = dataenv::plainCommand(QStringLiteral("ScYLP_分组"), dataenv::Source::Work,
                                             QStringLiteral("select distinct ") + header.join(QStringLiteral(", ")) +
                                                 QStringLiteral(" from SCYLJHA"));
  c.linesSql = QStringLiteral("select * from SCYLJHA order by ID");
  // Header and lines are matched on the same columns the select returns, so a column added to the
  // list takes part in both the grouping and the match.
  c.relateHeader = c.relateLines = header;
  dataenv::addCommand(c);
  // These names are keys: YLjhR has to equal printLayout in the settings, and ScYLP_分组 the name of
  // the command added above.
  dataenv::addLayout(QStringLiteral("YLjhR"), QStringLiteral("ScYLP_分组"), materialPlanLayout);
}
