/*
 * Shows the goods categories as a tree and passes adds, renames and deletes to the functions in
 * categories. The chosen category is held by name in selected_, which TreeView1_Click keeps up to
 * date and which the subcategory, rename and delete commands work on. After a successful change
 * loadTree rebuilds the whole tree and uses selected_ to find the current item again, so that name
 * has to be right before each reload.
 */
#include "masterdata/HPleibie.h"

#include <QHBoxLayout>
#include <QHash>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "masterdata/Categories.h"
#include "masterdata/HPlbEd.h"
#include "platform/Dialogs.h"
#include "core/Session.h"
#include "widgets/form/Forms.h"
#include "core/TreeCode.h"

LORVAN_FORM(HPleibie, Forms::Kind::Child)

HPleibie::HPleibie() : TreeEditForm(true) {
  setWindowTitle(QStringLiteral("货品类别"));
  setWindowFlags(windowFlags() & ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
  TreeView1 = new QTreeWidget(this);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  connect(TreeView1, &QTreeWidget::currentItemChanged, this, &HPleibie::TreeView1_Click);
  auto* buttons = new QVBoxLayout;
  addCommand(buttons, "Command1", QStringLiteral("增加顶类别"), &HPleibie::Command1_Click);
  addCommand(buttons, "Command2", QStringLiteral("增加分类别"), &HPleibie::Command2_Click);
  addCommand(buttons, "Command4", QStringLiteral("修改类别"), &HPleibie::Command4_Click);
  addCommand(buttons, "Command3", QStringLiteral("删除类别"), &HPleibie::Command3_Click);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(TreeView1, 1);
  layout->addLayout(buttons);
  resize(420, 420);
}

void HPleibie::Form_Load() { loadTree(); }

// Builds the tree from the codes: a category hangs under the category whose code is its code less
// the last group; one whose parent code has no row is left out.
void HPleibie::loadTree() {
  // Clearing the tree and setting the current item both fire currentItemChanged; the flag makes
  // TreeView1_Click ignore them, so selected_ survives the rebuild.
  loading_ = true;
  TreeView1->clear();
  QList<categories::Category> rows;
  try {
    rows = categories::all(app::mainConnection());
  } catch (const db::DbError& e) {
    // After a failed read rows stays empty, so the tree is left empty as well.
    ui::msgBox(e.text, QStringLiteral("货品类别"));
  }
  QHash<QString, QTreeWidgetItem*> nodes;
  QTreeWidgetItem* current = nullptr;
  // A parent has to come before its children in rows, since a child whose parent is not yet in
  // nodes is dropped.
  for (const categories::Category& row : rows) {
    QTreeWidgetItem* item = nullptr;
    if (row.code.size() == treecode::GroupWidth) {
      item = new QTreeWidgetItem(TreeView1, {row.name});
    } else if (QTreeWidgetItem* parent = nodes.value(treecode::parentOf(row.code))) {
      item = new QTreeWidgetItem(parent, {row.name});
    }
    if (!item) continue;
    // If a code occurs twice, both items are shown but children hang under the first.
    if (!nodes.contains(row.code)) nodes.insert(row.code, item);
    // Names are compared exactly, and the first match in row order becomes current.
    if (!selected_.isEmpty() && row.name == selected_ && !current) current = item;
  }
  TreeView1->expandAll();
  if (current) TreeView1->setCurrentItem(current);
  loading_ = false;
}

void HPleibie::TreeView1_Click() {
  if (loading_) return;
  // When no item is current, the last chosen name is kept.
  if (QTreeWidgetItem* item = TreeView1->currentItem()) selected_ = item->text(0);
}

bool HPleibie::add1(const TreeEntry& entry) {
  const stockmaster::Outcome o = categories::addTop(app::mainConnection(), entry.name);
  // selected_ is untouched here, so the reload returns to the category chosen before, not to the
  // new one.
  if (stockmaster::show(o)) loadTree();
  return !o.failed;
}

bool HPleibie::add2(const TreeEntry& entry) {
  const stockmaster::Outcome o = categories::addChild(app::mainConnection(), selected_, entry.name);
  if (stockmaster::show(o)) loadTree();
  return !o.failed;
}

bool HPleibie::Edit1(const TreeEntry& entry) {
  const QString name = entry.name.trimmed();
  const stockmaster::Outcome o = categories::rename(app::mainConnection(), selected_, name);
  if (stockmaster::show(o)) {
    // Has to be set before loadTree, which would otherwise look for the old name and restore no
    // selection.
    selected_ = name;
    loadTree();
  }
  return !o.failed;
}

void HPleibie::del() {
  if (!confirmDelete()) return;
  if (stockmaster::show(categories::remove(app::mainConnection(), selected_))) loadTree();
}

TreeEditDialog* HPleibie::showDialog() {
  Forms::unload<HPlbEd>();   // a fresh dialog each time
  return Forms::show<HPlbEd>();
}
