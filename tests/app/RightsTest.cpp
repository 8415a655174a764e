// Rights on every path: for every registered form, a user denied its modules reaches it by no
// path (menu, key, tile, the same tile after the navigation panel is built anew, open by number,
// which the ledgers' drill-downs call too, quick-add) to more than a refusal or a view-only window,
// and nothing is written.
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "app/RegisterForms.h"
#include "core/DocumentIndex.h"
#include "core/Password.h"
#include "shell/DuvaDe.h"
#include "shell/LoginFixture.h"
#include "shell/MenuTable.h"
#include "shell/ModuleRights.h"
#include "shell/OpenDocument.h"
#include "shell/daohan.h"
#include "widgets/form/FormNames.h"

using testing::LoginFixture;

namespace {
const QString kUser = QStringLiteral("受限");
const QString kNoRight = QStringLiteral("对不起，您没有使用此功能的权限！");

DuvaDe* frame() { return Forms::loaded<DuvaDe>(); }
daohan* panel() { return qobject_cast<daohan*>(Forms::find(QStringLiteral("daohan"))); }

// The windows a quick-add starts from, and how.
struct QuickAdd {
  const char* dialog;
  const char* from;
  const char* entry;   // the partner list's first entry; empty: the picker's 新　增 button
};
const QuickAdd kQuickAdds[] = {{"KeHuadd", "XSkaidan", "<新客户...>"},
                               {"gysaddnew", "shouhuo", "<新供应商...>"},
                               {"AddHP", "xianzehp", ""}};
}  // namespace

class RightsTest : public QObject {
  Q_OBJECT
  std::unique_ptr<LoginFixture> fx_;

  // The user's rights as a login applies them: every module but these.
  void deny(const QList<int>& modules) {
    fx_->business.execute(QStringLiteral("delete from ksjc where yonhu = ?"), {kUser});
    int id = 1;
    for (int m : modules)
      fx_->business.execute(QStringLiteral("insert into ksjc (ID, yonhu, Bh, zhi) values (?, ?, ?, 0)"),
                            {id++, kUser, m});
    rights::applyAtLogin(kUser, 2);
  }

  // Every table of the business database with its rows, as text.
  QStringList rows() {
    QStringList out;
    QSqlQuery tables = fx_->business.select(QStringLiteral("select name from sqlite_master where type = 'table' order by name"));
    QStringList names;
    while (tables.next()) names << tables.value(0).toString();
    for (const QString& t : names) {
      QSqlQuery q = fx_->business.select(QStringLiteral("select * from ") + t);
      while (q.next()) {
        QStringList cells{t};
        for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
        out << cells.join(QLatin1Char('|'));
      }
    }
    return out;
  }

  // Leaves the frame, its panel and the message centre.
  void closeWorkWindows() {
    for (const QString& f : Forms::registeredForms())
      if (!QStringList{"DuvaDe", "daohan", "Gsxxzx"}.contains(f) && Forms::find(f)) Forms::unload(f);
    testing::settle();
    if (!panel()) frame()->XDaohan_Click();
    fx_->driver.clear();
  }

  // Whether the item and every submenu it sits in can be chosen.
  bool reachable(const QString& itemName) {
    for (const MenuItem* item = menuItem(itemName); item; item = item->parent.isEmpty() ? nullptr : menuItem(item->parent))
      if (!menuAction(frame(), item->name)->isEnabled()) return false;
    return true;
  }

  void press(const QString& shortcut) {
    frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame()));
    QTest::keySequence(frame(), QKeySequence(shortcut));
    testing::settle();
  }

  // Starts the quick-add; true when the dialog opened.
  bool quickAdd(const QuickAdd& q) {
    QWidget* from = Forms::show(QLatin1String(q.from));
    if (*q.entry)
      testing::choose(from, QStringLiteral("Combo1"), QString::fromUtf8(q.entry));
    else
      testing::click(from, QStringLiteral("Command4"));
    testing::settle();
    return Forms::find(QLatin1String(q.dialog));
  }

