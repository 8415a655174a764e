// The administration's actions in the reliability harness: both initialisations, the stock
// repair and, on SQLite, the restore (on PostgreSQL the harness's own connection makes every
// restore a refusal).
#include <QDir>

#include "admin/Backup.h"
#include "admin/BackupSupport.h"
#include "admin/CLearD.h"
#include "core/Session.h"
#include "harness/Harness.h"
#include "support/TestDatabases.h"
#include "widgets/form/Forms.h"

namespace admin_actions {

using namespace harness;

namespace {
void openClearD(Session& s, bool stock) {
  app::session().modules.insert(48);   // the user administration's module
  auto* d = static_cast<CLearD*>(Forms::show(QStringLiteral("CLearD")));
  stock ? d->showStockRepair() : d->showInitialisation();
  s.form = d;
}

Step initialisation(const QString& option) {
  return [option](Session& s) {
    openClearD(s, false);
    clickIn(s.form, option);
  };
}

// A monthly closing, which both initialisations empty (the shared fixture has no documents).
void addClosing(Session& s) {
  s.business().execute(QStringLiteral("insert into FuliaoJS (编码, 期末结存, 结存日期) values (?, ?, ?)"),
                       {QStringLiteral("G1"), 5.0, QStringLiteral("2024/04/30")});
}

// One goods without its goods row and one lacking a warehouse row (G5 of the shared fixture).
void breakStockRows(Session& s) {
  s.business().execute(QStringLiteral("update FCkuchun set A1 = 2 where 货品编码 = ?"), {QStringLiteral("G2")});
  s.business().execute(QStringLiteral("delete from kuchun where 货品编码 = ?"), {QStringLiteral("G2")});
}

void checkFirst(Session& s) {
  openClearD(s, true);
  clickIn(s.form, QStringLiteral("Option4"));
  clickIn(s.form, QStringLiteral("Command2"));
  clickIn(s.form, QStringLiteral("Option3"));
}

QString backupFolder(Session& s) { return s.dbs().dataDir + QStringLiteral("/backup"); }

// A backup of the fixture, then a change it will take back.
void backupThenChange(Session& s) {
  QDir().mkpath(backupFolder(s));
  if (!backup::backup(s.dbs().businessTarget, backupFolder(s)).isEmpty()) qFatal("the harness could not make a backup");
  s.business().execute(QStringLiteral("insert into danwei (计量单位) values (?)"), {QStringLiteral("吨")});
}

// The restore as the main window hands it over: its lists and both connections closed first (a
// restore refuses while any other connection holds the database), opened again for the checks.
void restoreFromForm(Session& s) {
  backup_support::closeAsTheProgramDoes(s.business(), s.work());
  clickIn(s.form, QStringLiteral("Command4"));
  if (!s.business().open(s.dbs().businessTarget, false) || !s.work().open(s.dbs().workTarget, false))
    qFatal("the harness could not open its databases again");
}

void typeFolder(Session& s) {
  s.form = Forms::show(QStringLiteral("BeifenSg"));
  typeInto(s.form, QStringLiteral("Combo1"), backupFolder(s));
}
}  // namespace

LORVAN_ACTIONS(admin) {
  const Step start = [](Session& s) { clickIn(s.form, QStringLiteral("Command1")); };
  r.add({QStringLiteral("CLearD 初始化 保留基础资料"), QStringLiteral("CLearD"), addClosing, initialisation(QStringLiteral("Option1")), start, false});
  r.add({QStringLiteral("CLearD 初始化 所有数据"), QStringLiteral("CLearD"), addClosing, initialisation(QStringLiteral("Option2")), start, false});
  r.add({QStringLiteral("CLearD 修复"), QStringLiteral("CLearD"), breakStockRows, checkFirst,
         [](Session& s) { clickIn(s.form, QStringLiteral("Command2")); }, false});
  if (!testing::onPostgres())
    r.add({QStringLiteral("BeifenSg 恢复"), QStringLiteral("BeifenSg"), backupThenChange, typeFolder, restoreFromForm});
}

}  // namespace admin_actions
