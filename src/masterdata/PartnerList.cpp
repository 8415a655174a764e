#include "masterdata/PartnerList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "masterdata/ListOutput.h"
#include "masterdata/PartnerEdit.h"
#include "masterdata/PartnerFind.h"
#include "platform/Dialogs.h"
#include "shell/AppState.h"
#include "shell/DataEnvironment.h"
#include "shell/Forms.h"

namespace partners {

namespace {
db::Connection& conn() { return *app::state().MainConn; }
}  // namespace

PartnerList::PartnerList(const PartnerKind& kind) : kind_(kind) {
  setWindowTitle(kind.listCaption);
  grid1_ = lists::makeGrid(this, QStringLiteral("MSHFlexGrid1"));
  grid2_ = lists::makeGrid(this, QStringLiteral("MSHFlexGrid2"));
  grid2_->hide();
  auto* grids = new QGridLayout;
  grids->addWidget(grid1_, 0, 0);
  grids->addWidget(grid2_, 0, 0);

  auto* buttons = new QHBoxLayout;
  const QList<QPair<const char*, QString>> captions = {
      {"Command1", QStringLiteral("新增")}, {"Command3", QStringLiteral("删除")},  {"Command2", QStringLiteral("修改")},
      {"Command5", QStringLiteral("打印")}, {"Command6", QStringLiteral("查找")},  {"Command7", QStringLiteral("导出Excel")},
      {"Command4", QStringLiteral("关闭")}};
  QHash<QString, QPushButton*> b;
  for (const auto& [name, caption] : captions) {
    if (QLatin1String(name) == QLatin1String("Command4")) buttons->addStretch();
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    buttons->addWidget(button);
    b.insert(QString::fromLatin1(name), button);
  }
  connect(b["Command1"], &QPushButton::clicked, this, &PartnerList::Command1_Click);
  connect(b["Command2"], &QPushButton::clicked, this, &PartnerList::Command2_Click);
  connect(b["Command3"], &QPushButton::clicked, this, &PartnerList::Command3_Click);
  connect(b["Command4"], &QPushButton::clicked, this, &PartnerList::Command4_Click);
  connect(b["Command5"], &QPushButton::clicked, this, &PartnerList::Command5_Click);
  connect(b["Command6"], &QPushButton::clicked, this, &PartnerList::Command6_Click);
  connect(b["Command7"], &QPushButton::clicked, this, &PartnerList::Command7_Click);
  connect(grid1_, &QTableWidget::currentCellChanged, this, [this](int row) { MSHFlexGrid1_Click(row); });
  connect(grid1_, &QTableWidget::cellDoubleClicked, this, [this] { Command2_Click(); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grids, 1);
  layout->addLayout(buttons);
  resize(760, 460);
}

void PartnerList::Form_Load() {
  open(listQuery(kind_));
  showCaption();
  bindList();
}

void PartnerList::Form_Unload(bool&) { Forms::unload(kind_.editForm); }

void PartnerList::open(const Query& q) {
  try {
    list_.open(conn(), q.sql, q.binds);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取") + kind_.listCaption + QStringLiteral("失败：") + e.text, kind_.listCaption);
  }
}

void PartnerList::showCaption() {
  setWindowTitle(kind_.listCaption + QStringLiteral(" －* 共: %1 条记录 *－").arg(list_.recordCount()));
}

void PartnerList::bindList() {
  lists::bindGrid(grid1_, list_);
  list_.moveFirst();
}

void PartnerList::Loa() {
  try {
    list_.requery();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取") + kind_.listCaption + QStringLiteral("失败：") + e.text, kind_.listCaption);
  }
  showCaption();
  bindList();
  // Rows found again (an add after a search that found none) must not stay under the empty grid.
  if (list_.recordCount() > 0) grid2_->hide();
}

bool PartnerList::Gmodi() {
  auto* dialog = dynamic_cast<PartnerEdit*>(Forms::find(kind_.editForm));
  if (!dialog || dialog->editingId() < 0) return false;
  const QString error = partners::update(conn(), kind_, dialog->editingId(), dialog->editedValues());
  if (!error.isEmpty()) {
    ui::msgBox(QStringLiteral("保存失败：") + error, QStringLiteral("提示"));
    return false;
  }
  Loa();
  return true;
}

void PartnerList::findFromDialog() {
  if (auto* dialog = dynamic_cast<PartnerFind*>(Forms::find(kind_.findForm))) search(dialog->criteria());
}

void PartnerList::search(const Criteria& criteria) {
  Query q;
  try {
    q = searchQuery(conn(), kind_, criteria);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("查找失败：") + e.text, kind_.findCaption);
    return;
  }
  open(q);
  showCaption();
  grid2_->hide();
  if (list_.recordCount() < 1) {
    lists::bindGrid(grid2_, list_);
    grid2_->show();
    grid2_->raise();
  } else {
    bindList();
  }
}

void PartnerList::MSHFlexGrid1_Click(int row) {
  if (list_.recordCount() > 0 && row >= 0 && row < list_.recordCount()) list_.moveTo(row);
}

void PartnerList::Command1_Click() {
  auto* dialog = dynamic_cast<PartnerEdit*>(Forms::show(kind_.editForm));
  if (dialog) dialog->setAddMode();
}

void PartnerList::Command2_Click() {
  if (list_.eof() || list_.bof()) return;
  Values stored;
  for (const QString& f : list_.fieldNames()) stored.insert(f, list_.text(f));
  const qlonglong id = list_.value(QStringLiteral("ID")).toLongLong();
  auto* dialog = dynamic_cast<PartnerEdit*>(Forms::show(kind_.editForm));
  if (dialog) dialog->setEditMode(id, stored);
}

void PartnerList::Command3_Click() {
  if (list_.eof() || list_.bof()) return;
  if (ui::msgBox(QStringLiteral("确实要删除吗？"), QString(), ui::Buttons::OkCancel) == ui::Answer::Cancel) return;
  // By the row's own key: rows that happen to share a code stay.
  const QString error = partners::remove(conn(), kind_, list_.value(QStringLiteral("ID")).toLongLong());
  if (!error.isEmpty()) ui::msgBox(QStringLiteral("删除失败：") + error, QStringLiteral("删除"));
  Loa();
}

void PartnerList::Command4_Click() { Forms::unload(kind_.listForm); }

// The printout holds exactly the list's rows, in its order, search filter included.
void PartnerList::Command5_Click() { dataenv::showRows(kind_.reportLayout, list_); }

void PartnerList::Command6_Click() {
  auto* dialog = dynamic_cast<PartnerFind*>(Forms::show(kind_.findForm));
  if (dialog) dialog->addRegions();
}

void PartnerList::Command7_Click() { lists::exportList(kind_.listCaption, grid1_); }

}  // namespace partners
