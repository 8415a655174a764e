/*
 * Lists the users in a tree and starts every administration task from the buttons beside it. A
 * button handler first checks the right to the module, then takes the user from chosen() and
 * either changes the database directly or opens a dialog. Adding and renaming take a round trip:
 * Adsc1 collects the values, and add1 or Edt1 stores them and answers whether that worked. After a
 * successful add, rename or delete, loadTree reads the list afresh, so the tree shows what is
 * stored.
 */
#include "admin/Asouquan.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

#include "admin/CLearD.h"
#include "admin/IOdata.h"
#include "admin/ModuleGuard.h"
#include "admin/PCset.h"
#include "admin/RziG.h"
#include "admin/Users.h"
#include "core/Session.h"
#include "platform/Dialogs.h"
#include "shell/MenuTable.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "admin/AdminSC.h"
#include "admin/Adsc1.h"

LORVAN_FORM(Asouquan, Forms::Kind::Child)

namespace {

constexpr int kGrantModule = 48;
const QString kGrantTitle = QStringLiteral("管理员授权");

// The picture of every node: a small person, drawn here.
QIcon userIcon() {
  QPixmap p(16, 16);
  // A new QPixmap has undefined contents, so it is cleared before drawing.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(0x2b, 0x5b, 0x9c));
  g.drawEllipse(QRectF(5, 1, 6, 6));
  g.drawRoundedRect(QRectF(2, 8, 12, 7), 3, 3);
  return QIcon(p);
}

// Runs a change on the business database; no connection fails like any other statement.
users::Outcome change(const QString& failure, const QString& t, const std::function<users::Outcome(db::Connection&)>& f) {
  try {
    // The connection is fetched inside the try, so its failure becomes an Outcome too. Callers
    // then have a single error path, with the message and the title ready for the message box.
    return f(app::mainConnection());
  } catch (const db::DbError& e) {
    return {failure + e.text, t, 0};
  }
}

const QString saveFailed = QStringLiteral("保存失败：");

}  // namespace

Asouquan::Asouquan() {
  setWindowTitle(kGrantTitle);
  TreeView1 = new QTreeWidget(this);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setRootIsDecorated(false);
  TreeView1->setMinimumSize(px(3000), px(4200));
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->hide();

  auto* buttons = new QVBoxLayout;
  // The order here is the order on screen, which is why Command6, the close button, comes last.
  const QList<std::pair<const char*, const char*>> captions{
      {"Command1", "新增"},       {"Command2", "更改用户名"}, {"Command3", "删除"},     {"Command4", "授权"},
      {"Command5", "撤消口令"},   {"Command9", "主机设置"},   {"Command7", "初始化数据"}, {"Command8", "导入导出"},
      {"Command10", "库存修复"},  {"Command11", "日志管理"},  {"Command6", "关闭"}};
  // Finds the buttons again by object name for the two tables below. Their names must match the
  // captions table exactly, because an unknown one yields a null pointer.
  QHash<QString, QPushButton*> made;
  for (const auto& [name, caption] : captions) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    buttons->addWidget(b);
    made.insert(QString::fromLatin1(name), b);
  }
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(TreeView1, 1);
  layout->addLayout(buttons);

  const QList<std::pair<const char*, void (Asouquan::*)()>> handlers{
      {"Command1", &Asouquan::Command1_Click},   {"Command2", &Asouquan::Command2_Click},
      {"Command3", &Asouquan::Command3_Click},   {"Command4", &Asouquan::Command4_Click},
      {"Command5", &Asouquan::Command5_Click},   {"Command6", &Asouquan::Command6_Click},
      {"Command7", &Asouquan::Command7_Click},   {"Command8", &Asouquan::Command8_Click},
      {"Command9", &Asouquan::Command9_Click},   {"Command10", &Asouquan::Command10_Click},
      {"Command11", &Asouquan::Command11_Click}};
  for (const auto& [name, handler] : handlers)
    connect(made.value(QString::fromLatin1(name)), &QPushButton::clicked, this, handler);
  connect(TreeView1, &QTreeWidget::itemClicked, this, &Asouquan::TreeView1_NodeClick);

  // The maintenance windows come with their own work; until then their buttons stay off.
  const QList<std::pair<const char*, const char*>> maintenance{
      {"Command7", "CLearD"}, {"Command10", "CLearD"}, {"Command8", "IOdata"}, {"Command9", "PCset"}, {"Command11", "RziG"}};
  // Enabled only if the form is registered at the time this window is constructed.
  for (const auto& [button, form] : maintenance)
    made.value(QString::fromLatin1(button))->setEnabled(Forms::isRegistered(QString::fromLatin1(form)));
}

void Asouquan::Form_Load() {
  move(px(2000), px(1000));
  loadTree(users::administratorId);
}

// Rebuilds the tree and selects the user with the given ID. The rows are read before the tree is
// cleared, so a failed read leaves the old list standing.
void Asouquan::loadTree(int selectId) {
  QList<users::User> rows;
  try {
    rows = users::list(app::mainConnection());
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取用户失败：") + e.text, kGrantTitle);
    return;
  }
  TreeView1->clear();
  const QIcon icon = userIcon();
  QTreeWidgetItem* select = nullptr;
  for (const users::User& u : rows) {
    auto* node = new QTreeWidgetItem(TreeView1, QStringList{u.name});
    node->setIcon(0, icon);
    // The ID travels with the node; chosen() reads it back from here, so users are told apart by
    // ID and not by name.
    node->setData(0, Qt::UserRole, u.id);
    if (u.id == selectId) select = node;
  }
  // Falls back to the first node if the wanted user is not in the list. With no users at all this
  // is null and nothing is selected.
  if (!select) select = TreeView1->topLevelItem(0);
  TreeView1->setCurrentItem(select);
}