private slots:
  void initTestCase() {
    QCoreApplication::setApplicationName(QStringLiteral("lorvan"));
    registerAllForms();
    fx_ = std::make_unique<LoginFixture>();
    LoginFixture::addUser(fx_->business, QStringLiteral("高级管理员"), QString(""), 1);
    LoginFixture::addUser(fx_->business, kUser, password::hash(QStringLiteral("pw")), 2);
    fx_->business.execute(QStringLiteral("insert into kehu (客户, 代号) values ('东方机械', '20001')"));
    fx_->business.execute(QStringLiteral("insert into gonyin (供应商, 代号) values ('华丰五金', '10001')"));
    fx_->start();
    fx_->logIn(kUser, QStringLiteral("pw"));
    QVERIFY(frame());
    frame()->show();
  }
  void cleanupTestCase() { fx_.reset(); }
  void cleanup() { closeWorkWindows(); }

  // No form is left to chance: each one belongs to modules, to every user (the frame's own
  // windows) or to the window that opened it (pickers and choosers that write nothing).
  void everyFormHasAnOwner() {
    for (const QString& f : Forms::registeredForms()) {
      const rights::Access access = rights::accessOf(f);
      QVERIFY2(access != rights::Access::Unknown, qPrintable(f + " belongs to no module"));
      if (access == rights::Access::Modules) {
        QVERIFY2(!rights::modulesOfForm(f).isEmpty(), qPrintable(f));
        deny(rights::modulesOfForm(f));
        QVERIFY2(!rights::mayUseForm(f), qPrintable(f));
      }
    }
    QVERIFY(!rights::mayUseForm(QStringLiteral("NoSuchForm")));
    // A dialog answers to the list it edits, whichever module opens that list.
    QCOMPARE(rights::modulesOfForm(QStringLiteral("KeHuadd")), (QList<int>{0, 43}));
    QCOMPARE(rights::modulesOfForm(QStringLiteral("AddHP")), (QList<int>{5, 39, 2}));
    QCOMPARE(rights::modulesOfForm(QStringLiteral("GonguJC")), QList<int>{88});
  }

  // A form opened by name from a library that cannot see its class is really there.
  void everyNamedFormIsRegistered() {
    for (QLatin1StringView name : FormName::all) QVERIFY2(Forms::isRegistered(name), qPrintable(QString(name)));
  }

  void everyPathOfEveryForm_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("path");
    for (const QString& f : Forms::registeredForms()) {
      if (rights::accessOf(f) != rights::Access::Modules) continue;
      for (const MenuItem& m : menuItems()) {
        if (m.form != f) continue;
        QTest::addRow("%s menu %s", qPrintable(f), qPrintable(m.name)) << f << "menu:" + m.name;
        if (!m.shortcut.isEmpty())
          QTest::addRow("%s key %s", qPrintable(f), qPrintable(m.shortcut)) << f << "key:" + m.name;
      }
      for (int module = 0; module < rights::kModuleCount; ++module)
        for (const QString& c : rights::moduleControls(module).panel) {
          if (panel()->tileForm(c) != f) continue;
          QTest::addRow("%s tile %s", qPrintable(f), qPrintable(c)) << f << "tile:" + c;
          QTest::addRow("%s tile %s, panel built anew", qPrintable(f), qPrintable(c)) << f << "rebuilt:" + c;
        }
      if (const docs::DocumentType* t = docs::typeByForm(f))
        QTest::addRow("%s open by number", qPrintable(f)) << f << "number:" + t->prefix;
      for (const QuickAdd& q : kQuickAdds)
        if (f == QLatin1String(q.dialog)) QTest::addRow("%s quick-add", qPrintable(f)) << f << "quickadd:";
    }
  }
  void everyPathOfEveryForm() {
    QFETCH(QString, form);
    QFETCH(QString, path);
    const QString kind = path.section(':', 0, 0), what = path.section(':', 1);
    const QList<int> modules = rights::modulesOfForm(form);
    deny(modules);
    const QStringList before = rows();

    if (kind == QLatin1String("menu")) {
      QAction* a = menuAction(frame(), what);
      QVERIFY(a);
      QVERIFY2(!reachable(what), "a menu item of a denied module is off, or sits in a submenu that is");
      a->trigger();
      QVERIFY(!Forms::find(form));
      openMenuItem(*menuItem(what));   // the item's handler checks again
      QVERIFY(!Forms::find(form));
      QCOMPARE(fx_->driver.lastText(), kNoRight);
    } else if (kind == QLatin1String("key")) {
      press(menuItem(what)->shortcut);
      QVERIFY(!Forms::find(form));
      for (int m : modules) rights::GrantModule(m);
      press(menuItem(what)->shortcut);
      QVERIFY2(Forms::find(form), "with the right the same key opens the form");
    } else if (kind == QLatin1String("tile") || kind == QLatin1String("rebuilt")) {
      if (kind == QLatin1String("rebuilt")) {
        // Closed from its title bar, the panel is unloaded; shown again it is built anew.
        Forms::unload(QStringLiteral("daohan"));
        testing::settle();
        QVERIFY(!panel());
        frame()->XDaohan_Click();
      }
      QVERIFY(panel());
      QVERIFY(!testing::control(panel(), what)->isEnabled());
      panel()->clickTile(what);   // the handler checks again
      QVERIFY(!Forms::find(form));
      QCOMPARE(fx_->driver.lastText(), kNoRight);
    } else if (kind == QLatin1String("number")) {
      QWidget* w = OpenDocument(what, QDate(2024, 5, 7), what + QStringLiteral("-2024/05/07-0001"));
      QVERIFY(w && w == Forms::find(form));
      for (QPushButton* b : w->findChildren<QPushButton*>()) {
        const QString caption = b->text().remove(QLatin1Char(' ')).remove(QChar(0x3000));
        if (caption.contains(QStringLiteral("保存")) || caption.contains(QStringLiteral("删除")))
          QVERIFY2(!b->isEnabled(), qPrintable(b->objectName() + " " + caption));
      }
    } else if (kind == QLatin1String("quickadd")) {
      for (const QuickAdd& q : kQuickAdds) {
        if (form != QLatin1String(q.dialog)) continue;
        QVERIFY(!quickAdd(q));
        QCOMPARE(fx_->driver.lastText(), kNoRight);
        QCOMPARE(rows(), before);
        closeWorkWindows();
        for (int m : modules) rights::GrantModule(m);
        QVERIFY2(quickAdd(q), "with the right the same quick-add opens its dialog");
      }
    }
    QCOMPARE(rows(), before);
  }
};

QTEST_MAIN(RightsTest)
#include "RightsTest.moc"
