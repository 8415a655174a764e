#include <QtTest>

#include "core/Password.h"

class PasswordTest : public QObject {
  Q_OBJECT
private slots:
  void storedFormHidesThePassword() {
    const QString a = password::hash(QStringLiteral("秘密123"), 1000);
    const QString b = password::hash(QStringLiteral("秘密123"), 1000);
    QVERIFY(a.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    QVERIFY(!a.contains(QStringLiteral("秘密123")));
    QVERIFY2(a != b, "each hash has its own salt");
    QCOMPARE(password::hash(QString()), QString());
  }

  void matches_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("expected");
    const QString secret = password::hash(QStringLiteral("abc'; --"), 1000);
    QTest::newRow("right password") << "abc'; --" << QVariant(secret) << true;
    QTest::newRow("wrong password") << "abc" << QVariant(secret) << false;
    QTest::newRow("case matters") << "ABC'; --" << QVariant(secret) << false;
    QTest::newRow("empty typed against a password") << "" << QVariant(secret) << false;
    QTest::newRow("no password, nothing typed") << "" << QVariant(QString("")) << true;
    QTest::newRow("no password, something typed") << "x" << QVariant(QString("")) << false;
    QTest::newRow("missing value matches nothing") << "" << QVariant(QMetaType(QMetaType::QString)) << false;
    QTest::newRow("clear text is not a digest") << "abc" << QVariant(QString("abc")) << false;
    QTest::newRow("damaged digest") << "abc'; --" << QVariant(secret.left(secret.size() - 8)) << false;
    QTest::newRow("foreign scheme") << "abc" << QVariant(QString("md5$1$YQ==$YQ==")) << false;
  }
  void matches() {
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(bool, expected);
    QCOMPARE(password::matches(typed, stored), expected);
  }
};

QTEST_MAIN(PasswordTest)
#include "PasswordTest.moc"