// The current user, or the first in the tree if none is current. An empty tree gives id 0, which
// the handlers take as nothing to do.
ChosenUser Asouquan::chosen() const {
  QTreeWidgetItem* node = TreeView1->currentItem();
  if (!node) node = TreeView1->topLevelItem(0);
  if (!node) return {};
  return {node->data(0, Qt::UserRole).toInt(), node->text(0)};
}

bool Asouquan::allowed() const { return admin::mayUseModule(kGrantModule, kGrantTitle); }

void Asouquan::TreeView1_NodeClick(QTreeWidgetItem* node) {
  if (node) TreeView1->setCurrentItem(node);
}

void Asouquan::Command1_Click() {
  if (!allowed()) return;
  // The window is used only through the UserEditDialog interface; if the form is not shown or is
  // of another kind, nothing happens.
  if (auto* d = dynamic_cast<UserEditDialog*>(Forms::show<Adsc1>()))
    d->openFor(this, UserEditMode::Add, {});
}

// Stores a new user from the dialog's values. The right is tested again because this runs later
// than the button click. False means that nothing was accepted, and the message has already been
// shown.
bool Asouquan::add1(const UserEditValues& values) {
  if (!allowed()) return false;
  const users::Outcome o = change(saveFailed, QStringLiteral("新增操作员"),
                                  [&](db::Connection& c) { return users::add(c, values.name, values.password); });
  if (!o.ok()) {
    ui::msgBox(o.message, o.title);
    return false;
  }
  // Keeps the selection on the user who was selected before, not on the new one.
  loadTree(chosen().id);
  return true;
}

void Asouquan::Command2_Click() {
  if (!allowed()) return;
  const ChosenUser user = chosen();
  if (user.id == 0) return;
  if (auto* d = dynamic_cast<UserEditDialog*>(Forms::show<Adsc1>()))
    d->openFor(this, UserEditMode::Rename, {user, {}, {}});
}

bool Asouquan::Edt1(const UserEditValues& values) {
  if (!allowed()) return false;
  // Taken from the dialog's values and not from the tree, whose selection may have moved since the
  // dialog was opened.
  const ChosenUser& user = values.user;
  const users::Outcome o = change(saveFailed, QStringLiteral("更改用户名"),
                                  [&](db::Connection& c) { return users::rename(c, user.id, values.name); });
  if (!o.ok()) {
    ui::msgBox(o.message, o.title);
    return false;
  }
  loadTree(user.id);
  return true;
}

void Asouquan::Command3_Click() {
  if (!allowed()) return;
  const ChosenUser user = chosen();
  if (user.id == 0) return;
  const QString t = QStringLiteral("删除提示");
  // The administrator is ruled out before the question is asked, so no confirmation can lead to
  // his removal.
  if (user.id == users::administratorId) {
    ui::msgBox(QStringLiteral("你不能删除管理员！"), t);
    return;
  }
  // Anything but OK leaves the user in place.
  if (ui::msgBox(QStringLiteral("你真的要删除吗？"), t, ui::Buttons::OkCancel) != ui::Answer::Ok) return;
  const users::Outcome o =
      change(QStringLiteral("删除失败："), t, [&](db::Connection& c) { return users::remove(c, user.id); });
  if (!o.ok()) {
    ui::msgBox(o.message, o.title);
    return;
  }
  loadTree(users::administratorId);   // the first node
}

void Asouquan::Command4_Click() {
  if (!allowed()) return;
  const ChosenUser user = chosen();
  if (user.id == 0) return;
  // The administrator's rights are not edited, so AdminSC is not opened for him.
  if (user.id == users::administratorId) {
    ui::msgBox(QStringLiteral("管理员无需授权！"), QStringLiteral("授权提示"));
    return;
  }
  Text1->setText(user.name);
  QWidget* w = Forms::show<AdminSC>();
  // The rights are loaded after the window is shown, on each click, so a window that is already
  // open switches to the newly chosen user.
  if (auto* rightsWindow = dynamic_cast<RightsWindow*>(w)) rightsWindow->editRightsOf(user);
  if (w) w->setFocus();
}

void Asouquan::Command5_Click() {
  if (!allowed()) return;
  const ChosenUser user = chosen();
  if (user.id == 0) return;
  // Runs without a confirmation. The tree shows only names, so it needs no reload afterwards.
  const users::Outcome o = change(saveFailed, QStringLiteral("撤消口令"),
                                  [&](db::Connection& c) { return users::clearPassword(c, user.id); });
  ui::msgBox(o.ok() ? QStringLiteral("撤消口令成功！") : o.message, o.title);
}

void Asouquan::Command6_Click() { close(); }

// Opens a maintenance window under the same right as the user administration. Returns null if the
// right is missing or the form opened is not a T, so callers test the result before using it.
template <class T>
T* Asouquan::showMaintenance() {
  if (!allowed()) return nullptr;
  return qobject_cast<T*>(showForm(Forms::nameOf<T>(), MenuOpen::Show));
}

void Asouquan::Command7_Click() {
  // CLearD serves two buttons: this one picks its initialisation view and Command10_Click its
  // stock repair, each after the window has been opened.
  if (auto* d = showMaintenance<CLearD>()) d->showInitialisation();
}

void Asouquan::Command8_Click() { showMaintenance<IOdata>(); }

void Asouquan::Command9_Click() { showMaintenance<PCset>(); }

void Asouquan::Command10_Click() {
  if (auto* d = showMaintenance<CLearD>()) d->showStockRepair();
}

void Asouquan::Command11_Click() { showMaintenance<RziG>(); }
