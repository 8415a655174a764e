#include "warehouse/GonguHL.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/Session.h"
#include "platform/Dialogs.h"
#include "warehouse/ToolLending.h"
#include "warehouse/gonguJH.h"
#include "widgets/form/Forms.h"
#include "warehouse/gonguZL.h"

LORVAN_FORM(GonguHL, Forms::Kind::Child)

GonguHL::GonguHL() : ToolList(QStringLiteral("工具还入"), {0, 1000, 800, 1800, 1000, 1000, 1600, 600, 600, 600, 500}) {
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->hide();
  connect(addButton("Command9", QStringLiteral("工具还入")), &QPushButton::clicked, this, &GonguHL::Command9_Click);
  connect(addButton("Command6", QStringLiteral("查找")), &QPushButton::clicked, this, &GonguHL::Command6_Click);
  connect(addButton("Command1", QStringLiteral("工具借出还入明细")), &QPushButton::clicked, this, &GonguHL::Command1_Click);
  connect(addButton("Command7", QStringLiteral("导出Excel")), &QPushButton::clicked, this, &GonguHL::Command7_Click);
  connect(addButton("Command2", QStringLiteral("关闭"), true), &QPushButton::clicked, this, &GonguHL::Command2_Click);
  connect(grid_, &QTableView::clicked, this, &GonguHL::MSHFlexGrid1_Click);
  connect(grid_, &QTableView::doubleClicked, this, &GonguHL::Command1_Click);
}

void GonguHL::Form_Load() {
  showQuery(tools::openLoans(), QStringLiteral("读取失败："), QStringLiteral("提示"), true);
}

void GonguHL::Gghlbf(const ToolsDialogValues& values) {
  const tools::Outcome done = tools::settle(app::mainConnection(), values);
  if (done.done) showQuery(tools::openLoans(), QStringLiteral("读取失败："), QStringLiteral("提示"), true);
  ui::msgBox(done.text, done.title);
}

void GonguHL::Cagghl(const ToolsDialogValues& values) {
  const tools::Query q = tools::loanSearch(values);
  bool found = false;
  try {
    found = app::mainConnection().select(q.sql, q.binds).next();
  } catch (const db::DbError&) {
    ui::msgBox(QStringLiteral("查找失败！"), QStringLiteral("查找"));
    return;
  }
  if (!found) {
    ui::msgBox(QStringLiteral("没找到你所要的记录！"), QStringLiteral("工具查找"));
    return;
  }
  showQuery(q, QStringLiteral("查找失败！"), QStringLiteral("查找"));
}

QString GonguHL::clickedLoan() const { return Text1->text(); }

void GonguHL::MSHFlexGrid1_Click() {
  const int row = currentRow();
  if (row >= 0) Text1->setText(text(row, QStringLiteral("借出时间")));
}

void GonguHL::Command9_Click() {
  const int row = currentRow();
  if (row < 0) return;
  ToolsDialogValues loan;
  loan.department = text(row, QStringLiteral("部门"));
  loan.employee = text(row, QStringLiteral("姓名"));
  loan.warehouse = text(row, QStringLiteral("仓库"));
  loan.name = text(row, QStringLiteral("工具名"));
  loan.quantity = text(row, QStringLiteral("数量"));
  loan.code = text(row, QStringLiteral("货品编码"));
  loan.loanTime = text(row, QStringLiteral("借出时间"));
  loan.unit = text(row, QStringLiteral("单位"));
  if (gonguJH* d = gonguJH::open(gonguJH::Mode::Return, this)) d->setLoan(loan);
}

void GonguHL::Command6_Click() { gonguJH::open(gonguJH::Mode::LoanSearch, this); }

void GonguHL::Command1_Click() { Forms::show<gonguZL>(); }

void GonguHL::Command7_Click() { exportAs(QStringLiteral("工具还入")); }

void GonguHL::Command2_Click() { Forms::unload<GonguHL>(); }
