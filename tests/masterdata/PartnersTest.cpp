// LORVAN_DB_TEST
// Suppliers and customers: one master configured twice, so every test runs for both kinds.
#include <QtTest>

#include "masterdata/PartnerKind.h"
#include "masterdata/PartnerList.h"
#include "masterdata/PartnerService.h"
#include "masterdata/Regions.h"
#include "platform/Recordset.h"
#include "widgets/form/QueryModel.h"
#include "core/Session.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/Forms.h"
#include "core/Protocols.h"
#include "support/FormTest.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"

using namespace testing;
using partners::PartnerKind;

namespace {
// Stands in for the purchase receipt, the sales invoice and the cash sale: a partner combo and
// the read-only partner box, refilled and set when a quick add hands over the new partner.
class FakePartnerCaller : public QWidget, public PartnerQuickAddTarget {
public:
  // The combo is left empty here, so entries found in it later prove that partnerAdded() ran. The
  // object names are the ones a real document window would be searched by, and both children
  // belong to this widget.
  explicit FakePartnerCaller(const PartnerKind& kind) : kind_(kind) {
    combo = new QComboBox(this);
    combo->setObjectName("Combo1");
    box = new QLineEdit(this);
    box->setObjectName("Text3");
  }
  // Refills the combo from the table first, through the application's main connection, and then
  // puts the name in the box. The new partner must therefore be stored before this is called, or
  // the refilled combo would lack it.
  void partnerAdded(const QString& name) override {
    partners::fillPartnerCombo(app::mainConnection(), kind_, combo);
    box->setText(name);
  }
  QComboBox* combo;
  QLineEdit* box;

private:
  // Held by reference, so the kind must outlive the widget. The tests pass the objects behind
  // partners::supplier() and partners::customer(), not local copies.
  const PartnerKind& kind_;
};

// Any text other than "supplier" gives the customer kind, so a misspelt kind in a data row would
// quietly run as a customer.
const PartnerKind& kindNamed(const QString& name) {
  return name == "supplier" ? partners::supplier() : partners::customer();
}
}  // namespace

