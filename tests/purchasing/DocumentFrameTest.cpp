// LORVAN_DB_TEST
// What the document frame does for every document built on it: a saved or deleted document whose
// refresh fails is never offered again, unsaved lines are not closed away without a question, a
// count that does not convert is refused, and the partner field opens its list by mouse.
#include <QtTest>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

#include "platform/Transaction.h"
#include "purchasing/PurchaseFixture.h"
#include "purchasing/ReceiptService.h"
#include "support/FormTest.h"
#include "widgets/document/DocumentForm.h"
#include "support/Widgets.h"

using testing::click;
using testing::control;

// Drives the forms "shouhuo" and "CgDinDan" through clicks and typed cells, then checks the
// widgets, the texts the driver recorded and the rows left in the database. Each test starts from
// freshly started fixture data. A document comes either from enter(), which fills a form but
// leaves it unsaved, or from saveOne(), which stores a receipt without a form. Refresh failures
// are made by arming a statement pattern just before the click that saves or deletes. The driver
// is cleared before the action under test, so counts of its texts cover that action alone.
class DocumentFrameTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() { fixture::start(dbs, driver); }
  void cleanup() { fixture::finishDisarmed(dbs, driver); }

  void savedDocumentWhoseRefreshFailsIsNotSavedAgain_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("number");
    QTest::newRow("receipt") << "shouhuo" << "SH-2024/05/07-0001";
    QTest::newRow("order") << "CgDinDan" << "CD-2024/05/07-0001";
  }
  void savedDocumentWhoseRefreshFailsIsNotSavedAgain() {
    QFETCH(QString, form);
    QFETCH(QString, number);
    auto* f = enter(form);
    // The refill of the line buffer after the commit fails.
    db::Connection::failMatching(QRegularExpression(QStringLiteral("^delete from \\w+A$")));
    click(f, "Command4");
    // Tells a pattern that matched no statement apart from a form that handled the failure badly.
    QVERIFY(db::Connection::faultFired());
    // enter() cleared the driver, so this one text is all the save said: success and failed
    // refresh come in a single message.
    QCOMPARE(driver->texts().size(), 1);
    QVERIFY2(driver->lastText().startsWith(QStringLiteral("单据已保存为 ") + number + QStringLiteral("，但刷新单据失败：")),
             qPrintable(driver->lastText()));
    QCOMPARE(rows("SearchDG"), 1);
    // Shown as the saved document it is: saving is off, and pressing on stores nothing.
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), number);
    QCOMPARE(control<QTableWidget>(f, "MSHFlexGrid1")->item(0, 0)->text(), QStringLiteral("G1"));
    QVERIFY(!control<QPushButton>(f, "Command4")->isEnabled());
    // Calling the slot directly gets past the disabled button, so the handler itself must also
    // refuse; the click after it tries the ordinary way.
    f->Command4_Click();
    click(f, "Command4");
    QCOMPARE(rows("SearchDG"), 1);
    // The log is counted as well as the index, because a second save could leave its trace there.
    QCOMPARE(dbs->business.scalar("select count(*) from Rzhi where 属性 = '保存'").toInt(), 1);
  }

  void deletedDocumentWhoseRefreshFailsLeavesTheScreen() {
    saveOne();
    QWidget* f = Forms::show("shouhuo");
    click(f, "Label9");
    driver->clear();
    // Armed only after Label9 has shown the stored receipt, so the fault falls in the delete's own
    // refresh. The pattern demands the final A and the end of the statement, so deleting from
    // Csouhuo itself is not caught.
    db::Connection::failMatching(QRegularExpression(QStringLiteral("^delete from CsouhuoA$")));
    click(f, "Command5");
    QCOMPARE(driver->texts().size(), 2);   // the question, then one message
    QVERIFY2(driver->lastText().startsWith(QStringLiteral("单据SH-2024/05/07-0001已删除，但刷新单据失败：")),
             qPrintable(driver->lastText()));
    QCOMPARE(rows("Csouhuo"), 0);
    // The grid must be empty even though its refresh failed, and with both buttons off the
    // vanished receipt can be neither deleted again nor saved back.
    QCOMPARE(control<QTableWidget>(f, "MSHFlexGrid1")->rowCount(), 0);
    QVERIFY(!control<QPushButton>(f, "Command5")->isEnabled());
    QVERIFY(!control<QPushButton>(f, "Command4")->isEnabled());
  }

  // The first column names the tables emptied beforehand, separated by a comma and a blank. Losing
  // only the lines, only the index row, or both leads to three different messages.
  void deleteRefusalsSayWhy_data() {
    QTest::addColumn<QString>("gone");
    QTest::addColumn<QString>("message");
    QTest::newRow("no lines") << "Csouhuo" << "单据SH-2024/05/07-0001没有货品明细，不能删除！";
    QTest::newRow("no index row") << "SearchDG" << "单据索引中没有SH-2024/05/07-0001，不能删除！";
    QTest::newRow("deleted elsewhere") << "SearchDG, Csouhuo" << "单据SH-2024/05/07-0001已不存在，可能已被其他用户删除！";
  }
  void deleteRefusalsSayWhy() {
    QFETCH(QString, gone);
    QFETCH(QString, message);
    auto& c = dbs->business;
    saveOne();
    for (const QString& table : gone.split(QStringLiteral(", "))) c.execute(QStringLiteral("delete from %1").arg(table));
    // Taken after the tables are emptied, so the comparison at the end measures only what the
    // refused delete did.
    const QStringList before = fixture::dump(c, fixture::businessTables());
    try {
      db::Transaction tx(c);
      purchasing::eraseReceipt(c, "SH-2024/05/07-0001", "张三");
      // Reached only if eraseReceipt returns normally; a refusal jumps past it to the handler.
      QFAIL("the delete went through");
    } catch (const docs::Refusal& r) {
      QCOMPARE(r.message, message);
      QCOMPARE(r.title, QStringLiteral("不能删除"));
    }
    QCOMPARE(fixture::dump(c, fixture::businessTables()), before);
  }

  // The rows that expect no question still queue No. If the question were asked there after all,
  // that answer would keep the form open and the closed check would fail too.
  void closingAskedOnlyForUnsavedLines_data() {
    QTest::addColumn<bool>("lines");
    QTest::addColumn<bool>("browsed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::newRow("unsaved lines, yes") << true << false << int(ui::Answer::Yes) << true << true;
    QTest::newRow("unsaved lines, no") << true << false << int(ui::Answer::No) << true << false;
    QTest::newRow("no lines") << false << false << int(ui::Answer::No) << false << true;
    QTest::newRow("browsed") << false << true << int(ui::Answer::No) << false << true;
  }
  void closingAskedOnlyForUnsavedLines() {
    QFETCH(bool, lines);
    QFETCH(bool, browsed);
    QFETCH(int, answer);
    if (browsed) saveOne();
    auto* f = static_cast<docs::DocumentForm*>(Forms::show("shouhuo"));
    // One goods code typed and not saved is enough to count as unsaved lines.
    if (lines) f->enterCell(0, 0, "G2");
    if (browsed) click(f, "Label9");
    driver->clear();
    driver->answers.enqueue(ui::Answer(answer));
    Forms::unload("shouhuo");
    // A form released through deleteLater goes only when its deferred delete event is handled, so
    // those events are delivered here before the form is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTEST(driver->texts().contains(QStringLiteral("单据尚未保存，确实要关闭吗？")), "asked");
    QTEST(Forms::find("shouhuo") == nullptr, "closed");
    // The pointer f is used only while the form is still found, since after a close it may point
    // to a deleted widget.
    if (Forms::find("shouhuo")) QCOMPARE(control<QTableWidget>(f, "MSHFlexGrid1")->item(0, 0)->text(), QStringLiteral("G2"));
  }

  // G2 has no rule for boxes: the count is refused and the line keeps what it had.
  void countWithoutConversionIsRefused() {
    auto* f = static_cast<docs::DocumentForm*>(Forms::show("shouhuo"));
    control<QComboBox>(f, "Combo4")->setEditText(QStringLiteral("箱"));
    f->enterCell(0, 0, "G2");
    f->enterCell(0, 4, "7");
    driver->clear();
    // Column 3 takes the count in the unit set in Combo4, here boxes. The driver was cleared just
    // before, so the refusal must be the only text.
    f->enterCell(0, 3, "2");
    QCOMPARE(driver->texts(), QStringList{"G2单位换算不成立！"});
    QCOMPARE(driver->messages.first().title, QStringLiteral("单位换算"));
    auto* grid = control<QTableWidget>(f, "MSHFlexGrid1");
    // The refused count is blank again, the quantity stays 7, and the amount stays 7 × 0.25 =
    // 1.75.
    QCOMPARE(QStringList({grid->item(0, 3)->text(), grid->item(0, 4)->text(), grid->item(0, 6)->text()}),
             QStringList({"", "7", "1.75"}));
  }

  void aClickOnTheSupplierOpensItsList() {
    QWidget* f = Forms::show("shouhuo");
    auto* box = control<QLineEdit>(f, "Text3");
    auto* list = control<QComboBox>(f, "Combo1");
    QVERIFY(!list->view()->isVisible());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, box->height() / 2));
    // Polls while events run, as the popup need not be visible the moment the click returns.
    QTRY_VERIFY(list->view()->isVisible());
    // An open popup takes the mouse input, so it is closed before the test ends.
    list->hidePopup();
  }

