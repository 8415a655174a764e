// LORVAN_DB_TEST
// Job types and operations of piece and time work through their lists and dialogs: add, rename
// or rate change, find and delete, the duplicate tests per kind, and two workstations at once.
#include <QtTest>

#include <thread>

#include "app/RegisterForms.h"
#include "payroll/JJgz.h"
#include "payroll/JJgzEdit.h"
#include "payroll/JJgx.h"
#include "payroll/JJgxEdit.h"
#include "payroll/PayrollFixture.h"
#include "payroll/PayrollNames.h"
#include "shell/MenuTable.h"
#include "support/Widgets.h"
#include "widgets/form/QueryModel.h"

using testing::click;
using testing::control;
using testing::type;

// Works the lists JJgz and JJgx and their edit dialogs as a user would, for piece and time work,
// then compares the messages, the rows shown and the rows stored in Gjjgz and Gjjgx. Lists are
// opened through the menu items, which fix the kind of work; the dialog takes its kind from the
// list. Each test gets its databases and driver from init and gives them back in cleanup. Existing
// rows are inserted directly and must be there before the list opens. The last test calls the
// payroll functions without any window, from two connections.
Q_DECLARE_METATYPE(PayKind)

class JobTypesTest : public QObject {
  Q_OBJECT
  testing::TestDatabases* dbs = nullptr;
  // Filled by init along with dbs and handed back in cleanup. It records the messages shown and
  // answers questions from its queue.
  testing::ScriptedDriver* driver = nullptr;

  // Goes through dbs at each call because init sets that pointer anew for each test.
  db::Connection& c() { return dbs->business; }
  // Opened as its menu item opens it: a list open already closes with its dialog first.
  template <class T>
  T* openList(const QString& name, PayKind kind) {
    // The menu item decides both window and kind: JJgz with Time gives Jsgz12, JJgx with Piece
    // gives Jjgx11. Any name other than JJgz is taken as JJgx.
    const bool piece = kind == PayKind::Piece;
    const QString item = name == QLatin1String("JJgz") ? (piece ? QStringLiteral("Jjgz11") : QStringLiteral("Jsgz12"))
                                                       : (piece ? QStringLiteral("Jjgx11") : QStringLiteral("Jsgx12"));
    openMenuItem(*menuItem(item));
    // The cast is unchecked, so T must be the class of the form that name stands for.
    return static_cast<T*>(Forms::find(name));
  }
  // Keeps the order of the list, so comparisons with it check the sorting as well as the contents.
  QStringList column(const QueryModel& rows, const QString& name) {
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) out << rows.value(r, name).toString();
    return out;
  }
  // Makes the row current without a click. Row numbers follow the order shown, not the order of
  // insertion.
  void choose(QWidget* list, int row) {
    auto* grid = control<QTableView>(list, QStringLiteral("MSHFlexGrid1"));
    grid->setCurrentIndex(grid->model()->index(row, 0));
  }
  // Inserts past the dialog, so neither trimming nor the duplicate test applies. kind is the
  // stored text, such as 计件工种.
  void jobType(const QString& name, const QString& kind) {
    c().execute(QStringLiteral("insert into Gjjgz (工种, 类型) values (?, ?)"), {name, kind});
  }
  // The kind texts here end in 工序, where those of job types end in 工种. Since no duplicate test
  // runs, a test can store the same pair twice, as modifyChangesTheRateOnly does.
  void operation(const QString& name, const QString& jobType, double rate, const QString& kind = QStringLiteral("计件工序")) {
    c().execute(QStringLiteral("insert into Gjjgx (工序名称, 所属工种, 工价, 类型) values (?, ?, ?, ?)"), {name, jobType, rate, kind});
  }
  // Gives one text per row with the columns joined by a bar, for example 打磨|车工|1000|计件工序.
  QStringList stored(const QString& sql) { return fixture::rowTexts(c(), sql); }

