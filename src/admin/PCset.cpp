/*
 * Shows the LoginM rows in a grid and passes their edits to hosts::save and hosts::remove. Add and
 * modify run in two halves: a button handler opens PcEdit with a mode and values, and the dialog
 * later calls back through store() into AddC, which saves and re-reads the list. Between the
 * halves editingId_ holds the ID of the row being modified, since the dialog is not given it.
 */
#include "admin/PCset.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/HostList.h"
#include "core/Session.h"
#include "platform/Dialogs.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "widgets/form/QueryModel.h"
#include "admin/PcEdit.h"

LORVAN_FORM(PCset, Forms::Kind::Child)

namespace {
const QString titleDelete = QStringLiteral("删除");
}  // namespace

PCset::PCset() {
  setWindowTitle(QStringLiteral("访问主机设置"));
  rows_ = new QueryModel(this);
  MSHFlexGrid1 = new QTableView(this);
  MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
  MSHFlexGrid1->setModel(rows_);
  MSHFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  MSHFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSHFlexGrid1->verticalHeader()->setDefaultSectionSize(22);
  MSHFlexGrid1->setMinimumSize(px(6200), px(3600));

  auto* add = controls::button(this, QStringLiteral("Command1"), QStringLiteral("添加"));
  auto* remove = controls::button(this, QStringLiteral("Command2"), QStringLiteral("删除"));
  auto* modify = controls::button(this, QStringLiteral("Command3"), QStringLiteral("修改"));
  auto* closeButton = controls::button(this, QStringLiteral("Command4"), QStringLiteral("关闭"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addWidget(modify);
  buttons->addStretch();
  buttons->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MSHFlexGrid1, 1);
  layout->addLayout(buttons);

  connect(add, &QPushButton::clicked, this, &PCset::Command1_Click);
  connect(remove, &QPushButton::clicked, this, &PCset::Command2_Click);
  connect(modify, &QPushButton::clicked, this, &PCset::Command3_Click);
  connect(closeButton, &QPushButton::clicked, this, &PCset::Command4_Click);
}

void PCset::Form_Load() {
  move(px(2950), px(650));
  requery();
}

void PCset::Form_Unload(bool& cancel) {
  (void)cancel;
  // The dialog was given this list as its caller, so it is unloaded along with it.
  Forms::unload<PcEdit>();
}

void PCset::requery() {
  // Taken before the query replaces the rows, so that the selection can be put back at the same
  // position.
  const int row = currentRow();
  try {
    rows_->setQuery(app::tempConnection(), QStringLiteral("select ID, 主机名, 说明, 默认主机 from LoginM order by ID"));
    rows_->fetchAll();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取主机列表失败：") + e.text, windowTitle());
    return;
  }
  // Hidden rather than left out of the query: modify and delete read the ID from the model.
  MSHFlexGrid1->setColumnHidden(0, true);
  MSHFlexGrid1->setColumnWidth(1, px(1500));
  MSHFlexGrid1->setColumnWidth(2, px(3500));
  MSHFlexGrid1->setColumnWidth(3, px(900));
  // The old position is clamped to the new list: after deleting the last of five rows, row 4
  // becomes 3, and -1 becomes 0. An empty list is skipped because clamp needs an upper bound not
  // below the lower one.
  if (rows_->rowCount() > 0)
    MSHFlexGrid1->setCurrentIndex(rows_->index(std::clamp(row, 0, rows_->rowCount() - 1), 1));
}

int PCset::currentRow() const {
  const QModelIndex i = MSHFlexGrid1->currentIndex();
  return i.isValid() && i.row() < rows_->rowCount() ? i.row() : -1;
}

QString PCset::cell(int row, const QString& column) const { return rows_->value(row, column).toString(); }

void PCset::Command1_Click() {
  if (auto* d = dynamic_cast<HostEditDialog*>(Forms::show<PcEdit>()))
    d->openFor(this, HostEditMode::Add, {});
}

void PCset::Command3_Click() {
  const int row = currentRow();
  if (row < 0) return;
  // Remembered by ID rather than by row, because AddC runs only on the dialog's OK.
  editingId_ = rows_->value(row, QStringLiteral("ID")).toLongLong();
  const HostEditValues values{cell(row, QStringLiteral("主机名")), cell(row, QStringLiteral("说明")),
                              cell(row, QStringLiteral("默认主机")).trimmed() == hosts::defaultMark};
  if (auto* d = dynamic_cast<HostEditDialog*>(Forms::show<PcEdit>()))
    d->openFor(this, HostEditMode::Modify, values);
}

// Add passes ID 0, modify the ID remembered by Command3_Click. False keeps the dialog open with
// its input; true comes after the re-read, and the dialog then closes.
bool PCset::AddC(HostEditMode mode, const HostEditValues& values) {
  const qlonglong id = mode == HostEditMode::Add ? 0 : editingId_;
  QString failure;
  try {
    failure = hosts::save(app::tempConnection(), id, {values.host, values.note, values.isDefault});
  } catch (const db::DbError&) {
    failure = QStringLiteral("添加失败！");
  }
  if (!failure.isEmpty()) {
    ui::msgBox(failure, QStringLiteral("主机设置"));
    return false;
  }
  requery();
  return true;
}

void PCset::Command2_Click() {
  const int row = currentRow();
  if (row < 0) return;
  // The ID is fixed before the question, so the answer applies to the row named in it.
  const qlonglong id = rows_->value(row, QStringLiteral("ID")).toLongLong();
  const QString question =
      QStringLiteral("你真的要删除 [") + cell(row, QStringLiteral("主机名")).trimmed() + QStringLiteral("] 吗？");
  if (ui::msgBox(question, titleDelete, ui::Buttons::YesNo) == ui::Answer::No) return;
  QString failure;
  try {
    failure = hosts::remove(app::tempConnection(), id);
  } catch (const db::DbError& e) {
    failure = QStringLiteral("删除失败：") + e.text;
  }
  // hosts::remove can refuse by returning a reason or fail by throwing; both end in this message,
  // without a re-read.
  if (!failure.isEmpty()) {
    ui::msgBox(failure, titleDelete);
    return;
  }
  ui::msgBox(QStringLiteral("删除成成功！"), titleDelete);
  requery();
}

void PCset::Command4_Click() { close(); }