private:
  // Receipt SH-2024/05/07-0001 of one line, saved through the service.
  void saveOne() {
    const purchasing::ReceiptHeader h{QDate(2024, 5, 7), "华丰五金", "成品仓", "李四", "个", "张三"};
    // The callback returns true for whatever text it is given, so nothing the service asks can
    // stop this save.
    const auto out = purchasing::saveReceipt(dbs->business, h, "SH-2024/05/07-0001",
                                             {fixture::receiptLine("G1", "螺丝 M6", 2, 3)}, [](const QString&) { return true; });
    // A failed comparison returns from this helper only; the calling test is marked failed but
    // runs on.
    QCOMPARE(out.status, docs::SaveOutcome::Saved);
  }
  docs::DocumentForm* enter(const QString& form) {
    auto* f = static_cast<docs::DocumentForm*>(Forms::show(form));
    testing::choose(f, "Combo1", "华丰五金");
    // Combo2 is the warehouse on the receipt but not on the order form, so it is chosen only for
    // "shouhuo".
    if (form == QLatin1String("shouhuo")) testing::choose(f, "Combo2", "成品仓");
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 4, "5");
    driver->clear();
    return f;
  }
  // The table name goes into the statement as text, because a table name cannot be a bound value;
  // pass fixed names only.
  int rows(const QString& table) { return dbs->business.scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt(); }
};

QTEST_MAIN(DocumentFrameTest)
#include "DocumentFrameTest.moc"
