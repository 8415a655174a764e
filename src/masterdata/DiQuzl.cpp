/*
 * Shows the regions as a tree and keeps that tree in step with the table. Form_Load builds it from
 * the stored codes; afterwards add1, add2, Edit1 and del each write to the database first and
 * touch the tree only when that is done, so a refusal leaves the display as it was. Items carry
 * their code under CodeRole, and TreeView1_NodeClick copies the current item's name and code into
 * the two selected fields. Adding a sub-region, renaming and deleting work from the selected code.
 */
#include "masterdata/DiQuzl.h"

#include <QHBoxLayout>
#include <QHash>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "masterdata/DequEdit.h"
#include "masterdata/Regions.h"
#include "platform/Dialogs.h"
#include "platform/Transaction.h"
#include "core/Session.h"
#include "widgets/form/Forms.h"
#include "core/TreeCode.h"

LORVAN_FORM(DiQuzl, Forms::Kind::Child)

namespace {
// The item's data slot for the region code; the visible text is only the name, so items are found
// by this code.
constexpr int CodeRole = Qt::UserRole;
}  // namespace

DiQuzl::DiQuzl() : TreeEditForm(false) {
  setWindowTitle(QStringLiteral("地区资料"));
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("TreeView1"));
  tree_->setHeaderHidden(true);
  auto* buttons = new QHBoxLayout;
  addCommand(buttons, "Command1", QStringLiteral("增加顶地区"), &DiQuzl::Command1_Click);
  addCommand(buttons, "Command2", QStringLiteral("增加分地区"), &DiQuzl::Command2_Click);
  addCommand(buttons, "Command3", QStringLiteral("删除地区"), &DiQuzl::Command3_Click);
  addCommand(buttons, "Command4", QStringLiteral("修改地区"), &DiQuzl::Command4_Click);
  // The signal also passes the previously current item, which the lambda leaves out.
  connect(tree_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { TreeView1_NodeClick(current); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tree_);
  layout->addLayout(buttons);
  resize(420, 460);
}

void DiQuzl::Form_Load() {
  tree_->clear();
  QList<regions::Region> list;
  try {
    list = regions::all(app::mainConnection());
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取地区资料失败：") + e.text, QStringLiteral("地区资料"));
    return;
  }
  // Maps the codes placed so far to their items. A parent is found only if it came earlier in the
  // list, so the list has to bring parents before their children for the tree to nest.
  QHash<QString, QTreeWidgetItem*> byCode;
  for (const regions::Region& r : list) {
    // A region whose parent row is missing is shown at the top level, so it can still be reached.
    QTreeWidgetItem* parent = byCode.value(treecode::parentOf(r.code));
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, r.name);
    item->setData(0, CodeRole, r.code);
    byCode.insert(r.code, item);
  }
  // Keep each row's node position as the tree shows it; a failure costs only that number, and the
  // tree is shown regardless.
  try {
    db::Transaction tx(app::mainConnection());
    int position = 0;
    // Walks the tree from top to bottom, children right after their parent, counting from 1: a
    // region A with sub-region B, followed by region C, gives 1, 2 and 3. Values in braces are
    // evaluated left to right, so ++position comes first and the last value binds the same new
    // number. The condition skips rows that already hold it.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
      app::mainConnection().execute(QStringLiteral("update dequ set node = ? where rtrim(tree) = ? and (node is null or node <> ?)"),
                     {++position, (*it)->data(0, CodeRole).toString(), position});
    tx.commit();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("保存失败：") + e.text, QStringLiteral("地区资料"));
  }
  tree_->expandAll();
  // Opens the window with nothing selected. The fields are cleared by hand as well, since the
  // signal comes only when the current item really changes.
  tree_->setCurrentItem(nullptr);
  selectedName_.clear();
  selectedCode_.clear();
}

// A null item means nothing is current; both fields then become empty, and an empty code makes
// add2, Edit1 and del stop.
void DiQuzl::TreeView1_NodeClick(QTreeWidgetItem* item) {
  selectedName_ = item ? item->text(0) : QString();
  selectedCode_ = item ? item->data(0, CodeRole).toString() : QString();
}

// Searches the whole tree and gives nullptr when the code is not shown, which callers have to
// allow for.
QTreeWidgetItem* DiQuzl::itemOfCode(const QString& code) const {
  for (QTreeWidgetItemIterator it(tree_); *it; ++it)
    if ((*it)->data(0, CodeRole).toString() == code) return *it;
  return nullptr;
}