// The tests drive the windows by control name and then read the table. On the list, Command1 adds,
// Command2 edits, Command3 deletes, Command5 prints, Command6 opens the find dialog and Command7
// exports. In the edit dialog Command1 stores a new partner and Command3 stores a change. Expected
// codes such as 10001 and the record counts hold only if the partner tables are empty when a data
// row starts.
class PartnersTest : public testing::FormTest {
  Q_OBJECT
private slots:
  // Qt Test takes a slot ending in _data as a data source, so this does not run as a test itself.
  // Other _data slots call it to get one row per kind.
  void bothKinds_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("supplier") << "supplier";
    QTest::newRow("customer") << "customer";
  }

  void addStoresAsTypedWithBlanks_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("region");   // an entry of the indented list, or nothing
    QTest::newRow("supplier") << "supplier" << "";
    QTest::newRow("customer") << "customer" << "";
    QTest::newRow("supplier, sub-region from the list") << "supplier" << "    上海";
    QTest::newRow("customer, sub-region from the list") << "customer" << "    上海";
  }
  // With no region chosen, the expected value depends on k.blankRegion: a single blank if it is
  // set, an empty string if not. With one chosen, "    上海" must arrive in the table as "上海".
  void addStoresAsTypedWithBlanks() {
    QFETCH(QString, kind);
    QFETCH(QString, region);
    const PartnerKind& k = kindNamed(kind);
    // The region has to exist before the dialog opens, so that its list can offer the indented
    // entry. 上海 sits one level below 华东, hence the four leading blanks in the data rows.
    regions::addChild(dbs->business, regions::addTop(dbs->business, "华东").code, "上海");
    QWidget* list = Forms::show(k.listForm);
    QCOMPARE(list->windowTitle(), k.listCaption + " －* 共: 0 条记录 *－");
    click(list, "Command1");
    QWidget* dialog = Forms::find(k.editForm);
    // The code is proposed as soon as the dialog opens; on an empty table that is 10001.
    QCOMPARE(control<QLineEdit>(dialog, "Text1(1)")->text(), QString("10001"));
    type(dialog, "Text1(0)", "  甲厂 ");
    if (!region.isEmpty()) choose(dialog, "Combo1", region);
    click(dialog, "Command1");
    QVERIFY(!Forms::find(k.editForm));
    QCOMPARE(list->windowTitle(), k.listCaption + " －* 共: 1 条记录 *－");
    db::Recordset rs(dbs->business, "select * from " + k.table);
    // An add keeps the blanks around the name, unlike an edit, which trims them (see
    // editStoresTrimmedIntoTheRowItWasOpenedFor).
    QCOMPARE(rs.text(k.nameColumn), QString("  甲厂 "));
    QCOMPARE(rs.text("代号"), QString("10001"));
    // A region taken from the list loses its indent, so the region search finds the partner.
    QCOMPARE(rs.text("所属地区"), !region.isEmpty() ? region.trimmed() : k.blankRegion ? QString(" ") : QString());
    QCOMPARE(rs.text("期初结存"), QString("0.00"));
    // Boxes the user never touched are stored as one blank, not as an empty string. The column
    // names are UTF-8 literals in a plain char array, so they need fromUtf8.
    for (const char* c : {"全称", "联系人", "电话", "传真", "邮编", "地址", "手机", "Call机", "开户银行", "银行帐号",
                          "纳税号", "email_", "网址", "备注"})
      QCOMPARE(rs.text(QString::fromUtf8(c)), QString(" "));
  }

  // The name message is worded per kind, the balance message is shared. "1-2..3" and "-" consist
  // only of characters a balance may contain, yet form no number, so filtering keys cannot replace
  // the check on saving.
  void missingNameOrBadBalanceIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("message");
    QTest::newRow("supplier blank name") << "supplier" << "   " << "0.00" << "您必须输入供应商简称和供应商代号！";
    QTest::newRow("customer blank name") << "customer" << "" << "0.00" << "您必须输入客户简称和客户代号！";
    QTest::newRow("supplier junk balance") << "supplier" << "甲" << "1-2..3" << "期初结存请输入数字！";
    QTest::newRow("customer junk balance") << "customer" << "甲" << "-" << "期初结存请输入数字！";
  }
  // A name of blanks counts as missing although an accepted name keeps its blanks: the check looks
  // at the trimmed text, the table gets the typed one.
  void missingNameOrBadBalanceIsRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, balance);
    QFETCH(QString, message);
    const PartnerKind& k = kindNamed(kind);
    click(Forms::show(k.listForm), "Command1");
    QWidget* dialog = Forms::find(k.editForm);
    type(dialog, "Text1(0)", name);
    // setText sends no key events, so the text reaches the box whole and the check made on saving
    // is what gets tested.
    control<QLineEdit>(dialog, "Text16")->setText(balance);
    click(dialog, "Command1");
    QCOMPARE(driver->lastText(), message);
    QCOMPARE(driver->messages.last().title, QString("输入提示"));
    // After a refusal the dialog is still open, so the input can be corrected, and the count below
    // shows that no row was written.
    QVERIFY(Forms::find(k.editForm));
    QCOMPARE(dbs->business.scalar("select count(*) from " + k.table).toInt(), 0);
  }

  // Characters are dropped one by one as they are typed: "-1a2.5x" loses the a and the x and
  // leaves "-12.5".
  void balanceBoxDropsOtherKeys() {
    click(Forms::show("Gysziliao"), "Command1");
    auto* balance = control<QLineEdit>(Forms::find("gysedit"), "Text16");
    // Emptied first, so that the comparison sees nothing but the typed keys.
    balance->clear();
    QTest::keyClicks(balance, "-1a2.5x");
    QCOMPARE(balance->text(), QString("-12.5"));
  }

  // The next code follows the largest number, and gaps are not filled: 10001, 10099 and 10005 give
  // 10100. Blanks around a number are ignored, so " 10007 " counts and gives 10008, while "abc"
  // and "x1" are passed over. With no number at all the series starts at 10001.
  void nextCodeIsLargestNumberPlusOne_data() {
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("next");
    QTest::newRow("none") << QStringList{} << "10001";
    QTest::newRow("after 10099") << QStringList{"10001", "10099", "10005"} << "10100";
    QTest::newRow("words passed over") << QStringList{"10003", "abc", " 10007 "} << "10008";
    QTest::newRow("only words") << QStringList{"x1"} << "10001";
  }
  void nextCodeIsLargestNumberPlusOne() {
    QFETCH(QStringList, codes);
    QFETCH(QString, next);
    // The rows share one name on purpose: nextCode() looks at the codes alone.
    for (const QString& c : codes) insert(partners::supplier(), "甲", c);
    QCOMPARE(partners::nextCode(dbs->business, partners::supplier()), next);
  }

  // The code shown in the dialog is a proposal, not a reservation. It reads 10001 when the dialog
  // opens, another connection then stores 10001, and saving must move on to 10002 instead of
  // storing the same code twice.
  void codeTakenMeanwhileGetsTheNextOne() {
    click(Forms::show("KeHuziliao"), "Command1");
    QWidget* dialog = Forms::find("KeHuedit");
    QCOMPARE(control<QLineEdit>(dialog, "Text1(1)")->text(), QString("10001"));
    // A second connection plays another workstation, so the window gets no notice of the new row.
    db::Connection other;
    dbs->openAnother(other);
    other.execute("insert into kehu (客户, 代号) values (?, ?)", {"乙", "10001"});
    type(dialog, "Text1(0)", "甲");
    click(dialog, "Command1");
    // Looked up by name, because the code is the value in question.
    QCOMPARE(dbs->business.scalar("select 代号 from kehu where 客户 = ?", {"甲"}).toString(), QString("10002"));
  }

  void editStoresTrimmedIntoTheRowItWasOpenedFor_data() { bothKinds_data(); }
  // The dialog must remember which row it was opened for. If it asked the list for the current row
  // on saving, the change to 甲 would land in 乙.
  void editStoresTrimmedIntoTheRowItWasOpenedFor() {
    QFETCH(QString, kind);
    const PartnerKind& k = kindNamed(kind);
    insert(k, "甲", "10001", "12345.5");
    insert(k, "乙", "10002");
    QWidget* list = Forms::show(k.listForm);
    auto* grid = control<QTableView>(list, "MSHFlexGrid1");
    // Editing works on the grid's current row, so 甲 is made current before Command2.
    setCurrentCell(grid, 0, 0);
    click(list, "Command2");
    QWidget* dialog = Forms::find(k.editForm);
    QVERIFY(!control<QLineEdit>(dialog, "Text16")->isEnabled());
    QCOMPARE(control<QLineEdit>(dialog, "Text16")->text(), QString("12,345.50"));   // shown as amounts are
    type(dialog, "Text1(0)", "  甲改 ");
    // A box emptied during an edit is stored as an empty string, checked below on 传真; the single
    // blank written for untouched boxes belongs to adding.
    type(dialog, "Text8", "");
    // A disabled box still accepts setText. The 999 must not reach the table, which keeps 12345.5,
    // so an edit cannot change the opening balance.
    control<QLineEdit>(dialog, "Text16")->setText("999");
    setCurrentCell(grid, 1, 0);   // the list moves on while the dialog is open
    click(dialog, "Command3");
    QVERIFY(!Forms::find(k.editForm));
    // Ordering by ID gives the rows in the order they were inserted: 甲 first, then 乙.
    db::Recordset rs(dbs->business, "select * from " + k.table + " order by ID");
    QCOMPARE(rs.text(k.nameColumn), QString("甲改"));
    QCOMPARE(rs.text("传真"), QString());
    QCOMPARE(rs.text("期初结存"), QString("12345.5"));
    rs.moveNext();
    QCOMPARE(rs.text(k.nameColumn), QString("乙"));
    QCOMPARE(list->windowTitle(), k.listCaption + " －* 共: 2 条记录 *－");
  }

  void deleteRemovesOnlyTheCurrentRow_data() { bothKinds_data(); }
  // Deletion must go by the row and not by its code. Both rows carry 10001, so a delete by code
  // would remove the two of them.
  void deleteRemovesOnlyTheCurrentRow() {
    QFETCH(QString, kind);
    const PartnerKind& k = kindNamed(kind);
    insert(k, "甲", "10001");
    insert(k, "乙", "10001");   // two rows sharing a code
    QWidget* list = Forms::show(k.listForm);
    // The queued answer serves the first question only. Cancel leaves both rows; at the second
    // click nothing is queued and the deletion goes through.
    driver->answers.enqueue(ui::Answer::Cancel);
    click(list, "Command3");
    QCOMPARE(driver->lastText(), QString("确实要删除吗？"));
    QCOMPARE(driver->messages.last().buttons, ui::Buttons::OkCancel);
    QCOMPARE(dbs->business.scalar("select count(*) from " + k.table).toInt(), 2);
    // Row 1 is 乙, so 甲 must be the one left.
    setCurrentCell(control<QTableView>(list, "MSHFlexGrid1"), 1, 0);
    click(list, "Command3");
    QCOMPARE(dbs->business.scalar("select " + k.nameColumn + " from " + k.table).toString(), QString("甲"));
    QCOMPARE(list->windowTitle(), k.listCaption + " －* 共: 1 条记录 *－");
  }

  // With no current row, edit opens no dialog, and delete asks nothing: even the confirmation
  // question would show up in driver->messages.
  void emptyListIgnoresEditAndDelete() {
    QWidget* list = Forms::show("Gysziliao");
    click(list, "Command2");
    click(list, "Command3");
    QVERIFY(!Forms::find("gysedit"));
    QVERIFY(driver->messages.isEmpty());
  }

  // The name box matches either the short or the full name, and the phone box either 手机 or 电话. A
  // box holding only blanks does not filter, nor does a region missing from the tree. A percent
  // sign is plain text; as a wildcard it would find all five partners instead of none.
  void searchFilters_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("found");   // short names, space separated
    QTest::newRow("all empty") << "supplier" << "" << "" << "" << "" << "" << "东 西 南 北 中";
    QTest::newRow("blanks only") << "customer" << "  " << " " << "   " << "" << "" << "东 西 南 北 中";
    QTest::newRow("code") << "supplier" << " 10002 " << "" << "" << "" << "" << "西";
    QTest::newRow("short name") << "customer" << "" << "南" << "" << "" << "" << "南";
    QTest::newRow("full name") << "supplier" << "" << "北方公司" << "" << "" << "" << "北";
    QTest::newRow("region subtree") << "customer" << "" << "" << "华东" << "" << "" << "东 西";
    QTest::newRow("leaf region") << "supplier" << "" << "" << "  上海" << "" << "" << "西";
    // 边疆 has code 9999 and 天山 below it 99991001. No four-digit group follows 9999, so a subtree
    // search that took the next sibling's code as its upper end would fail here; both 南 and 北 must
    // be found.
    QTest::newRow("region ending 9999") << "customer" << "" << "" << "边疆" << "" << "" << "南 北";
    QTest::newRow("unknown region ignored") << "supplier" << "" << "" << "火星" << "" << "" << "东 西 南 北 中";
    QTest::newRow("contact") << "customer" << "" << "" << "" << "王'五" << "" << "中";
    QTest::newRow("mobile") << "supplier" << "" << "" << "" << "" << "139" << "东";
    QTest::newRow("telephone") << "customer" << "" << "" << "" << "" << "021-1" << "西";
    QTest::newRow("nothing found") << "supplier" << "" << "没有" << "" << "" << "" << "";
    QTest::newRow("percent is literal") << "customer" << "" << "%" << "" << "" << "" << "";
  }
  // Five partners are set up so that every filter row has a distinct answer. 华东 gets code 1001 and
  // 上海 10011001, so a search for 华东 finds 东 and 西, while a search for 上海 finds 西 alone.
  void searchFilters() {
    QFETCH(QString, kind);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, region);
    QFETCH(QString, contact);
    QFETCH(QString, phone);
    QFETCH(QString, found);
    const PartnerKind& k = kindNamed(kind);
    const QString east = regions::addTop(dbs->business, "华东").code;
    regions::addChild(dbs->business, east, "上海");
    // Written straight into the table, because addTop() hands out codes in sequence from 1001 and
    // would not give 9999 here.
    dbs->business.execute("insert into dequ (地区名称, tree) values (?, ?), (?, ?)",
                          {"边疆", "9999", "天山", "99991001"});
    insert(k, "东", "10001", "0", {{"所属地区", "华东"}, {"手机", "139"}});
    insert(k, "西", "10002", "0", {{"所属地区", "上海"}, {"电话", "021-1"}});
    insert(k, "南", "10003", "0", {{"所属地区", "边疆"}});
    insert(k, "北", "10004", "0", {{"所属地区", "天山"}, {"全称", "北方公司"}});
    // 中 has no region, so no region filter may find it. Its contact contains a quote, which must
    // be matched as an ordinary character.
    insert(k, "中", "10005", "0", {{"联系人", "王'五"}});
    QWidget* list = Forms::show(k.listForm);
    click(list, "Command6");
    QWidget* find = Forms::find(k.findForm);
    // The find dialog offers the same indented region list as the edit dialog, four blanks per
    // level.
    QVERIFY(control<QComboBox>(find, "Combo2")->findText("    上海") >= 0);
    type(find, "Text1", code);
    type(find, "Text2", name);
    type(find, "Combo2", region);
    type(find, "Text4", contact);
    type(find, "Text3", phone);
    click(find, "Command1");
    QVERIFY(!Forms::find(k.findForm));
    QStringList names;
    const QueryModel& rows = recordsetOf(list);
    // Column 0 holds the short name. The names are joined in list order, so the comparison covers
    // the order as well as the matches; no rows at all join to an empty string.
    for (int r = 0; r < rows.rowCount(); ++r) names << rows.cell(r, 0).toString();
    QCOMPARE(names.join(' '), found);
    QCOMPARE(list->windowTitle(), k.listCaption + QString(" －* 共: %1 条记录 *－").arg(names.size()));
    // MSHFlexGrid2 is the empty grid that takes the list's place when nothing is found.
    // isVisibleTo asks about the grid relative to its window, so it does not matter whether the
    // window itself is on screen.
    QCOMPARE(control<QTableView>(list, "MSHFlexGrid2")->isVisibleTo(list), names.isEmpty());
  }

  void findRefusesCodeThatIsNoNumber_data() { bothKinds_data(); }
  // The code is checked when the search is confirmed, here with Enter in the code box. After the
  // refusal the find dialog stays open for a correction.
  void findRefusesCodeThatIsNoNumber() {
    QFETCH(QString, kind);
    const PartnerKind& k = kindNamed(kind);
    click(Forms::show(k.listForm), "Command6");
    QWidget* find = Forms::find(k.findForm);
    type(find, "Text1", "10a");
    pressEnter(find, "Text1");
    QCOMPARE(driver->lastText(), k.codeNotNumber);
    QCOMPARE(driver->messages.last().title, QString("错误"));
    QVERIFY(Forms::find(k.findForm));
  }

  // The list's dialogs close with it; a find dialog that has no list searches nothing and closes.
  void dialogsGoWithTheirList_data() { bothKinds_data(); }
  void dialogsGoWithTheirList() {
    QFETCH(QString, kind);
    const PartnerKind& k = kindNamed(kind);
    click(Forms::show(k.listForm), "Command6");
    QVERIFY(Forms::find(k.findForm));
    Forms::unload(k.listForm);
    // Widgets released with deleteLater stay alive until the event loop handles their deletion.
    // The test does not return to that loop, so the pending deletions are delivered by hand before
    // looking for the dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::find(k.findForm));
    // Now the find dialog is shown on its own. Confirming it must close it without a message,
    // although there is no list to pass the search to.
    QWidget* find = Forms::show(k.findForm);
    type(find, "Text2", "甲");
    click(find, "Command1");
    QVERIFY(!Forms::find(k.findForm));
    QVERIFY(driver->messages.isEmpty());
  }

  // After an add, the list runs its last search again instead of showing everything. With the
  // search for 甲 active, adding 乙 leaves the count at 1; a dropped search would show 2.
  void addAfterSearchKeepsTheSearch() {
    insert(partners::supplier(), "甲", "10001");
    QWidget* list = Forms::show("Gysziliao");
    click(list, "Command6");
    type(Forms::find("GysFind"), "Text2", "甲");
    click(Forms::find("GysFind"), "Command1");
    click(list, "Command1");
    type(Forms::find("gysedit"), "Text1(0)", "乙");
    click(Forms::find("gysedit"), "Command1");
    QCOMPARE(list->windowTitle(), QString("供应商资料 －* 共: 1 条记录 *－"));

    // A search that found nothing, then an add that matches it: the new row is shown, not left
    // under the empty grid.
    click(list, "Command6");
    type(Forms::find("GysFind"), "Text2", "丙");
    click(Forms::find("GysFind"), "Command1");
    QVERIFY(control<QTableView>(list, "MSHFlexGrid2")->isVisibleTo(list));
    click(list, "Command1");
    type(Forms::find("gysedit"), "Text1(0)", "丙");
    click(Forms::find("gysedit"), "Command1");
    QCOMPARE(list->windowTitle(), QString("供应商资料 －* 共: 1 条记录 *－"));
    QVERIFY(!control<QTableView>(list, "MSHFlexGrid2")->isVisibleTo(list));
    // Checks the row itself as well as the count: the first cell of the main grid must be the
    // partner just added.
    QCOMPARE(control<QTableView>(list, "MSHFlexGrid1")->model()->index(0, 0).data().toString(), QString("丙"));
  }

  // Each row names a document window and the kind of partner it deals with: purchases take
  // suppliers, both kinds of sale take customers.
  void quickAddHandsTheNewPartnerToItsCaller_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caller");
    QTest::newRow("purchase receipt") << "supplier" << "shouhuo";
    QTest::newRow("sales invoice") << "customer" << "XSkaidan";
    QTest::newRow("cash sale") << "customer" << "XKXS";
  }
  void quickAddHandsTheNewPartnerToItsCaller() {
    QFETCH(QString, kind);
    QFETCH(QString, caller);
    const PartnerKind& k = kindNamed(kind);
    // Registers the fake under the real window's name, so Forms::show builds it in place of the
    // document. Capturing k by reference is fine, since k refers to a lasting kind object and not
    // to a local.
    Forms::registerForm(caller, [&k] { return new FakePartnerCaller(k); }, Forms::Kind::Window);
    auto* doc = static_cast<FakePartnerCaller*>(Forms::show(caller));
    // Inserted against the order of their codes. The combo is expected to list 新客0 (10001) before
    // 老客 (10002), so it sorts by code, and the new partner, taking 10003, comes last.
    insert(k, "老客", "10002");
    insert(k, "新客0", "10001");
    QWidget* dialog = Forms::show(k.addForm);
    QCOMPARE(dialog->windowTitle(), k.addCaption);
    QCOMPARE(control<QLineEdit>(dialog, "Text1(0)")->maxLength(), 20);
    // The caller has to be given before the partner is saved; without it the dialog stores and
    // tells nobody, as the next test shows. The cast is needed because Forms::show returns a plain
    // QWidget.
    dynamic_cast<PartnerQuickAdd*>(dialog)->openFor(doc);
    // A quote and a percent sign must come through storing, refilling the combo and the handover
    // unchanged.
    type(dialog, "Text1(0)", "它's 100%");
    click(dialog, "Command1");
    QVERIFY(!Forms::find(k.addForm));
    QStringList entries;
    for (int i = 0; i < doc->combo->count(); ++i) entries << doc->combo->itemText(i);
    // The combo starts with the entry for a new partner and a dashed line, so real partners begin
    // at index 2.
    QCOMPARE(entries, QStringList({k.newEntry, "---------------------", "新客0", "老客", "它's 100%"}));
    // Refilling selects nothing; the new name is shown in the box instead.
    QCOMPARE(doc->combo->currentIndex(), -1);
    QCOMPARE(doc->box->text(), QString("它's 100%"));
  }

  // An open document window is not enough to receive the partner: openFor() was not called, so the
  // fake's combo stays at zero entries and its box stays empty.
  void quickAddWithoutCallerOnlyStores() {
    Forms::registerForm("XSkaidan", [] { return new FakePartnerCaller(partners::customer()); }, Forms::Kind::Window);
    auto* doc = static_cast<FakePartnerCaller*>(Forms::show("XSkaidan"));
    QWidget* dialog = Forms::show("KeHuadd");
    type(dialog, "Text1(0)", "散客");
    // An emptied balance is stored as 0.00 here and not refused as bad input.
    control<QLineEdit>(dialog, "Text17")->setText("");
    click(dialog, "Command1");
    QCOMPARE(dbs->business.scalar("select 期初结存 from kehu").toString(), QString("0.00"));
    QCOMPARE(doc->combo->count(), 0);
    QCOMPARE(doc->box->text(), QString());
  }

  // The names go straight into the table, past the dialog's 20 character limit. The long one must
  // come back whole, and the one with a quote, semicolon and dashes must be found as plain text,
  // with the table still there afterwards.
  void longAndOddNamesStayIntact() {
    const QString longName = QString("名").repeated(200);
    insert(partners::supplier(), longName, "10001");
    insert(partners::supplier(), "O'Brien; drop table gonyin --", "10002");
    QWidget* list = Forms::show("Gysziliao");
    click(list, "Command6");
    type(Forms::find("GysFind"), "Text2", "O'Brien; drop table gonyin --");
    click(Forms::find("GysFind"), "Command1");
    QCOMPARE(recordsetOf(list).rowCount(), 1);
    QCOMPARE(dbs->business.scalar("select 供应商 from gonyin where 代号 = ?", {"10001"}).toString(), longName);
  }

  void printShowsExactlyTheListedRows_data() { bothKinds_data(); }
  void printShowsExactlyTheListedRows() {
    QFETCH(QString, kind);
    const PartnerKind& k = kindNamed(kind);
    insert(k, "甲", "10001", "0", {{"全称", "甲全称"}});
    insert(k, "乙", "10002");
    // The search leaves 甲 alone in the list, so the missing 乙 shows that the report follows the
    // list and not the table.
    click(listFoundByCode(k, "10001"), "Command5");
    // Compares addresses, which works because partners::supplier() returns the same object on each
    // call.
    const bool isSupplier = &k == &partners::supplier();
    QCOMPARE(driver->reportTitles, QStringList{isSupplier ? "供应商资料报表" : "客户资料报表"});
    QVERIFY(driver->lastReportText.contains(isSupplier ? "供　应　商　档　案" : "客　户　档　案"));
    // The report puts the full name in brackets after the short one.
    QVERIFY(driver->lastReportText.contains("甲[甲全称]"));
    QVERIFY(driver->lastReportText.contains("10001"));
    QVERIFY(!driver->lastReportText.contains("乙"));
  }

  void exportHoldsTheListedRows_data() { bothKinds_data(); }
  void exportHoldsTheListedRows() {
    QFETCH(QString, kind);
    const PartnerKind& k = kindNamed(kind);
    QTemporaryDir dir;
    // The export goes to a temporary folder, which is removed together with its files when this
    // function returns, so the workbook has to be read before then.
    exportgrid::setFolder(dir.path());
    insert(k, "甲", "10001");
    insert(k, "乙", "10002");
    click(listFoundByCode(k, "10001"), "Command7");
    // Put back before the checks, because a failing QCOMPARE returns at once and would leave later
    // exports pointing at a removed folder.
    exportgrid::setFolder({});
    QCOMPARE(driver->opened.size(), 1);
    const QMap<QString, Cell> cells = readCells(driver->opened.first().toLocalFile());
    // In the sheet the caption stands in D1, the column headings in row 3 and the first record in
    // row 4.
    QCOMPARE(cells.value("D1").value, k.listCaption);
    QCOMPARE(cells.value("A3").value, k.nameColumn);
    QCOMPARE(cells.value("A4").value, QString("甲"));
    // Looks through every cell, so neither the partner filtered out nor the internal ID column may
    // turn up anywhere.
    for (const Cell& c : cells) QVERIFY(c.value != "乙" && c.value != "ID");
  }

