/*
 * Checks how passwords are stored and compared. A stored password is one text of four parts split
 * by $: scheme, iteration count, salt and digest, the last two in Base64. Since count and salt
 * travel with the digest, a password can be checked against digests of different cost, and the
 * count tells when a new digest is due. No password is stored as empty text, which is not the same
 * as a missing value. Many cases use 1000 iterations to stay quick.
 */
#include <QtTest>

#include "core/Password.h"

#include <ctime>

class PasswordTest : public QObject {
  Q_OBJECT
private slots:
  void storedFormHidesThePassword() {
    const QString a = password::hash(QStringLiteral("秘密123"), 1000);
    const QString b = password::hash(QStringLiteral("秘密123"), 1000);
    QVERIFY(a.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    QVERIFY(!a.contains(QStringLiteral("秘密123")));
    QVERIFY2(a != b, "each hash has its own salt");
    // An empty password gets no digest; matches relies on this when it pairs empty stored text
    // with nothing typed.
    QCOMPARE(password::hash(QString()), QString());
  }

  // New digests take at least 600,000 iterations; a stored digest with fewer is due for a new one.
  void workFactor_data() {
    // The column is a QVariant because a missing database value and an empty text must stay
    // distinct, which a QString column would blur.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("rehash");
    QTest::newRow("older digest") << QVariant(password::hash(QStringLiteral("pw"), 100000)) << true;
    QTest::newRow("one short") << QVariant(password::hash(QStringLiteral("pw"), 599999)) << true;
    QTest::newRow("current digest") << QVariant(password::hash(QStringLiteral("pw"))) << false;
    QTest::newRow("no password") << QVariant(QString("")) << false;
    QTest::newRow("missing value") << QVariant(QMetaType(QMetaType::QString)) << false;
    // The count is not a number, so there is no cost to compare and no new digest is due.
    QTest::newRow("not a digest of ours") << QVariant(QString("pbkdf2-sha256$x$YQ==$YQ==")) << false;
  }
  void workFactor() {
    QFETCH(QVariant, stored);
    QFETCH(bool, rehash);
    QVERIFY(password::defaultIterations >= 600000);
    QVERIFY(password::hash(QStringLiteral("pw")).startsWith(QStringLiteral("pbkdf2-sha256$600000$")));
    QCOMPARE(password::needsRehash(stored), rehash);
  }

  // A login checks a current digest, or checks an older one and writes its successor, in under
  // half a second of this thread's own time (a busy machine does not count against it).
  void loginWorkStaysUnderHalfASecond() {
    const QString current = password::hash(QStringLiteral("秘密"));
    const QString older = password::hash(QStringLiteral("秘密"), 100000);
    // Milliseconds of processor time used by this thread: 1 s and 250,000,000 ns give 1250. Only
    // differences between two calls mean anything.
    auto cpuMs = [] {
      timespec t;
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
      return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
    };
    double start = cpuMs();
    QVERIFY(password::matches(QStringLiteral("秘密"), current));
    const double checking = cpuMs() - start;
    start = cpuMs();
    QVERIFY(password::matches(QStringLiteral("秘密"), older));
    // A login would only write the new digest; matching it here is the test's own check that it
    // works. That costs about one more check of a current digest, which is why the limit below
    // adds the time measured as checking.
    QVERIFY(password::matches(QStringLiteral("秘密"), password::hash(QStringLiteral("秘密"))));
    const double rehashing = cpuMs() - start;
    QVERIFY2(checking < 500, qPrintable(QString::number(checking)));
    QVERIFY2(rehashing < 500 + checking, qPrintable(QString::number(rehashing)));
  }

  // The digest is standard PBKDF2-HMAC-SHA256 (RFC 7914's test vector), so any tool can check it.
  void knownVector() {
    // Put together by hand in the stored form, with a count and salt that hash did not choose, so
    // matches has to take both from the text.
    const QString stored = QStringLiteral("pbkdf2-sha256$80000$") + QString::fromLatin1(QByteArray("NaCl").toBase64()) +
                           QLatin1Char('$') +
                           QString::fromLatin1(QByteArray::fromHex("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56").toBase64());
    QVERIFY(password::matches(QStringLiteral("Password"), stored));
    QVERIFY(!password::matches(QStringLiteral("password"), stored));
  }

  void matches_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("expected");
    // The quote and dashes would matter in SQL text; here they are characters of the password like
    // others.
    const QString secret = password::hash(QStringLiteral("abc'; --"), 1000);
    QTest::newRow("right password") << "abc'; --" << QVariant(secret) << true;
    QTest::newRow("wrong password") << "abc" << QVariant(secret) << false;
    QTest::newRow("case matters") << "ABC'; --" << QVariant(secret) << false;
    QTest::newRow("empty typed against a password") << "" << QVariant(secret) << false;
    QTest::newRow("no password, nothing typed") << "" << QVariant(QString("")) << true;
    QTest::newRow("no password, something typed") << "x" << QVariant(QString("")) << false;
    // Nothing typed matches empty stored text two rows up, but not a null: a value that could not
    // be found must not count as having no password.
    QTest::newRow("missing value matches nothing") << "" << QVariant(QMetaType(QMetaType::QString)) << false;
    QTest::newRow("clear text is not a digest") << "abc" << QVariant(QString("abc")) << false;
    // Dropping eight characters shortens the Base64 digest, and a digest that is only partly there
    // must not match even for the right password.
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
