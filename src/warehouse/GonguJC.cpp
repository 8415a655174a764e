#include "warehouse/GonguJC.h"

#include <QPushButton>

#include "core/Session.h"
#include "platform/Dialogs.h"
#include "warehouse/ToolLending.h"
#include "warehouse/gonguJH.h"
#include "widgets/form/Forms.h"
#include "widgets/form/QueryModel.h"
#include "warehouse/GonguHL.h"

LORVAN_FORM(GonguJC, Forms::Kind::Child)

GonguJC::GonguJC() : ToolList(QStringLiteral("工具借出"), {1200, 1400, 2500, 600, 1200, 1200, 1200}) {
  connect(addButton("Command10", QStringLiteral("借出")), &QPushButton::clicked, this, &GonguJC::Command10_Click);
  connect(addButton("Command6", QStringLiteral("查找")), &QPushButton::clicked, this, &GonguJC::Command6_Click);
  connect(addButton("Command9", QStringLiteral("还入")), &QPushButton::clicked, this, &GonguJC::Command9_Click);
  connect(addButton("Command7", QStringLiteral("导出Excel")), &QPushButton::clicked, this, &GonguJC::Command7_Click);
  connect(addButton("Command2", QStringLiteral("关闭"), true), &QPushButton::clicked, this, &GonguJC::Command2_Click);
}

void GonguJC::Form_Load() {
  ToolCategoryFilter = QStringLiteral("1=0");
  filterBinds_.clear();
  try {
    QVariantList binds;
    if (const auto condition = tools::toolsCondition(app::mainConnection(), binds)) {
      ToolCategoryFilter = *condition;
      filterBinds_ = binds;
    } else {
      ui::msgBox(QStringLiteral("没有[工具类]，请添加工具类"), QStringLiteral("提示"));
    }
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
  }
  showQuery(tools::stockList(ToolCategoryFilter, filterBinds_), QStringLiteral("读取失败："), QStringLiteral("提示"), true);
}

void GonguJC::GgJC(const ToolsDialogValues& values) {
  if (!hasRows()) return;
  const tools::Outcome done = tools::lend(app::mainConnection(), values);
  if (done.done) requery();   // with the query it had, so a narrowed list stays narrowed
  ui::msgBox(done.text, done.title);
}

void GonguJC::Caggkc(const ToolsDialogValues& values) {
  const tools::Query narrowed = tools::stockList(ToolCategoryFilter, filterBinds_, values.code, values.name);
  const QString failed = QStringLiteral("查找失败！"), title = QStringLiteral("查找");
  // Nothing found: the whole list again.
  if (showQuery(narrowed, failed, title) && !hasRows())
    showQuery(tools::stockList(ToolCategoryFilter, filterBinds_), failed, title);
}

void GonguJC::Command10_Click() {
  const int row = currentRow();
  if (row < 0) return;
  if (gonguJH* d = gonguJH::open(gonguJH::Mode::Lend, this))
    d->setTool(text(row, QStringLiteral("分仓库名")), text(row, QStringLiteral("货品编码")),
               text(row, QStringLiteral("品名规格")), text(row, QStringLiteral("单位")));
}

void GonguJC::Command6_Click() { gonguJH::open(gonguJH::Mode::StockSearch, this); }

void GonguJC::Command9_Click() { Forms::show<GonguHL>(); }

void GonguJC::Command7_Click() { exportAs(QStringLiteral("工具资料")); }

void GonguJC::Command2_Click() { Forms::unload<GonguJC>(); }