private:
  // The list after a search by code.
  QWidget* listFoundByCode(const PartnerKind& k, const QString& code) {
    // The find dialog is looked up by name at each step, and confirming it closes it. The returned
    // window is the list itself, now holding just the matching rows, ready for a print or export
    // click.
    QWidget* list = Forms::show(k.listForm);
    click(list, "Command6");
    type(Forms::find(k.findForm), "Text1", code);
    click(Forms::find(k.findForm), "Command1");
    return list;
  }

  // Writes a partner straight into the table, past the dialog's checks, so tests can set up
  // duplicate codes, odd names or codes that are no numbers. Extra columns come in through more,
  // which must not contain 代号, since that column is always listed first and would then appear
  // twice.
  void insert(const PartnerKind& k, const QString& name, const QString& code, const QString& balance = "0",
              const QHash<QString, QString>& more = {}) {
    partners::Values v = more;
    // Name and balance are set after copying more, so the arguments win over entries with the same
    // key.
    v.insert(k.nameColumn, name);
    v.insert("期初结存", balance);
    QStringList cols{"代号"}, marks{"?"};
    QVariantList binds{code};
    // Column, mark and value are appended in the same pass, so they stay matched whatever order
    // the container yields. With no extras the statement has three columns and three marks: the
    // code, the name and the balance.
    for (auto it = v.cbegin(); it != v.cend(); ++it) {
      cols << it.key();
      marks << "?";
      binds << it.value();
    }
    dbs->business.execute("insert into " + k.table + " (" + cols.join(',') + ") values (" + marks.join(',') + ")",
                          binds);
  }
  // The window passed in must be a partner list, as the cast gives null for any other widget. The
  // result refers to the list's own rows and is valid only while that window exists.
  static const QueryModel& recordsetOf(QWidget* list) {
    return dynamic_cast<partners::PartnerList*>(list)->rows();
  }

};

// Provides main() and runs the test slots in order of declaration. The moc output is included
// after it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(PartnersTest)
#include "PartnersTest.moc"
