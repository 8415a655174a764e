#include "warehouse/gonguZL.h"

#include <QPushButton>

#include "warehouse/GonguHL.h"
#include "warehouse/ToolLending.h"
#include "warehouse/gonguJH.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(gonguZL, Forms::Kind::Child)

gonguZL::gonguZL() : ToolList(QStringLiteral("工具借出还入明细"), {0, 1000, 800, 1800, 1000, 1000, 1600, 600, 600, 600, 0}) {
  connect(addButton("Command6", QStringLiteral("查找")), &QPushButton::clicked, this, &gonguZL::Command6_Click);
  connect(addButton("Command7", QStringLiteral("导出Excel")), &QPushButton::clicked, this, &gonguZL::Command7_Click);
  connect(addButton("Command1", QStringLiteral("关闭"), true), &QPushButton::clicked, this, &gonguZL::Command1_Click);
}

void gonguZL::Form_Load() {
  const GonguHL* loans = Forms::loaded<GonguHL>();
  showQuery(tools::loanJournal(loans ? loans->clickedLoan() : QString()), QStringLiteral("读取失败："),
            QStringLiteral("提示"), true);
}

void gonguZL::Cajchl(const ToolsDialogValues& values) {
  showQuery(tools::journalSearch(values), QStringLiteral("查找失败！"), QStringLiteral("查找"));
}

void gonguZL::Command6_Click() { gonguJH::open(gonguJH::Mode::JournalSearch, this); }

void gonguZL::Command7_Click() { exportAs(QStringLiteral("工具借出还入明细")); }

void gonguZL::Command1_Click() { Forms::unload<gonguZL>(); }