private slots:
  // Runs once before the first test, since the windows are opened and found by their registered
  // names.
  void initTestCase() { registerAllForms(); }
  void init() {
    // Must come first: c() reads dbs, which is null until start has set it.
    fixture::start(dbs, driver);
    fixture::seedPayroll(c());
  }
  void cleanup() {
    // An armed failure is not tied to one connection object, so it could otherwise reach into the
    // next test. Qt Test calls cleanup after a failed test too.
    db::Connection::disarmFaults();
    fixture::finish(dbs, driver);
  }

  void jobTypesAddedPerKind() {
    auto* list = openList<JJgz>(QStringLiteral("JJgz"), PayKind::Piece);
    QCOMPARE(list->windowTitle(), QStringLiteral("计件工种"));
    QVERIFY(control(list, QStringLiteral("MSHFlexGrid1"))->isHidden());   // the empty grid, headed by the columns
    QVERIFY(!control(list, QStringLiteral("MSHFlexGrid2"))->isHidden());
    click(list, QStringLiteral("Command1"));
    auto* d = static_cast<JJgzEdit*>(Forms::find(QStringLiteral("JJgzEdit")));
    QCOMPARE(d->windowTitle(), QStringLiteral("计件工种 添加"));
    QVERIFY(!control(d, QStringLiteral("Command3"))->isHidden());
    // One dialog serves three purposes: Command3 adds, Command1 changes and Command4 finds, and
    // only the button for the present purpose is shown. isHidden tests the widget's own hidden
    // flag, whether or not its window is on screen.
    QVERIFY(control(d, QStringLiteral("Command1"))->isHidden() && control(d, QStringLiteral("Command4"))->isHidden());

    // The blanks around the name are dropped before storing. That is why the plain 车工 typed next
    // counts as a duplicate.
    type(d, QStringLiteral("Text2"), QStringLiteral("  车工 "));
    click(d, QStringLiteral("Command3"));
    QCOMPARE(driver->lastText(), QStringLiteral("添加成功！"));
    QCOMPARE(driver->messages.last().title, QStringLiteral("添加"));
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("Text2"))->text(), QString());   // ready for the next name
    QVERIFY(Forms::find(QStringLiteral("JJgzEdit")));
    QVERIFY(!control(list, QStringLiteral("MSHFlexGrid1"))->isHidden());
    type(d, QStringLiteral("Text2"), QStringLiteral("车工"));
    click(d, QStringLiteral("Command3"));
    QCOMPARE(driver->lastText(), QStringLiteral("已有此工种！"));
    QCOMPARE(driver->messages.last().title, QStringLiteral("添加工种"));
    // Nothing is left of this after trimming, so it is treated as a missing name.
    type(d, QStringLiteral("Text2"), QStringLiteral("  "));
    click(d, QStringLiteral("Command3"));
    QCOMPARE(driver->lastText(), QStringLiteral("请输入完整!"));

    // The other kind holds the same name once too; opening it closes the list and its dialog.
    auto* time = openList<JJgz>(QStringLiteral("JJgz"), PayKind::Time);
    // From here on list and d point to closed windows; time replaces the one, and d is looked up
    // again below.
    click(time, QStringLiteral("Command1"));
    d = static_cast<JJgzEdit*>(Forms::find(QStringLiteral("JJgzEdit")));
    QCOMPARE(d->windowTitle(), QStringLiteral("计时工种 添加"));   // the list's kind travels with the opening
    type(d, QStringLiteral("Text2"), QStringLiteral("车工"));
    click(d, QStringLiteral("Command3"));
    QCOMPARE(driver->lastText(), QStringLiteral("添加成功！"));
    // Both rows carry the same name, so the duplicate test compares name and kind together.
    QCOMPARE(stored(QStringLiteral("select 工种, 类型 from Gjjgz order by ID")),
             (QStringList{"车工|计件工种", "车工|计时工种"}));
  }

  void renameAndDeleteTouchOnlyTheirRow() {
    jobType(QStringLiteral("车工"), QStringLiteral("计件工种"));
    jobType(QStringLiteral("车工"), QStringLiteral("计时工种"));
    jobType(QStringLiteral("钳工"), QStringLiteral("计件工种"));
    operation(QStringLiteral("打磨"), QStringLiteral("车工"), 1);
    auto* list = openList<JJgz>(QStringLiteral("JJgz"), PayKind::Piece);
    // Three job types are stored but two are shown: the 车工 of time work belongs to the other list.
    QCOMPARE(column(list->rows(), QStringLiteral("工种")), (QStringList{"车工", "钳工"}));
    choose(list, 0);
    click(list, QStringLiteral("Command4"));
    auto* d = Forms::find(QStringLiteral("JJgzEdit"));
    QCOMPARE(d->windowTitle(), QStringLiteral("计件工种 修改"));
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("Text2"))->text(), QStringLiteral("车工"));
    click(d, QStringLiteral("Command1"));   // unchanged: it matches its own row
    QCOMPARE(driver->lastText(), QStringLiteral("已有此工种！"));
    QVERIFY(!Forms::find(QStringLiteral("JJgzEdit")));

    // The refused change closed the dialog, unlike a refused add, so the row is chosen and the
    // dialog opened once more.
    choose(list, 0);
    click(list, QStringLiteral("Command4"));
    d = Forms::find(QStringLiteral("JJgzEdit"));
    type(d, QStringLiteral("Text2"), QStringLiteral("铣工 "));
    click(d, QStringLiteral("Command1"));
    QCOMPARE(driver->lastText(), QStringLiteral("修改成功"));
    QCOMPARE(driver->messages.last().title, QStringLiteral("修改"));

    // Looks the row up by its new name instead of relying on it keeping its place after the
    // rename.
    choose(list, column(list->rows(), QStringLiteral("工种")).indexOf(QStringLiteral("铣工")));
    // Only the first delete is cancelled. The second click finds no queued answer, and the
    // driver's default lets it go ahead.
    driver->answers.enqueue(ui::Answer::Cancel);
    click(list, QStringLiteral("Command3"));
    QCOMPARE(driver->lastText(), QStringLiteral("确实要删除[铣工]吗？"));
    QCOMPARE(stored(QStringLiteral("select count(*) from Gjjgz")), QStringList{"3"});
    click(list, QStringLiteral("Command3"));
    // The 车工 of time work is untouched by both the rename and the delete, so the row is not
    // addressed by name alone.
    QCOMPARE(stored(QStringLiteral("select 工种, 类型 from Gjjgz order by ID")),
             (QStringList{"车工|计时工种", "钳工|计件工种"}));
    QCOMPARE(column(list->rows(), QStringLiteral("工种")), QStringList{"钳工"});
    // The operation still names 车工: renaming or deleting a job type does not carry over to the
    // operations that refer to it.
    QCOMPARE(stored(QStringLiteral("select 所属工种 from Gjjgx")), QStringList{"车工"});
  }

  void findMatchesTheWholeName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("exact") << "车工" << QStringList{"车工"};
    QTest::newRow("part of a name") << "车" << QStringList{};
    // Blanks count as no condition. 车工二 is expected first because it was inserted first; by name
    // it would follow 车工.
    QTest::newRow("blank: all of the kind") << "  " << QStringList{"车工二", "车工"};
  }
  void findMatchesTheWholeName() {
    QFETCH(QString, name);
    QFETCH(QStringList, found);
    jobType(QStringLiteral("车工二"), QStringLiteral("计件工种"));
    jobType(QStringLiteral("车工"), QStringLiteral("计件工种"));
    // This row equals the text searched for in the second case but is of the other kind. An empty
    // result there shows that the kind limits the search as well.
    jobType(QStringLiteral("车"), QStringLiteral("计时工种"));
    auto* list = openList<JJgz>(QStringLiteral("JJgz"), PayKind::Piece);
    click(list, QStringLiteral("Command5"));
    auto* d = Forms::find(QStringLiteral("JJgzEdit"));
    QCOMPARE(d->windowTitle(), QStringLiteral("计件工种 查找"));
    type(d, QStringLiteral("Text2"), name);
    click(d, QStringLiteral("Command4"));
    QVERIFY(!Forms::find(QStringLiteral("JJgzEdit")));
    QCOMPARE(column(list->rows(), QStringLiteral("工种")), found);
    // The placeholder grid is hidden exactly when the search found something.
    QCOMPARE(control(list, QStringLiteral("MSHFlexGrid2"))->isHidden(), !found.isEmpty());
  }

  void pickedGoodsCodeIsTheName() {
    auto* list = openList<JJgz>(QStringLiteral("JJgz"), PayKind::Piece);
    click(list, QStringLiteral("Command1"));
    auto* d = static_cast<JJgzEdit*>(Forms::find(QStringLiteral("JJgzEdit")));
    click(d, QStringLiteral("Command5"));
    // Checks only that the picker opens; the goods is then handed to the dialog directly through
    // Addg.
    QVERIFY(Forms::find(QStringLiteral("xianzehp")));
    PickedGoods g;
    // The trailing blank must be gone from the name field already, before anything is stored.
    g.code = QStringLiteral("G1 ");
    d->Addg(g);
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("Text2"))->text(), QStringLiteral("G1"));
    click(d, QStringLiteral("Command3"));
    QCOMPARE(stored(QStringLiteral("select 工种 from Gjjgz")), QStringList{"G1"});
  }

  void operationsAddedPerKind() {
    jobType(QStringLiteral("车工"), QStringLiteral("计件工种"));
    jobType(QStringLiteral("钳工"), QStringLiteral("计时工种"));
    auto* list = openList<JJgx>(QStringLiteral("JJgx"), PayKind::Piece);
    QCOMPARE(list->windowTitle(), QStringLiteral("计件工序"));
    click(list, QStringLiteral("Command1"));
    auto* d = Forms::find(QStringLiteral("JJgxEdit"));
    QCOMPARE(d->windowTitle(), QStringLiteral("计件工序名称添加"));
    auto* jobs = control<QComboBox>(d, QStringLiteral("Combo1"));
    auto* names = control<QComboBox>(d, QStringLiteral("Combo2"));
    // Only the job type of piece work is offered; 钳工 belongs to time work.
    QCOMPARE(jobs->count(), 1);
    QCOMPARE(jobs->itemText(0), QStringLiteral("车工"));
    // Gjjgx is still empty at this point, so the names on offer do not come from the operations
    // already defined.
    QCOMPARE(names->count(), 2);
    QCOMPARE(names->itemText(1), QStringLiteral("抛光"));

    type(d, QStringLiteral("Combo2"), QStringLiteral("打磨"));
    type(d, QStringLiteral("Combo1"), QStringLiteral("车工"));
    // The comma is read as a thousands separator: the row is stored with rate 1000, while the
    // field keeps the text as typed.
    type(d, QStringLiteral("Text2"), QStringLiteral("1,000"));
    click(d, QStringLiteral("Command3"));
    QVERIFY(driver->messages.isEmpty());   // no message confirms an add
    // An add clears just the job type and leaves name and rate standing, so the same operation can
    // go to another job type by filling one field, as the next lines do.
    QCOMPARE(jobs->currentText(), QString());
    QCOMPARE(names->currentText(), QStringLiteral("打磨"));
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("Text2"))->text(), QStringLiteral("1,000"));
    type(d, QStringLiteral("Combo1"), QStringLiteral("车工"));
    click(d, QStringLiteral("Command3"));
    QCOMPARE(driver->lastText(), QStringLiteral("有重复！"));
    QCOMPARE(driver->messages.last().title, QStringLiteral("工序定义"));
    // G1 is not among the job types in Gjjgz, and the add does not ask for it to be.
    type(d, QStringLiteral("Combo1"), QStringLiteral("G1"));   // typed by hand: stored as typed
    click(d, QStringLiteral("Command3"));
    QCOMPARE(stored(QStringLiteral("select 工序名称, 所属工种, 工价, 类型 from Gjjgx order by ID")),
             (QStringList{"打磨|车工|1000|计件工序", "打磨|G1|1000|计件工序"}));
    // Sorted by job type, not by entry: G1 was added second but comes first.
    QCOMPARE(column(list->rows(), QStringLiteral("所属工种")), (QStringList{"G1", "车工"}));

    auto* time = openList<JJgx>(QStringLiteral("JJgx"), PayKind::Time);
    QVERIFY(!Forms::find(QStringLiteral("JJgxEdit")));
    click(time, QStringLiteral("Command1"));
    // Opening the other list closed the earlier dialog, so d has to be fetched again before use.
    d = Forms::find(QStringLiteral("JJgxEdit"));
    QCOMPARE(d->windowTitle(), QStringLiteral("计时工序名称添加"));
    QCOMPARE(control<QComboBox>(d, QStringLiteral("Combo1"))->itemText(0), QStringLiteral("钳工"));
  }

  void rateMustBeANumber_data() {
    QTest::addColumn<QString>("rate");
    // Covers the ways a text can fail to be a number: nothing at all, no digits, a sign with
    // nothing after it, and 1e999, which is well formed but larger than a double can hold.
    QTest::newRow("empty") << "";
    QTest::newRow("letters") << "abc";
    QTest::newRow("lone minus") << "-";
    QTest::newRow("past a double") << "1e999";
  }
  void rateMustBeANumber() {
    QFETCH(QString, rate);
    auto* list = openList<JJgx>(QStringLiteral("JJgx"), PayKind::Piece);
    click(list, QStringLiteral("Command1"));
    auto* d = Forms::find(QStringLiteral("JJgxEdit"));
    // Name and job type are filled in properly, so the rate is the only reason left to refuse.
    type(d, QStringLiteral("Combo2"), QStringLiteral("打磨"));
    type(d, QStringLiteral("Combo1"), QStringLiteral("车工"));
    type(d, QStringLiteral("Text2"), rate);
    click(d, QStringLiteral("Command3"));
    QCOMPARE(driver->lastText(), QStringLiteral("输入错误!"));
    QCOMPARE(stored(QStringLiteral("select count(*) from Gjjgx")), QStringList{"0"});
  }

  void modifyChangesTheRateOnly() {
    // The 打磨 pair is unique and can be changed; the 抛光 pair is stored twice, with rates 2 and 3,
    // for the refusal further down.
    operation(QStringLiteral("打磨"), QStringLiteral("车工"), 1.5);
    operation(QStringLiteral("抛光"), QStringLiteral("车工"), 2);
    operation(QStringLiteral("抛光"), QStringLiteral("车工"), 3);
    auto* list = openList<JJgx>(QStringLiteral("JJgx"), PayKind::Piece);
    choose(list, 0);
    click(list, QStringLiteral("Command2"));
    auto* d = Forms::find(QStringLiteral("JJgxEdit"));
    QCOMPARE(d->windowTitle(), QStringLiteral("计件工序名称修改"));
    // Name and job type are locked because a change applies to the rate alone.
    QVERIFY(!control(d, QStringLiteral("Combo1"))->isEnabled() && !control(d, QStringLiteral("Combo2"))->isEnabled());
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("Text2"))->text(), QStringLiteral("1.5"));
    type(d, QStringLiteral("Text2"), QStringLiteral("2.25"));
    click(d, QStringLiteral("Command1"));
    QVERIFY(!Forms::find(QStringLiteral("JJgxEdit")));
    QCOMPARE(stored(QStringLiteral("select 工序名称, 工价 from Gjjgx order by ID")), (QStringList{"打磨|2.25", "抛光|2", "抛光|3"}));

    choose(list, 1);   // a pair stored twice is refused
    click(list, QStringLiteral("Command2"));
    d = Forms::find(QStringLiteral("JJgxEdit"));
    type(d, QStringLiteral("Text2"), QStringLiteral("9"));
    click(d, QStringLiteral("Command1"));
    QCOMPARE(driver->lastText(), QStringLiteral("有重复！"));
    // Neither of the two rates became 9, so the refusal comes before any write.
    QCOMPARE(stored(QStringLiteral("select 工价 from Gjjgx order by ID")), (QStringList{"2.25", "2", "3"}));
  }

  void operationSearch_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("jobType");
    QTest::addColumn<QStringList>("found");   // 工序名称/所属工种, by job type
    // The list sorts by job type, so 打磨/钳工 comes last although operationSearch inserts it first.
    QTest::newRow("both blank") << "" << "" << QStringList{"打磨/车工", "抛光/车工", "打磨/钳工"};
    QTest::newRow("job type only") << "" << "钳工" << QStringList{"打磨/钳工"};
    QTest::newRow("operation only") << "打磨" << "" << QStringList{"打磨/车工", "打磨/钳工"};
    // 打 is only the beginning of 打磨. With whole texts compared it finds nothing, although the job
    // type fits.
    QTest::newRow("both, whole texts") << "打" << "车工" << QStringList{};
  }
  void operationSearch() {
    QFETCH(QString, name);
    QFETCH(QString, jobType);
    QFETCH(QStringList, found);
    operation(QStringLiteral("打磨"), QStringLiteral("钳工"), 1);
    operation(QStringLiteral("打磨"), QStringLiteral("车工"), 1);
    operation(QStringLiteral("抛光"), QStringLiteral("车工"), 1);
    // A twin of the row above in time work. If the kind were ignored, 打磨/车工 would turn up twice in
    // the results.
    operation(QStringLiteral("打磨"), QStringLiteral("车工"), 1, QStringLiteral("计时工序"));
    auto* list = openList<JJgx>(QStringLiteral("JJgx"), PayKind::Piece);
    click(list, QStringLiteral("Command5"));
    auto* d = Forms::find(QStringLiteral("JJgxEdit"));
    QVERIFY(control(d, QStringLiteral("Text2"))->isHidden());
    type(d, QStringLiteral("Combo2"), name);
    type(d, QStringLiteral("Combo1"), jobType);
    click(d, QStringLiteral("Command4"));
    // Joined as name/job type, since neither column alone identifies a row here.
    QStringList shown;
    for (int r = 0; r < list->rows().rowCount(); ++r)
      shown << list->rows().value(r, QStringLiteral("工序名称")).toString() + "/" + list->rows().value(r, QStringLiteral("所属工种")).toString();
    QCOMPARE(shown, found);
  }

  void deleteRemovesTheCurrentOperation() {
    operation(QStringLiteral("打磨"), QStringLiteral("车工"), 1);
    // Same name and job type as the row to be deleted, so only the kind tells them apart; it has
    // to survive.
    operation(QStringLiteral("打磨"), QStringLiteral("车工"), 1, QStringLiteral("计时工序"));
    operation(QStringLiteral("抛光"), QStringLiteral("车工"), 2);
    auto* list = openList<JJgx>(QStringLiteral("JJgx"), PayKind::Piece);
    choose(list, 0);
    click(list, QStringLiteral("Command3"));
    // The question is still the last message after the delete, so success is not announced
    // separately.
    QCOMPARE(driver->lastText(), QStringLiteral("确实要删除[打磨]-[车工]吗？"));
    QCOMPARE(stored(QStringLiteral("select 工序名称, 类型 from Gjjgx order by ID")), (QStringList{"打磨|计时工序", "抛光|计件工序"}));
  }

  // A failed add keeps what the dialog holds, says why once, and stores nothing.
  void failedAddKeepsTheEntry() {
    auto* list = openList<JJgz>(QStringLiteral("JJgz"), PayKind::Piece);
    click(list, QStringLiteral("Command1"));
    auto* d = Forms::find(QStringLiteral("JJgzEdit"));
    type(d, QStringLiteral("Text2"), QStringLiteral("车工"));
    // Armed only after list and dialog are open. The anchored pattern fails the insert itself and
    // leaves reads of Gjjgz working.
    db::Connection::failMatching(QRegularExpression(QStringLiteral("^insert into Gjjgz")));
    click(d, QStringLiteral("Command3"));
    QVERIFY(driver->lastText().startsWith(QStringLiteral("保存失败：")));
    // Exactly one message: the failure is not followed by a second report or by the success text.
    QCOMPARE(driver->messages.size(), 1);
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("Text2"))->text(), QStringLiteral("车工"));
    QCOMPARE(stored(QStringLiteral("select count(*) from Gjjgz")), QStringList{"0"});
  }

  // Two workstations adding the same name at once store it once; the later one is told.
  void twoWorkstationsAddTheSameName() {
    if (!testing::onPostgres()) QSKIP("workstations meet on a shared PostgreSQL database");
    // Receives the other connection's result, since a lambda cannot return it; the comparisons
    // follow after both sides have finished.
    payroll::Result theirs;
    dbs->meanwhileOnAnother(
        [&] { QCOMPARE(int(payroll::addJobType(c(), PayKind::Piece, QStringLiteral("车工")).outcome), int(payroll::Outcome::Done)); },
        [&](db::Connection& other) { theirs = payroll::addJobType(other, PayKind::Piece, QStringLiteral("车工")); });
    QCOMPARE(int(theirs.outcome), int(payroll::Outcome::Duplicate));
    // The two rates differ, 1 and 2, yet the later add is still a duplicate: the rate plays no
    // part in the test.
    dbs->meanwhileOnAnother(
        [&] { payroll::addOperation(c(), PayKind::Piece, QStringLiteral("打磨"), QStringLiteral("车工"), 1); },
        [&](db::Connection& other) { theirs = payroll::addOperation(other, PayKind::Piece, QStringLiteral("打磨"), QStringLiteral("车工"), 2); });
    QCOMPARE(int(theirs.outcome), int(payroll::Outcome::Duplicate));
    QCOMPARE(stored(QStringLiteral("select count(*) from Gjjgz")), QStringList{"1"});
    // A single row with rate 1 shows that this side's add was kept and that the other one neither
    // added a row nor overwrote the rate.
    QCOMPARE(stored(QStringLiteral("select 工价 from Gjjgx")), QStringList{"1"});
  }
};

QTEST_MAIN(JobTypesTest)
#include "JobTypesTest.moc"
