// LORVAN_DB_TEST
// Document numbers: the next number per day and type, the re-check at save with the renumber
// question, the refusal past serial 9999, and the unique index against two workstations at once.
#include <QtTest>

#include "platform/Connection.h"
#include "core/DocumentIndex.h"
#include "core/DocumentSteps.h"
#include "support/TestDatabases.h"

using namespace docs;

namespace {
const QDate day(2024, 5, 7);
void index(db::Connection& c, const QString& date, const QString& kind, const QString& number) {
  c.execute(QStringLiteral("insert into SearchDG (日期, 业务类型, 单号, 金额) values (?, ?, ?, 0)"), {date, kind, number});
}
const DocumentType& receipt() { return *typeByPrefix(QStringLiteral("SH")); }
// A receipt proposed as the day's first, every renewed number noted and taken.
SaveOutcome saveFirst(db::Connection& c, QStringList& asked, const std::function<void(const QString&)>& write) {
  return saveNumbered(
      c, receipt(), day, "SH-2024/05/07-0001",
      [&](const QString& n) {
        asked << n;
        return true;
      },
      write);
}
}  // namespace

class DocumentNumberTest : public QObject {
  Q_OBJECT
private slots:
  void init() { dbs = new testing::TestDatabases; }
  void cleanup() { delete dbs; }

  void nextNumber_data() {
    QTest::addColumn<QStringList>("stored");   // 日期,业务类型,单号
    QTest::addColumn<QString>("expected");
    QTest::newRow("first of the day") << QStringList{} << "SH-2024/05/07-0001";
    QTest::newRow("after 0003 and 0007")
        << QStringList{"2024/05/07,采购收货,SH-2024/05/07-0003", "2024/05/07,采购收货,SH-2024/05/07-0007"}
        << "SH-2024/05/07-0008";
    QTest::newRow("orders and other days count apart")
        << QStringList{"2024/05/07,采购订单,CD-2024/05/07-0004", "2024/05/06,采购收货,SH-2024/05/06-0009"}
        << "SH-2024/05/07-0001";
    QTest::newRow("a number of another shape is passed over")
        << QStringList{"2024/05/07,采购收货,SH-2024/05/07-0002", "2024/05/07,采购收货,SH-2024/05/07-00x9"}
        << "SH-2024/05/07-0003";
  }
  void nextNumber() {
    QFETCH(QStringList, stored);
    QFETCH(QString, expected);
    for (const QString& s : stored) {
      const QStringList f = s.split(',');
      index(dbs->business, f[0], f[1], f[2]);
    }
    QCOMPARE(docs::nextNumber(dbs->business, receipt(), day).value_or(QString()), expected);
  }

  void dayFullAfterSerial9999() {
    index(dbs->business, "2024/05/07", "采购收货", "SH-2024/05/07-9999");
    QVERIFY(!docs::nextNumber(dbs->business, receipt(), day));
    bool wrote = false;
    const SaveOutcome out = saveNumbered(
        dbs->business, receipt(), day, "SH-2024/05/07-9999", [](const QString&) { return true; },
        [&](const QString&) { wrote = true; });
    QCOMPARE(out.status, SaveOutcome::Refused);
    QCOMPARE(out.message, QStringLiteral("当日该类单据已满9999张！"));
    QCOMPARE(out.title, QStringLiteral("保存"));
    QVERIFY(!wrote);
  }

  // With 0003 and 0005 stored and 0003 on the form, the save proposes 0006 (never the gap 0004).
  void takenNumberIsRenewedAfterAsking_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes saves under the new number") << true;
    QTest::newRow("no stops with the new number") << false;
  }
  void takenNumberIsRenewedAfterAsking() {
    QFETCH(bool, yes);
    index(dbs->business, "2024/05/07", "采购收货", "SH-2024/05/07-0003");
    index(dbs->business, "2024/05/07", "采购收货", "SH-2024/05/07-0005");
    QStringList asked;
    const SaveOutcome out = saveNumbered(
        dbs->business, receipt(), day, "SH-2024/05/07-0003",
        [&](const QString& n) {
          asked << n;
          return yes;
        },
        [&](const QString& n) { index(dbs->business, "2024/05/07", "采购收货", n); });
    QCOMPARE(asked, QStringList{"SH-2024/05/07-0006"});
    QCOMPARE(out.number, QStringLiteral("SH-2024/05/07-0006"));
    QCOMPARE(out.status, yes ? SaveOutcome::Saved : SaveOutcome::Declined);
    QCOMPARE(dbs->business.scalar("select count(*) from SearchDG").toInt(), yes ? 3 : 2);
  }

  void uniqueIndexRefusesADuplicate() {
    index(dbs->business, "2024/05/07", "采购收货", "SH-2024/05/07-0001");
    try {
      index(dbs->business, "2024/05/07", "采购收货", "SH-2024/05/07-0001");
      QFAIL("a number was indexed twice");
    } catch (const db::DbError& e) {
      QVERIFY2(e.isUniqueViolation(), qPrintable(e.code + ' ' + e.text));
    }
    // Another failure is no number clash.
    try {
      dbs->business.execute("insert into SearchDG (no_such_column) values (1)");
      QFAIL("an unknown column was written");
    } catch (const db::DbError& e) {
      QVERIFY2(!e.isUniqueViolation(), qPrintable(e.code + ' ' + e.text));
    }
  }

  // Another workstation stores the same number after this save's re-check: the unique index
  // refuses the insert, the question comes again and the save goes on under the next number.
  void raceBetweenTwoWorkstations() {
    if (!testing::onPostgres()) QSKIP("two writers at once need the PostgreSQL server");
    db::Connection other;
    dbs->openAnother(other);
    int attempts = 0;
    QStringList asked;
    const SaveOutcome out = saveFirst(dbs->business, asked, [&](const QString& n) {
      if (attempts++ == 0) index(other, "2024/05/07", "采购收货", n);   // committed at once elsewhere
      index(dbs->business, "2024/05/07", "采购收货", n);
    });
    QCOMPARE(out.status, SaveOutcome::Saved);
    QCOMPARE(asked, QStringList{"SH-2024/05/07-0002"});
    QCOMPARE(dbs->business.scalar("select count(*) from SearchDG").toInt(), 2);
  }

  // Under contention the index row's insert meets the unique index again and again, and the number's
  // holder may be gone by the time it is looked for: every clash asks again, none fails the save.
  void everyClashAsksAgain() {
    int attempts = 0;
    QStringList asked;
    const SaveOutcome out = saveFirst(dbs->business, asked, [&](const QString& n) {
      // As if another workstation stored the number first (undone with this attempt, so gone again).
      if (attempts++ < 6) index(dbs->business, "2024/05/07", "采购收货", n);
      IndexRow row;
      row.date = "2024/05/07";
      row.kind = "采购收货";
      row.number = n;
      writeIndexRow(dbs->business, row);
    });
    QCOMPARE(out.status, SaveOutcome::Saved);
    QCOMPARE(out.number, QStringLiteral("SH-2024/05/07-0007"));
    QCOMPARE(asked.size(), 6);
    QCOMPARE(dbs->business.scalar("select count(*) from SearchDG").toInt(), 1);
  }

private:
  testing::TestDatabases* dbs = nullptr;
};

QTEST_MAIN(DocumentNumberTest)
#include "DocumentNumberTest.moc"
