/*
 * Sets up the material requisition and fills its lines from a material plan. It adds a batch and a
 * plan number field to the settings shared by the material documents. A plan chosen elsewhere
 * arrives in takePlan, which puts both values into the header and then runs Search_YL; that reads
 * the number back from the header, selects the plan's open lines and passes them to the line
 * buffer. While a stored document is being browsed, none of these steps does anything.
 */
#include "warehouse/linliao.h"

#include <QSqlQuery>

#include "core/Session.h"
#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "warehouse/MaterialService.h"
#include "platform/Report.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"
#include "widgets/document/PlanImport.h"
#include "widgets/form/FormNames.h"

using docs::LineRole;

const MaterialDescriptor& linliao::descriptor() {
  // The values are matched by position, so their order has to follow MaterialDescriptor. The
  // static is built on the first call, and every caller gets a reference to that one object.
  static const MaterialDescriptor d{&material::requisitionKind(),
                                    QStringLiteral(" -- 领料单 --"),
                                    QStringLiteral("领料单"),
                                    QStringLiteral("已往领料单"),
                                    QStringLiteral("领　料　单　据"),
                                    QStringLiteral("领料仓:"),
                                    QStringLiteral("领料人:"),
                                    QStringLiteral("   领 料 部 门"),
                                    QStringLiteral("领料部门："),
                                    QStringLiteral("LL"),
                                    PickerGoods::AllButAuxiliary,
                                    QStringLiteral("DataReport3")};
  return d;
}

docs::DocumentSettings linliao::settings() {
  docs::DocumentSettings s = settingsOf(descriptor());
  docs::HeaderField batch = docs::textField(batchPart(), QStringLiteral("    生 产 批 次"), QStringLiteral("Label7"),
                                            QStringLiteral("Text8"), 2, 2);
  batch.exportTo(5, QStringLiteral("生产批次："));
  docs::HeaderField plan = docs::textField(planPart(), QStringLiteral("     用料计划单编号"), QStringLiteral("Label2"),
                                           QStringLiteral("Text3"), 3, 0);
  plan.exportTo(6, QStringLiteral("用料计划单编号："));
  // Only the plan number is marked to be cleared on saving; the batch field is left without this
  // mark.
  plan.clearedOnSave = true;
  s.header << batch << plan;
  // The cast is unchecked: these settings may only be given to a form that really is a linliao.
  s.links = {{QStringLiteral("Label14"), QStringLiteral("选择单据"), [](docs::DocumentForm& f) { static_cast<linliao&>(f).Label14_Click(); }}};
  return s;
}

linliao::linliao() : MaterialDocument(settings()) {}

void linliao::Label14_Click() {
  if (browsing()) return;
  if (Forms::isRegistered(FormName::Scylxz)) Forms::show(FormName::Scylxz);
}

void linliao::takePlan(const QString& plan, const QString& batch) {
  if (browsing()) return;   // a shown requisition keeps its stored plan, batch and lines
  // Both parts are set before the search, because Search_YL takes the plan number from the header
  // and not from an argument.
  setPartText(batchPart(), batch);
  setPartText(planPart(), plan);
  Search_YL();
}

void linliao::Search_YL() {
  if (!buffer_ || browsing()) return;
  struct PlanLine {
    QString code, name, attribute, unit;
    double price = 0, open = 0;
  };
  QList<PlanLine> plan;
  try {
    // Padding is trimmed on both sides of the comparison, so a number stored with trailing blanks
    // still matches. Only lines with a quantity left to draw are read, in the order of their ID.
    QSqlQuery q = app::mainConnection().select(
        QStringLiteral("select 原料编码, 原料名称, 货品属性, 单位, 参考单价, 未领用数量 from ScylJH "
                       "where rtrim(单号) = rtrim(?) and 未领用数量 > 0 order by ID"),
        {planNumber()});
    while (q.next())
      plan << PlanLine{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                       q.value(3).toString().trimmed(), q.value(4).toDouble(), q.value(5).toDouble()};
  } catch (const db::DbError& e) {
    // Nothing has been written to the buffer yet, so a failed read leaves the document's lines
    // untouched.
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
    return;
  }
  if (plan.isEmpty()) return;   // nothing open: the lines stay as they are

  const docs::BufferLayout& b = settings_.buffer;
  const auto column = [&b](LineRole r) { return b.column(r); };
  QList<docs::PlanImportLine> lines;
  for (const PlanLine& p : plan) {
    // Each line carries the plan number as its source, which ties it to the plan it came from.
    // Process, amount and remark start blank because the plan query supplies none of them.
    docs::LineValues values({{column(LineRole::Code), p.code},
                             {column(LineRole::Name), p.name},
                             {column(LineRole::Attribute), p.attribute},
                             {column(LineRole::Unit), p.unit},
                             {column(LineRole::Source), planNumber().trimmed()},
                             {column(LineRole::Process), QString("")},
                             {column(LineRole::Amount), QString("")},
                             {column(LineRole::Remark), QString("")}});
    values.set(LineRole::Price, p.price).set(LineRole::Quantity, fmt::round(p.open, 6), fmt::quantityPattern());
    lines << docs::PlanImportLine{p.code, p.open, values};
  }
  // The first rows, one per plan line, are taken over: their goods go.
  const QStringList cleared{column(LineRole::Code),  column(LineRole::Name),     column(LineRole::Process),
                            column(LineRole::Unit),  column(LineRole::Price),    column(LineRole::Amount),
                            column(LineRole::Quantity), column(LineRole::Attribute), column(LineRole::Remark)};
  try {
    // Gives the figure for a quantity already shown plus one being added. Rounding to six decimals
    // drops the binary tail of the sum: 0.1 + 0.2 comes out as 0.30000000000000004 in a double and
    // is stored as 0.3.
    docs::importPlanLines(*buffer_, lines, cleared, [](double shown, double added) {
      return docs::Figure{fmt::round(shown + added, 6), QStringLiteral("##0.######")};
    });
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("导入失败：") + e.text, QStringLiteral("提示"));
  }
  // Runs after a failed import too, so the grid is redrawn from whatever the buffer then holds.
  refreshGrid();
}

QString linliao::planNumber() const { return partText(planPart()); }

LORVAN_DOCUMENT(linliao, linliao::settings()) {
  dataenv::addCommand(dataenv::documentCommand(QStringLiteral("Clinliao"), QStringLiteral("ClinliaoA")));
  // The layout is found by the name DataReport3, which the descriptor repeats, and it takes its
  // rows from the command Clinliao added just above. A renaming has to reach all of these places.
  dataenv::addLayout(QStringLiteral("DataReport3"), QStringLiteral("Clinliao"), [] {
    return materialPrint(QStringLiteral("DataReport3"), QStringLiteral("领料报表"), QStringLiteral("领料单"),
                         {{QStringLiteral("单号:"), QStringLiteral("单号"), 0},
                          {QStringLiteral("领料仓:"), QStringLiteral("领料仓"), 1},
                          {QStringLiteral("生产批次:"), QStringLiteral("生产批次"), 1},
                          {QStringLiteral("用料计划单号:"), QStringLiteral("用料计划单号"), 1}},
                         {{QStringLiteral("领料部门:"), QStringLiteral("领料部门"), 0},
                          {QStringLiteral("领料人:"), QStringLiteral("领料人"), 0},
                          {QStringLiteral("开单:"), QStringLiteral("admin"), 0}});
  });
}
