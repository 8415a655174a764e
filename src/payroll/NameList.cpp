#include "payroll/NameList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/AppState.h"
#include "masterdata/ListOutput.h"
#include "platform/Dialogs.h"
#include "widgets/FormUtils.h"
#include "widgets/FormatString.h"
#include "widgets/Forms.h"
#include "widgets/QueryModel.h"

NameList::NameList(const QString& dialog, const QList<int>& widths, int widthTwips, int heightTwips)
    : dialog_(dialog), widths_(widths) {
  rows_ = new QueryModel(this);
  rows_->setNumbers(QueryModel::Numbers::Shortest);
  MSHFlexGrid1 = lists::makeGrid(this, QStringLiteral("MSHFlexGrid1"));
  MSHFlexGrid2 = lists::makeGrid(this, QStringLiteral("MSHFlexGrid2"));
  MSHFlexGrid1->setModel(rows_);
  MSHFlexGrid2->setModel(rows_);
  MSHFlexGrid2->hide();
  auto* grids = new QGridLayout;
  grids->addWidget(MSHFlexGrid1, 0, 0);
  grids->addWidget(MSHFlexGrid2, 0, 0);
  buttons_ = new QHBoxLayout;
  auto* page = new QVBoxLayout(this);
  page->addLayout(grids, 1);
  page->addLayout(buttons_);
  resize(px(widthTwips), px(heightTwips));
}

void NameList::addButton(const QString& name, const QString& caption, void (NameList::*handler)()) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(name);
  if (caption == QLatin1String("关闭")) buttons_->addStretch();
  buttons_->addWidget(b);
  connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
}

void NameList::Form_Load() { showList(fullList()); }

void NameList::Form_Unload(bool&) { Forms::unload(dialog_); }

void NameList::openKind(PayKind kind) {
  kind_ = kind;
  showList(fullList());
}

bool NameList::showList(const payroll::ListSql& list) {
  auto* fresh = new QueryModel(this);
  fresh->setNumbers(QueryModel::Numbers::Shortest);
  try {
    fresh->setQuery(app::mainConnection(), list.sql, list.binds);
    fresh->fetchAll();
  } catch (const db::DbError& e) {
    delete fresh;
    ui::msgBox(QStringLiteral("读取失败：") + e.text, windowTitle());
    return false;
  }
  for (QTableView* g : {MSHFlexGrid1, MSHFlexGrid2}) {
    QItemSelectionModel* old = g->selectionModel();
    g->setModel(fresh);
    delete old;
  }
  delete rows_;
  rows_ = fresh;
  last_ = list;
  const bool any = rows_->rowCount() > 0;
  MSHFlexGrid1->setVisible(any);
  MSHFlexGrid2->setVisible(!any);
  for (QTableView* g : {MSHFlexGrid1, MSHFlexGrid2}) {
    QList<int> widths = widths_;
    while (widths.size() < rows_->columnCount()) widths << 0;
    applyColumnWidths(g, widths);
  }
  if (any) MSHFlexGrid1->setCurrentIndex(rows_->index(0, 0));
  return true;
}

int NameList::currentRow() const {
  if (MSHFlexGrid1->isHidden()) return -1;
  const QModelIndex i = MSHFlexGrid1->currentIndex();
  return i.isValid() && i.row() < rows_->rowCount() ? i.row() : -1;
}

QVariant NameList::current(const QString& column) const { return rows_->value(currentRow(), column); }

QWidget* NameList::freshDialog() const {
  Forms::unload(dialog_);
  return Forms::show(dialog_);
}

bool NameList::told(const payroll::Result& r, const QString& duplicateText, const QString& duplicateTitle) const {
  switch (r.outcome) {
    case payroll::Outcome::Done:
      return true;
    case payroll::Outcome::Duplicate:
      ui::msgBox(duplicateText, duplicateTitle);
      return false;
    case payroll::Outcome::Missing:
      ui::msgBox(QStringLiteral("保存失败：该行已被其他工作站删除！"), windowTitle());
      return false;
    case payroll::Outcome::Failed:
      ui::msgBox(QStringLiteral("保存失败：") + r.error, windowTitle());
      return false;
  }
  return false;
}
