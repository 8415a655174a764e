/*
 * Shows one user's module rights as check boxes on tabs and stores them all together. editRightsOf
 * must come first: it remembers the user, ticks the boxes from the stored rights and only then
 * enables saving. Ticking, whether by hand or for a whole tab, changes nothing but the boxes until
 * Command1_Click collects them and hands them to userrights::save. The list J ties it together,
 * because its index is the module number both when reading and when saving.
 */
#include "admin/AdminSC.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "admin/ModuleGuard.h"
#include "admin/UserRights.h"
#include "core/Session.h"
#include "platform/Dialogs.h"
#include "shell/ModuleLabels.h"
#include "shell/ModuleRights.h"
#include "widgets/form/Forms.h"
#include "widgets/form/FormUtils.h"

LORVAN_FORM(AdminSC, Forms::Kind::Child)

namespace {
constexpr int kModule = 48;   // the user administration's module
const QString captionHead = QStringLiteral("管理员授权给－");
}  // namespace

const QStringList& AdminSC::tabCaptions() {
  static const QStringList captions{
      QStringLiteral(" 基础资料　"), QStringLiteral(" 进、销、存 "),   QStringLiteral("　报　表　"),
      QStringLiteral("　生产管理  "), QStringLiteral("综合工资管理"), QStringLiteral("　系统维护  ")};
  return captions;
}

AdminSC::AdminSC() {
  setWindowTitle(captionHead);
  Stab = new QTabWidget(this);
  Stab->setObjectName(QStringLiteral("Stab"));
  // Gives J a slot per module, so that the tabs can fill it in any order by module number. Later
  // loops use every entry unchecked, so the tabs together must cover every module; one left out
  // would stay null.
  for (int m = 0; m < rights::kModuleCount; ++m) J << nullptr;
  for (int tab = 1; tab <= rights::kRightsTabs; ++tab) {
    auto* page = new QWidget(Stab);
    auto* grid = new QGridLayout(page);
    const QList<int> modules = rights::modulesOfTab(tab);
    // A third of the modules, rounded up, go in each column. With 10 modules that is (10 + 2) / 3
    // = 4 rows, so the columns hold 4, 4 and 2 boxes, and i = 5 lands in row 1, column 1.
    const int perColumn = (int(modules.size()) + 2) / 3;
    for (int i = 0; i < modules.size(); ++i) {
      const int m = modules[i];
      auto* box = new QCheckBox(rights::moduleLabel(m).text, page);
      box->setObjectName(QStringLiteral("J(%1)").arg(m));
      J[m] = box;
      grid->addWidget(box, i % perColumn, i / perColumn);
    }
    // The empty row below the boxes takes the spare height and keeps them together at the top.
    grid->setRowStretch(perColumn, 1);
    Stab->addTab(page, tabCaptions().at(tab - 1));
  }
  Command1 = controls::button(this, QStringLiteral("Command1"), QStringLiteral("确　定"));
  Command2 = controls::button(this, QStringLiteral("Command2"), QStringLiteral("取　消"));
  Command3 = controls::button(this, QStringLiteral("Command3"), QStringLiteral("全　选"));
  Command4 = controls::button(this, QStringLiteral("Command4"), QStringLiteral("全　清"));
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {Command1, Command2, Command3, Command4}) buttons->addWidget(b);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(Stab, 1);
  layout->addLayout(buttons);
  Command1->setEnabled(false);   // until a user's rights are on show

  connect(Command1, &QPushButton::clicked, this, &AdminSC::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &AdminSC::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &AdminSC::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &AdminSC::Command4_Click);
}

void AdminSC::editRightsOf(const ChosenUser& user) {
  user_ = user;
  setWindowTitle(captionHead + user.name);
  QList<bool> allowed;
  try {
    allowed = userrights::read(app::mainConnection(), user.id);
  } catch (const db::DbError& e) {
    // Nothing on show to store: saving stays off rather than denying everything.
    for (QCheckBox* box : std::as_const(J)) box->setChecked(false);
    Command1->setEnabled(false);
    ui::msgBox(QStringLiteral("读取用户权限失败：") + e.text, QStringLiteral("授权"));
    return;
  }
  // value(m) yields false beyond the end of the list, so a module with no entry shows as not
  // allowed.
  for (int m = 0; m < rights::kModuleCount; ++m) J[m]->setChecked(allowed.value(m));
  Command1->setEnabled(true);
}

void AdminSC::setTabBoxes(bool ticked) {
  // The tab widget counts from 0 and modulesOfTab from 1. Only the tab in front is changed.
  for (int m : rights::modulesOfTab(Stab->currentIndex() + 1)) J[m]->setChecked(ticked);
}

void AdminSC::Command3_Click() { setTabBoxes(true); }

void AdminSC::Command4_Click() { setTabBoxes(false); }

void AdminSC::Command1_Click() {
  // id 0 means that no user has been handed over yet. The right to grant is tested again here, at
  // the moment of saving.
  if (user_.id == 0 || !admin::mayUseModule(kModule, QStringLiteral("授权"))) return;
  QList<bool> allowed;
  for (QCheckBox* box : std::as_const(J)) allowed << box->isChecked();
  QString failure;
  try {
    failure = userrights::save(app::mainConnection(), user_.id, allowed);
  } catch (const db::DbError& e) {
    failure = QStringLiteral("保存失败：") + e.text;
  }
  // A refusal returned by save and a database error both end up here; the window stays open with
  // its ticks so the user can try again.
  if (!failure.isEmpty()) {
    ui::msgBox(failure, QStringLiteral("授权"));
    return;
  }
  close();
}

void AdminSC::Command2_Click() { close(); }
