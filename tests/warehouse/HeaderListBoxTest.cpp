// LORVAN_DB_TEST
// The header list boxes of the stock documents (warehouses, and the department and person of the
// department documents) take typing as well as their list's choice: a known warehouse typed saves,
// an unknown one is refused by the save with nothing written, free text is stored as typed, and a
// quote or 200 characters change no other row. A shown saved document's boxes take no typing; the
// lists read their table again each time they open.
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include "support/FormTest.h"
#include "support/Widgets.h"
#include "warehouse/MaterialFixture.h"
#include "widgets/document/DocumentForm.h"
#include "widgets/form/Forms.h"

namespace header_list_box_test {

using testing::control;

namespace {

const QString kHostile = QStringLiteral("x' or '1'='1") + QString(188, QLatin1Char('"'));

// The boxes a form's save needs, with values that save.
QList<QPair<QString, QString>> goodHeader(const QString& form) {
  if (form == QLatin1String("CKdiaobo")) return {{"Text4", "原料仓"}, {"Text2", "成品仓"}};
  if (form == QLatin1String("CcPandian")) return {{"Text4", "原料仓"}};
  return {{"Text4", "原料仓"}, {"Text9", "车间一"}, {"Text2", "王五"}};
}

// Typed as a person would: the box must take typing (Qt Test types ASCII keys only; the rest goes
// in as an input method would put it).
void typeInto(QWidget* f, const QString& box, const QString& text) {
  auto* e = control<QLineEdit>(f, box);
  QVERIFY2(!e->isReadOnly(), qPrintable(box));
  e->clear();
  e->insert(text);
}

}  // namespace

class HeaderListBoxTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() { fixture::start(dbs, driver, fixture::seedMaterial); }

  void typedValues_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");   // empty: saved, the typed text stored as typed
    const QString noRow = QStringLiteral("该货品在分仓中没找到或错误！");
    for (const char* form : {"linliao", "tuiliao", "CKdiaobo", "CcPandian", "ChanPinJC"}) {
      const QString f = QString::fromLatin1(form);
      const QString unknown = f == QLatin1String("linliao") ? QStringLiteral("无此仓[G1]没找到!") : noRow;
      QTest::newRow(qPrintable(f + " known warehouse")) << f << "Text4" << "原料仓" << QString();
      QTest::newRow(qPrintable(f + " unknown warehouse")) << f << "Text4" << "无此仓" << unknown;
      QTest::newRow(qPrintable(f + " quoted warehouse")) << f << "Text4" << kHostile
                                                          << QString(unknown).replace(QStringLiteral("无此仓"), kHostile);
    }
    QTest::newRow("transfer destination unknown") << "CKdiaobo" << "Text2" << "无此仓" << noRow;
    for (const char* form : {"linliao", "tuiliao", "ChanPinJC"}) {
      const QString f = QString::fromLatin1(form);
      QTest::newRow(qPrintable(f + " person not of the department")) << f << "Text2" << "外人" << QString();
      QTest::newRow(qPrintable(f + " quoted department")) << f << "Text9" << kHostile << QString();
      QTest::newRow(qPrintable(f + " quoted person")) << f << "Text2" << kHostile << QString();
    }
  }
  void typedValues() {
    QFETCH(QString, form);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    auto& c = dbs->business;
    auto* f = static_cast<docs::DocumentForm*>(Forms::show(form));
    for (const auto& [name, value] : goodHeader(form)) typeInto(f, name, value);
    typeInto(f, box, typed);
    QCOMPARE(control<QLineEdit>(f, box)->text(), typed);
    f->enterCell(0, 0, "G1");
    f->enterCell(0, f->settings().grid.size() - 2, "1");   // the quantity, before the remark
    const QString table = f->type().lineTable;
    const QStringList untouched = fixture::dump(c, {"shop", "ygbm", "ygzl", "gonyin", "kehu", "danwei"});
    const QStringList before = fixture::dump(c, {"kuchun", "FCkuchun", "SearchDG", table});
    driver->clear();
    testing::click(f, "Command4");
    QCOMPARE(fixture::dump(c, {"shop", "ygbm", "ygzl", "gonyin", "kehu", "danwei"}), untouched);
    if (!refusal.isEmpty()) {
      QCOMPARE(driver->texts(), QStringList{refusal});
      QCOMPARE(fixture::dump(c, {"kuchun", "FCkuchun", "SearchDG", table}), before);
      QCOMPARE(control<QLineEdit>(f, box)->text(), typed);
      return;
    }
    QCOMPARE(driver->texts(), QStringList());
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt(), 1);
    QVERIFY(fixture::dump(c, {table}).join(QLatin1Char('\n')).contains(typed));
  }

  void browsedBoxesTakeNoTyping_data() {
    QTest::addColumn<QString>("form");
    for (const char* form : {"linliao", "tuiliao", "CKdiaobo", "CcPandian", "ChanPinJC"}) QTest::newRow(form) << form;
  }
  void browsedBoxesTakeNoTyping() {
    QFETCH(QString, form);
    auto* f = static_cast<docs::DocumentForm*>(Forms::show(form));
    for (const auto& [name, value] : goodHeader(form)) typeInto(f, name, value);
    f->enterCell(0, 0, "G1");
    f->enterCell(0, f->settings().grid.size() - 2, "1");
    testing::click(f, "Command4");
    QCOMPARE(driver->texts(), QStringList());
    testing::click(f, "Label9");
    for (const auto& [name, value] : goodHeader(form)) {
      QVERIFY2(control<QLineEdit>(f, name)->isReadOnly(), qPrintable(name));
      QTest::keyClicks(control<QLineEdit>(f, name), "x");   // a read-only box takes no key
      QCOMPARE(control<QLineEdit>(f, name)->text(), value);
    }
    testing::click(f, "Label10");   // past the last one: a new document
    for (const auto& pair : goodHeader(form)) QVERIFY2(!control<QLineEdit>(f, pair.first)->isReadOnly(), qPrintable(pair.first));
  }

  // A warehouse or department added while a document is open is in its list the next time it opens.
  void listsReadTheirTableWhenTheyOpen() {
    auto* f = Forms::show("linliao");
    dbs->business.execute("insert into shop (仓库名) values ('新仓')");
    dbs->business.execute("insert into ygbm (部门名称) values ('新部门')");
    for (const char* list : {"Combo2", "List1"}) {
      auto* combo = control<QComboBox>(f, list);
      combo->showPopup();
      combo->hidePopup();
    }
    QVERIFY(control<QComboBox>(f, "Combo2")->findText("新仓") >= 0);
    QVERIFY(control<QComboBox>(f, "List1")->findText("新部门") >= 0);
    // The production plan's department list, which is typed into itself, keeps what it shows.
    auto* plan = control<QComboBox>(Forms::show("SenchanJH"), "Combo4");
    plan->setEditText("车间二");
    dbs->business.execute("insert into ygbm (部门名称) values ('又一部门')");
    plan->showPopup();
    plan->hidePopup();
    QVERIFY(plan->findText("又一部门") >= 0);
    QCOMPARE(plan->currentText(), QStringLiteral("车间二"));
  }
};

QTEST_MAIN(HeaderListBoxTest)

}  // namespace header_list_box_test

#include "HeaderListBoxTest.moc"
