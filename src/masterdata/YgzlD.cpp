#include "masterdata/YgzlD.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "masterdata/ListOutput.h"
#include "masterdata/Ygedit.h"
#include "masterdata/Ygfind.h"
#include "platform/Dialogs.h"
#include "shell/AppState.h"
#include "shell/DataEnvironment.h"
#include "shell/Forms.h"

LORVAN_FORM(YgzlD, Forms::Kind::Child)

namespace {
db::Connection& conn() { return *app::state().MainConn; }
}  // namespace

YgzlD::YgzlD() {
  setWindowTitle(QStringLiteral("员工--资料"));
  grid1_ = lists::makeGrid(this, QStringLiteral("MSHFlexGrid1"));
  grid2_ = lists::makeGrid(this, QStringLiteral("MSHFlexGrid2"));
  grid2_->hide();
  auto* grids = new QGridLayout;
  grids->addWidget(grid1_, 0, 0);
  grids->addWidget(grid2_, 0, 0);
  auto* buttons = new QHBoxLayout;
  const QList<QPair<const char*, QString>> captions = {
      {"Command1", QStringLiteral("新增")}, {"Command2", QStringLiteral("修改")}, {"Command3", QStringLiteral("删除")},
      {"Command5", QStringLiteral("打印")}, {"Command6", QStringLiteral("查找")}, {"Command7", QStringLiteral("导出Excel")},
      {"Command4", QStringLiteral("关闭")}};
  QHash<QString, QPushButton*> b;
  for (const auto& [name, caption] : captions) {
    if (QLatin1String(name) == QLatin1String("Command4")) buttons->addStretch();
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    buttons->addWidget(button);
    b.insert(QString::fromLatin1(name), button);
  }
  connect(b["Command1"], &QPushButton::clicked, this, &YgzlD::Command1_Click);
  connect(b["Command2"], &QPushButton::clicked, this, &YgzlD::Command2_Click);
  connect(b["Command3"], &QPushButton::clicked, this, &YgzlD::Command3_Click);
  connect(b["Command4"], &QPushButton::clicked, this, &YgzlD::Command4_Click);
  connect(b["Command5"], &QPushButton::clicked, this, &YgzlD::Command5_Click);
  connect(b["Command6"], &QPushButton::clicked, this, &YgzlD::Command6_Click);
  connect(b["Command7"], &QPushButton::clicked, this, &YgzlD::Command7_Click);
  connect(grid1_, &QTableWidget::currentCellChanged, this, [this](int row) { MSHFlexGrid1_Click(row); });
  connect(grid1_, &QTableWidget::cellDoubleClicked, this, [this] { Command2_Click(); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grids, 1);
  layout->addLayout(buttons);
  resize(800, 460);
}

void YgzlD::Form_Load() {
  open(employees::listQuery());
  showRows();
}

void YgzlD::Form_Unload(bool&) { Forms::unload(QStringLiteral("Ygedit")); }

void YgzlD::open(const employees::Query& q) {
  try {
    list_.open(conn(), q.sql, q.binds);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取员工资料失败：") + e.text, QStringLiteral("员工资料"));
  }
}

void YgzlD::showCaption() {
  setWindowTitle(QStringLiteral("员工--资料  －* 共: %1 条记录 *－").arg(list_.recordCount()));
}

// The empty second grid stands in for the list while there is no row to show.
void YgzlD::showRows() {
  showCaption();
  if (list_.recordCount() < 1) {
    lists::bindGrid(grid2_, list_);
    grid2_->show();
    grid2_->raise();
  } else {
    grid2_->hide();
    lists::bindGrid(grid1_, list_);
  }
  list_.moveFirst();
}

void YgzlD::Loa() {
  try {
    list_.requery();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取员工资料失败：") + e.text, QStringLiteral("员工资料"));
  }
  showRows();
}

bool YgzlD::Gmodi() {
  auto* dialog = Forms::loaded<Ygedit>();
  if (!dialog || dialog->editingId() < 0) return false;
  const employees::Result r = employees::update(conn(), dialog->editingId(), dialog->values(false));
  switch (r.outcome) {
    case employees::Outcome::Done:
      Loa();
      return true;
    case employees::Outcome::DuplicateCode:
      ui::msgBox(QStringLiteral("你所修改的员工编号重复！"), QStringLiteral("修改员工"));
      return false;
    case employees::Outcome::Missing:
      ui::msgBox(QStringLiteral("保存失败：该员工已被删除！"), QStringLiteral("修改员工"));
      return false;
    case employees::Outcome::Failed:
      ui::msgBox(QStringLiteral("保存失败：") + r.error, QStringLiteral("修改员工"));
      return false;
  }
  return false;
}

void YgzlD::FindYg() {
  if (auto* dialog = Forms::loaded<Ygfind>()) search(dialog->criteria());
}

void YgzlD::search(const employees::Criteria& criteria) {
  open(employees::searchQuery(criteria));
  showRows();
}

void YgzlD::MSHFlexGrid1_Click(int row) {
  if (list_.recordCount() > 0 && row >= 0 && row < list_.recordCount()) list_.moveTo(row);
}

void YgzlD::Command1_Click() {
  auto* dialog = static_cast<Ygedit*>(Forms::show(QStringLiteral("Ygedit")));
  if (dialog) dialog->setAddMode();
}

void YgzlD::Command2_Click() {
  if (list_.eof() || list_.bof()) return;
  employees::Values stored;
  for (const QString& f : list_.fieldNames()) stored.insert(f, list_.value(f));
  auto* dialog = static_cast<Ygedit*>(Forms::show(QStringLiteral("Ygedit")));
  if (dialog) dialog->setEditMode(list_.value(QStringLiteral("ID")).toLongLong(), stored);
}

void YgzlD::Command3_Click() {
  if (list_.eof() || list_.bof()) return;
  if (ui::msgBox(QStringLiteral("确实要删除吗？"), QStringLiteral("删除"), ui::Buttons::OkCancel) == ui::Answer::Cancel)
    return;
  const QString error = employees::remove(conn(), list_.value(QStringLiteral("ID")).toLongLong());
  if (!error.isEmpty()) ui::msgBox(QStringLiteral("删除失败：") + error, QStringLiteral("删除"));
  Loa();
}

void YgzlD::Command4_Click() { Forms::unload(QStringLiteral("YgzlD")); }

// The printout holds exactly the listed employees (after a search, the search result).
void YgzlD::Command5_Click() { dataenv::showRows(QStringLiteral("YgzlR"), list_); }

void YgzlD::Command6_Click() {
  auto* dialog = static_cast<Ygfind*>(Forms::show(QStringLiteral("Ygfind")));
  if (dialog) dialog->fillLists();
}

void YgzlD::Command7_Click() { lists::exportList(QStringLiteral("员工资料"), grid1_); }
