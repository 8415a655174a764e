/*
 * Checks tree codes built from groups of four digits, where 10011002 lies under 1001 at level 2:
 * how the next child code is chosen or refused, and how parent, level and subtree follow from the
 * code alone.
 */
#include <QtTest>

#include "core/TreeCode.h"

class TreeCodeTest : public QObject {
  Q_OBJECT
private slots:
  void nextChild_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QStringList>("siblings");
    QTest::addColumn<QString>("expected");   // "" = refused
    QTest::newRow("first top level") << "" << QStringList{} << "1001";
    QTest::newRow("first child") << "1001" << QStringList{"1001"} << "10011001";
    // The highest sibling of the level counts: 1009, stored with a trailing blank, gives 1010,
    // while the deeper 10091001 is passed over.
    QTest::newRow("after 1009") << "" << QStringList{"1001", "1009 ", "10091001"} << "1010";
    QTest::newRow("gap reused only at top") << "" << QStringList{"1001", "1003"} << "1004";
    QTest::newRow("level full") << "" << QStringList{"9999"} << "";
    QTest::newRow("twelve levels is the limit") << QString("1001").repeated(12) << QStringList{} << "";
    QTest::newRow("eleventh level may grow") << QString("1001").repeated(11) << QStringList{} << QString("1001").repeated(12);
  }
  void nextChild() {
    QFETCH(QString, parent);
    QFETCH(QStringList, siblings);
    QFETCH(QString, expected);
    // A refusal is an empty optional, which value_or turns into the table's empty text.
    QCOMPARE(treecode::nextChild(parent, siblings).value_or(QString()), expected);
  }

  void subtreeIsThePrefixRule() {
    QVERIFY(treecode::inSubtree("10011002", "1001"));
    QVERIFY(treecode::inSubtree("1001", "1001"));
    QVERIFY(!treecode::inSubtree("1002", "1001"));
    QVERIFY(treecode::inSubtree("99991001", "9999"));   // a last group of 9999 still has a subtree
    QCOMPARE(treecode::parentOf("10011002"), QString("1001"));
    QCOMPARE(treecode::level("10011002"), 2);
  }
};

QTEST_MAIN(TreeCodeTest)
#include "TreeCodeTest.moc"
