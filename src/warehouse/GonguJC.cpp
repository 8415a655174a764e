/*
 * Shows the tool stock in a report window and starts lending, searching and returning from it. The
 * registration gives the list a row source that yields nothing; the companion, built with the
 * window, makes the tool condition once and points the list at the real statement.
 * ToolCategoryFilter and filterBinds_ belong together and go into each statement built here, so a
 * search stays within the tools. The tools dialog hands its values back through GgJC for a loan
 * and Caggkc for a search.
 */
#include "warehouse/GonguJC.h"

#include "core/Session.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "warehouse/GonguHL.h"
#include "warehouse/ToolLending.h"
#include "warehouse/ToolReports.h"
#include "warehouse/gonguJH.h"
#include "widgets/form/Forms.h"
#include "widgets/report/ReportCompanion.h"

LORVAN_REPORT(GonguJC) {
  ReportSpec s = tools::listFrame(Forms::nameOf<GonguJC>(), QStringLiteral("工具借出"), QStringLiteral("工具资料"),
                                  QStringLiteral("Command2"));
  // The total adds what is lent to what is left: 7 in stock and 3 lent show 10. A null on either
  // side counts as 0, since a null operand would make the whole sum null.
  s.columns = tools::columns({{QStringLiteral("分仓库名"), 1200},
                              {QStringLiteral("货品编码"), 1400},
                              {QStringLiteral("品名规格"), 2500},
                              {QStringLiteral("单位"), 600},
                              {QStringLiteral("coalesce(库存数量, 0) + coalesce(借出, 0) as 总计"), 1200},
                              {QStringLiteral("coalesce(借出, 0) as 借出"), 1200},
                              {QStringLiteral("库存数量 as 库存剩余"), 1200}});
  s.rowsFrom = QStringLiteral("FCkuchun where 1 = 0");   // the companion's statement replaces it at load
  s.parts << ReportCompanion::part([](ReportWindow& w) { return new GonguJC(w); });
  // The three buttons go in front of those listFrame supplied.
  s.buttons = QList<ReportButton>{tools::runs(QStringLiteral("Command10"), QStringLiteral("借出"), &GonguJC::Command10_Click),
                                  tools::runs(QStringLiteral("Command6"), QStringLiteral("查找"), &GonguJC::Command6_Click),
                                  tools::runs(QStringLiteral("Command9"), QStringLiteral("还入"), &GonguJC::Command9_Click)} +
              s.buttons;
  return s;
}

GonguJC::GonguJC(ReportWindow& list) : QObject(&list), list_(list) {
  // Matches no row, so a missing tool category or a failed read leaves the list empty instead of
  // showing goods that are not tools.
  ToolCategoryFilter = QStringLiteral("1=0");
  if (!app::session().hasBusiness()) return;
  try {
    QVariantList binds;
    if (const auto condition = tools::toolsCondition(app::mainConnection(), binds)) {
      ToolCategoryFilter = *condition;
      // Stored only together with the condition: if the read throws, the "1=0" filter keeps its
      // empty bind list.
      filterBinds_ = binds;
    } else {
      ui::msgBox(QStringLiteral("没有[工具类]，请添加工具类"), QStringLiteral("提示"));
    }
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
  const tools::Query all = tools::stockList(ToolCategoryFilter, filterBinds_);
  list_.setRowsFrom(all.rowsFrom, all.binds);
}

void GonguJC::GgJC(const ToolsDialogValues& values) {
  if (list_.rowCount() == 0) return;
  const tools::Outcome done = tools::lend(app::mainConnection(), values);
  if (done.done) list_.reread();   // with the statement it had, so a narrowed list stays narrowed
  ui::msgBox(done.text, done.title);
}

void GonguJC::Caggkc(const ToolsDialogValues& values) {
  const tools::Query narrowed = tools::stockList(ToolCategoryFilter, filterBinds_, values.code, values.name);
  // Nothing found: the whole list again.
  if (list_.showFrom(narrowed.rowsFrom, narrowed.binds, tools::searchFailed()) && list_.rowCount() == 0) {
    const tools::Query all = tools::stockList(ToolCategoryFilter, filterBinds_);
    list_.showFrom(all.rowsFrom, all.binds, tools::searchFailed());
  }
}

void GonguJC::Command10_Click() {
  const int row = tools::currentRow(list_);
  if (row < 0) return;
  // The dialog may not open, and then there is nothing to fill. The cells are read by column name,
  // so these names must match the column list of the report.
  if (gonguJH* d = gonguJH::open(gonguJH::Mode::Lend, this))
    d->setTool(tools::text(list_, row, QStringLiteral("分仓库名")), tools::text(list_, row, QStringLiteral("货品编码")),
               tools::text(list_, row, QStringLiteral("品名规格")), tools::text(list_, row, QStringLiteral("单位")));
}

void GonguJC::Command6_Click() { gonguJH::open(gonguJH::Mode::StockSearch, this); }

void GonguJC::Command9_Click() { Forms::show(Forms::nameOf<GonguHL>()); }