// The outcome is a regions::Outcome passed as int. Despite its name, `title` is the text put
// before the error in the Failed case, not a window caption; the other cases ignore it.
void DiQuzl::showRefusal(int outcome, const QString& error, const QString& title) {
  switch (static_cast<regions::Outcome>(outcome)) {
    case regions::Outcome::DuplicateName:
      ui::msgBox(QStringLiteral("地区名称不能重复！"), QStringLiteral("提示"));
      break;
    case regions::Outcome::LevelFull:
      ui::msgBox(QStringLiteral("该级地区已满，不能再增加！"), QStringLiteral("提示"));
      break;
    case regions::Outcome::HasChildren:
      ui::msgBox(QStringLiteral("该目录已有子分类，不能删除！"), QStringLiteral("删除"));
      break;
    case regions::Outcome::Failed:
      ui::msgBox(title + error, QStringLiteral("提示"));
      break;
    default:   // too deep or changed elsewhere: nothing to do
      break;
  }
}

// True means the region is stored and shown. The new item goes to the end of the top level with
// the code that the database side assigned.
bool DiQuzl::add1(const TreeEntry& entry) {
  const QString name = entry.name.trimmed();
  if (name.isEmpty()) return false;
  const regions::Result r = regions::addTop(app::mainConnection(), name);
  if (r.outcome != regions::Outcome::Done) {
    showRefusal(int(r.outcome), r.error, QStringLiteral("保存失败："));
    return false;
  }
  auto* item = new QTreeWidgetItem(tree_);
  item->setText(0, name);
  item->setData(0, CodeRole, r.code);
  return true;
}

// The parent is the region selected in the tree at this moment; of the entry only the name is
// used.
bool DiQuzl::add2(const TreeEntry& entry) {
  const QString name = entry.name.trimmed();
  if (name.isEmpty() || selectedCode_.isEmpty()) return false;
  const regions::Result r = regions::addChild(app::mainConnection(), selectedCode_, name);
  if (r.outcome != regions::Outcome::Done) {
    showRefusal(int(r.outcome), r.error, QStringLiteral("保存失败："));
    return false;
  }
  // Should the parent have no item, the new region appears at the top level, the same rule as in
  // Form_Load.
  QTreeWidgetItem* parent = itemOfCode(selectedCode_);
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
  item->setText(0, name);
  item->setData(0, CodeRole, r.code);
  if (parent) parent->setExpanded(true);
  return true;
}

void DiQuzl::del() {
  if (!confirmDelete()) return;
  if (selectedCode_.isEmpty()) return;
  // Deleting the current item makes the tree move on to another one, which changes selectedCode_
  // through the signal; the copy keeps the code being removed.
  const QString code = selectedCode_;
  const regions::Result r = regions::remove(app::mainConnection(), code);
  if (r.outcome != regions::Outcome::Done) return showRefusal(int(r.outcome), r.error, QStringLiteral("删除失败："));
  // Deleting a QTreeWidgetItem also takes it out of its tree, and deleting a null pointer does
  // nothing, so an item not found needs no test.
  delete itemOfCode(code);
  // Takes over whichever item is current now, or none, so the next command cannot work on the
  // deleted region.
  TreeView1_NodeClick(tree_->currentItem());
}

bool DiQuzl::Edit1(const TreeEntry& entry) {
  const QString name = entry.name.trimmed();
  if (name.isEmpty() || selectedCode_.isEmpty()) return false;
  // A rename changes the name under an unchanged code, so the item keeps its place and only its
  // text is replaced.
  const regions::Result r = regions::rename(app::mainConnection(), selectedCode_, name);
  if (r.outcome != regions::Outcome::Done) {
    showRefusal(int(r.outcome), r.error, QStringLiteral("保存失败："));
    return false;
  }
  if (QTreeWidgetItem* item = itemOfCode(selectedCode_)) item->setText(0, name);
  selectedName_ = name;   // tree and table stay in step for the next rename
  return true;
}

// Returns the DequEdit window as its TreeEditDialog side, the interface through which it is opened
// with a mode and an entry.
TreeEditDialog* DiQuzl::showDialog() { return Forms::show<DequEdit>(); }
