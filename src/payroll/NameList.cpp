/*
 * Runs a list window whose two stacked grids share one model: the first is visible when there are
 * rows, the second when there are none. Loads go through showList(), which remembers its statement
 * so that requery() repeats the same selection after a change. The dialog's entry returns through
 * store(), which picks the subclass procedure for the mode.
 */
#include "payroll/NameList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Session.h"
#include "masterdata/ListOutput.h"
#include "payroll/ListRead.h"
#include "platform/Dialogs.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/FormatString.h"
#include "widgets/form/Forms.h"
#include "widgets/form/QueryModel.h"

// The window starts with an unfilled model, so both grids and rows() have one to work with before
// the first load.
NameList::NameList(const QString& dialog, const QList<int>& widths, int widthTwips, int heightTwips)
    : dialog_(dialog), widths_(widths) {
  rows_ = new QueryModel(this);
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

// The handler is called on this very object, so a pointer cast from a subclass by the template
// must belong to the class actually built. The stretch pushes "关闭" and whatever is added after it
// to the right.
void NameList::addButton(const QString& name, const QString& caption, void (NameList::*handler)()) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(name);
  if (caption == QStringLiteral("关闭")) buttons_->addStretch();
  buttons_->addWidget(b);
  connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
}

void NameList::Form_Load() { showList(fullList()); }

void NameList::Form_Unload(bool&) { Forms::unload(dialog_); }

void NameList::openKind(PayKind kind) {
  // Set before fullList() is asked, so that the subclass can build its statement from the new
  // kind.
  kind_ = kind;
  showList(fullList());
}

bool NameList::showList(const payroll::ListSql& list) {
  QueryModel* fresh = readList(this, list);
  if (!fresh) return false;
  // Both grids move to the fresh model before the old one is deleted, so neither is left pointing
  // at a freed model.
  rebind(MSHFlexGrid1, fresh);
  rebind(MSHFlexGrid2, fresh);
  delete rows_;
  rows_ = fresh;
  last_ = list;
  const bool any = rows_->rowCount() > 0;
  MSHFlexGrid1->setVisible(any);
  MSHFlexGrid2->setVisible(!any);
  for (QTableView* g : {MSHFlexGrid1, MSHFlexGrid2}) {
    // Columns beyond the given widths get 0 and stay hidden: three widths over five columns end in
    // two zeros.
    QList<int> widths = widths_;
    while (widths.size() < rows_->columnCount()) widths << 0;
    applyColumnWidths(g, widths);
  }
  if (any) MSHFlexGrid1->setCurrentIndex(rows_->index(0, 0));
  return true;
}

int NameList::currentRow() const {
  // isHidden() is true after an explicit hide, not merely because the window is not on screen yet,
  // so a filled list has its current row before it is shown.
  if (MSHFlexGrid1->isHidden()) return -1;
  const QModelIndex i = MSHFlexGrid1->currentIndex();
  return i.isValid() && i.row() < rows_->rowCount() ? i.row() : -1;
}

QVariant NameList::current(const QString& column) const { return rows_->value(currentRow(), column); }

bool NameList::store(PayrollEntryMode mode, const PayrollEntry& entry) {
  switch (mode) {
    case PayrollEntryMode::Add: return AddGz(entry);
    case PayrollEntryMode::Modify: return EdiTGz(entry);
    case PayrollEntryMode::Find: break;
  }
  // A search has no result to report, so Find always counts as done.
  SeaGz(entry);
  return true;
}

void NameList::openDialog(PayrollEntryMode mode, const PayrollEntry& shown) {
  Forms::unload(dialog_);
  PayrollEntry values = shown;
  // The list's kind replaces whatever kind the caller's entry carried.
  values.kind = kind_;
  if (auto* d = dynamic_cast<PayrollEntryDialog*>(Forms::show(dialog_))) d->openFor(this, mode, values);
}

bool NameList::told(const payroll::Result& r, const QString& duplicateText, const QString& duplicateTitle) const {
  return tellOutcome(r.outcome, r.error, windowTitle(), duplicateText, duplicateTitle);
}

void NameList::requeryAt(int row) {
  // showList() has already chosen the first row; that choice stands when the list has become too
  // short for the old row number.
  if (requery() && row < rows_->rowCount()) MSHFlexGrid1->setCurrentIndex(rows_->index(row, 0));
}

void NameList::deleteCurrent(const QString& question, QString (*remove)(db::Connection&, qlonglong)) {
  if (ui::msgBox(question, QStringLiteral("删除"), ui::Buttons::OkCancel) != ui::Answer::Ok) return;
  const QString error = remove(app::mainConnection(), current(QStringLiteral("ID")).toLongLong());
  if (!error.isEmpty()) {
    ui::msgBox(QStringLiteral("删除失败：") + error, QStringLiteral("删除"));
    return;
  }
  requery();
}
