// LORVAN_DB_TEST
// The name dialogs of the category and region trees keep their tree only while it lives: a tree
// closed while its dialog is open takes nothing, and OK neither crashes nor stores.
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeWidget>
#include <QtTest>

#include "masterdata/Categories.h"
#include "masterdata/Regions.h"
#include "widgets/form/Forms.h"
#include "support/FormTest.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"

using testing::click;
using testing::control;
using testing::type;

// Opens a name dialog from a tree window, destroys that window while the dialog is still up, then
// presses the dialog's OK and compares the table's full contents before and after. The data rows
// repeat this for two trees and, in each, for the top, child and rename buttons. The before text
// must be taken ahead of the unload, and both deferred deletes must be delivered by hand before
// the pointers are checked.
class TreeDialogsTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() {
    startForms();
    QVERIFY(categories::addTop(dbs->business, QStringLiteral("五金")).done);
    QCOMPARE(int(regions::addTop(dbs->business, QStringLiteral("华东")).outcome), int(regions::Outcome::Done));
  }

  // The dialog reuses button names by purpose, so each row pairs an opener on the tree with its
  // own OK: the child row opens with Command2 and confirms with Command1.
  void aClosedTreeTakesNothing_data() {
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("table");
    for (const char* t : {"HPleibie", "DiQuzl"}) {
      const bool goods = QByteArray(t) == "HPleibie";
      const QString dialog = goods ? QStringLiteral("HPlbEd") : QStringLiteral("DequEdit");
      const QString table = goods ? QStringLiteral("leibie") : QStringLiteral("dequ");
      QTest::addRow("%s top", t) << t << dialog << "Command1" << "Command3" << table;
      QTest::addRow("%s child", t) << t << dialog << "Command2" << "Command1" << table;
      QTest::addRow("%s rename", t) << t << dialog << "Command4" << "Command4" << table;
    }
  }
  void aClosedTreeTakesNothing() {
    QFETCH(QString, tree);
    QFETCH(QString, dialog);
    QFETCH(QString, opener);
    QFETCH(QString, ok);
    QFETCH(QString, table);
    QPointer<QWidget> list = Forms::show(tree);
    auto* view = control<QTreeWidget>(list, QStringLiteral("TreeView1"));
    view->setCurrentItem(view->topLevelItem(0));
    click(list, opener);
    QPointer<QWidget> d = Forms::find(dialog);
    QVERIFY(d);
    type(d, QStringLiteral("Text1"), QStringLiteral("新名"));
    const QString before = rows(table);
    Forms::unload(tree);
    // A widget released through deleteLater lives until its DeferredDelete event is delivered.
    // Sending it here lets the QPointer turn null before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!list);
    // The dialog has to outlive its tree, otherwise the OK below would prove nothing.
    QVERIFY(d);
    click(d, ok);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!d);
    QCOMPARE(rows(table), before);
    QVERIFY(driver->messages.isEmpty());
  }

private:
  // Flattens every column of every row into one text, so a change to any stored value shows up.
  // The fixed order keeps two reads comparable. Table names cannot be bound as values, hence the
  // arg.
  QString rows(const QString& table) {
    QStringList out;
    QSqlQuery q = dbs->business.select(QStringLiteral("select * from %1 order by tree").arg(table));
    while (q.next())
      for (int i = 0; i < q.record().count(); ++i) out << q.value(i).toString();
    return out.join(';');
  }
};

QTEST_MAIN(TreeDialogsTest)
#include "TreeDialogsTest.moc"
