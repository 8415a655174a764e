#include "masterdata/MasterList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "masterdata/ListOutput.h"
#include "platform/Dialogs.h"
#include "core/AppState.h"

namespace lists {

MasterList::MasterList(const QString& caption, const QStringList& order, int width) : caption_(caption) {
  setWindowTitle(caption);
  grid1_ = makeGrid(this, QStringLiteral("MSHFlexGrid1"));
  grid2_ = makeGrid(this, QStringLiteral("MSHFlexGrid2"));
  grid2_->hide();
  auto* grids = new QGridLayout;
  grids->addWidget(grid1_, 0, 0);
  grids->addWidget(grid2_, 0, 0);

  static const QHash<QString, QString> captions = {
      {QStringLiteral("Command1"), QStringLiteral("新增")}, {QStringLiteral("Command2"), QStringLiteral("修改")},
      {QStringLiteral("Command3"), QStringLiteral("删除")}, {QStringLiteral("Command4"), QStringLiteral("关闭")},
      {QStringLiteral("Command5"), QStringLiteral("打印")}, {QStringLiteral("Command6"), QStringLiteral("查找")},
      {QStringLiteral("Command7"), QStringLiteral("导出Excel")}};
  const QHash<QString, void (MasterList::*)()> handlers = {
      {QStringLiteral("Command1"), &MasterList::Command1_Click}, {QStringLiteral("Command2"), &MasterList::Command2_Click},
      {QStringLiteral("Command3"), &MasterList::Command3_Click}, {QStringLiteral("Command4"), &MasterList::Command4_Click},
      {QStringLiteral("Command5"), &MasterList::Command5_Click}, {QStringLiteral("Command6"), &MasterList::Command6_Click},
      {QStringLiteral("Command7"), &MasterList::Command7_Click}};
  auto* buttons = new QHBoxLayout;
  for (const QString& name : order) {
    if (name == QLatin1String("Command4")) buttons->addStretch();
    auto* button = new QPushButton(captions.value(name), this);
    button->setObjectName(name);
    buttons->addWidget(button);
    // Through the virtual handler, so the list's own one runs.
    connect(button, &QPushButton::clicked, this, [this, handler = handlers.value(name)] { (this->*handler)(); });
  }
  connect(grid1_, &QTableWidget::currentCellChanged, this, [this](int row) { MSHFlexGrid1_Click(row); });
  connect(grid1_, &QTableWidget::cellDoubleClicked, this, [this] { Command2_Click(); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grids, 1);
  layout->addLayout(buttons);
  resize(width, 460);
}

void MasterList::MSHFlexGrid1_Click(int row) {
  if (list_.recordCount() > 0 && row >= 0 && row < list_.recordCount()) list_.moveTo(row);
}

void MasterList::openRows(const QString& sql, const QVariantList& binds, const QString& what) {
  try {
    list_.open(*app::state().MainConn, sql, binds);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取") + what + QStringLiteral("失败：") + e.text, what);
  }
}

void MasterList::requeryRows(const QString& what) {
  try {
    list_.requery();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取") + what + QStringLiteral("失败：") + e.text, what);
  }
}

void MasterList::showListRows() {
  setWindowTitle(caption_ + QStringLiteral(" －* 共: %1 条记录 *－").arg(list_.recordCount()));
  if (list_.recordCount() < 1) {
    bindGrid(grid2_, list_);
    grid2_->show();
    grid2_->raise();
    return;
  }
  grid2_->hide();
  bindGrid(grid1_, list_);
  list_.moveFirst();
}

}  // namespace lists
