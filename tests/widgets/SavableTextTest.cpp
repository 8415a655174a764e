// LORVAN_DB_TEST
// A control character pasted into a window is refused when the window saves, naming the box as
// the person sees it (its label, or the grid's column heading), with the cursor put on it; nothing
// is stored and what was typed stays for the person to mend.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include "masterdata/PartnerKind.h"
#include "purchasing/PurchaseFixture.h"
#include "support/FormTest.h"
#include "support/Widgets.h"
#include "widgets/document/DocumentForm.h"

namespace savable_text_test {

using testing::click;
using testing::control;

namespace {
QString message(const QString& box) { return QStringLiteral("「%1」中含有不能保存的控制字符，请删除后再保存！").arg(box); }

// Pastes `text` into the box as Ctrl+V would: typed keys cannot bring a control character.
void paste(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  QGuiApplication::clipboard()->setText(text);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(box->text(), text);
}
}  // namespace

class SavableTextTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() { fixture::start(dbs, driver); }
  void cleanup() { fixture::finish(dbs, driver); }

  void partnerNameRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("at");
    QTest::newRow("NUL") << QStringLiteral("丙") + QChar(0) + QStringLiteral("公司") << 1;
    QTest::newRow("tab in a one-line box") << QStringLiteral("丙公司\t") << 3;
    QTest::newRow("lone surrogate") << QStringLiteral("丙公") + QChar(0xD83D) << 2;
  }
  void partnerNameRefused() {
    QFETCH(QString, text);
    QFETCH(int, at);
    const partners::PartnerKind& k = partners::customer();
    click(Forms::show(k.listForm), "Command1");
    QWidget* dialog = Forms::find(k.editForm);
    auto* name = control<QLineEdit>(dialog, "Text1(0)");
    paste(name, text);
    control<QWidget>(dialog, "Command1")->setFocus();
    click(dialog, "Command1");
    QCOMPARE(driver->texts(), QStringList{message(QStringLiteral("客户简称"))});
    QCOMPARE(dbs->business.scalar(QStringLiteral("select count(*) from kehu")).toInt(), 0);
    // The dialog stays with what was pasted, the cursor on the character.
    QCOMPARE(Forms::find(k.editForm), dialog);
    QCOMPARE(name->text(), text);
    QCOMPARE(dialog->focusWidget(), static_cast<QWidget*>(name));
    QCOMPARE(name->selectionStart(), at);
    QCOMPARE(name->selectedText(), text.mid(at, 1));
    // Mended, it is stored as it stands.
    paste(name, QStringLiteral("丙公司"));
    click(dialog, "Command1");
    QCOMPARE(dbs->business.scalar(QStringLiteral("select 客户 from kehu")).toString(), QStringLiteral("丙公司"));
  }

  // A document's header box: the save stops before anything is written, the lines stay.
  void documentHeaderBoxRefused() {
    auto* f = static_cast<docs::DocumentForm*>(Forms::show("CgDinDan"));
    testing::choose(f, "Combo1", "华丰五金");
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 4, "5");
    driver->clear();
    paste(control<QLineEdit>(f, "Text2"), QStringLiteral("HT") + QChar(0x1B) + QStringLiteral("88"));
    click(f, "Command4");
    QCOMPARE(driver->texts(), QStringList{message(QStringLiteral("合同号"))});
    QCOMPARE(dbs->business.scalar(QStringLiteral("select count(*) from SearchDG")).toInt(), 0);
    QCOMPARE(control<QTableWidget>(f, "MSHFlexGrid1")->item(0, 0)->text(), QStringLiteral("G1"));
    QCOMPARE(f->focusWidget(), control<QWidget>(f, "Text2"));
  }

  // A grid cell takes no such text: the line keeps its remark, and the message names the column.
  void lineRemarkCellRefused() {
    auto* f = static_cast<docs::DocumentForm*>(Forms::show("shouhuo"));
    auto* grid = control<QTableWidget>(f, "MSHFlexGrid1");
    int remark = -1;
    for (int c = 0; c < grid->columnCount(); ++c)
      if (grid->horizontalHeaderItem(c)->text() == QStringLiteral("备注")) remark = c;
    QVERIFY(remark >= 0);
    f->enterCell(0, 0, "G1");
    f->enterCell(0, remark, QStringLiteral("急用"));
    driver->clear();
    f->enterCell(0, remark, QStringLiteral("急") + QChar(0) + QStringLiteral("用"));
    QCOMPARE(driver->texts(), QStringList{message(QStringLiteral("备注"))});
    QCOMPARE(grid->item(0, remark)->text(), QStringLiteral("急用"));
  }
};

QTEST_MAIN(SavableTextTest)

}  // namespace savable_text_test

#include "SavableTextTest.moc"
