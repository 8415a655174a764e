/*
 * Drives real windows against freshly seeded databases and checks what is left behind when a
 * single SQL statement fails. A clean run of an action records its statement trace and finds the
 * commit; the fault checks then replay the action, fail a statement chosen by its position, and
 * compare table dumps, window snapshots and messages. This depends on repeatable runs: the clock
 * is pinned, the fixture is the same, and statements are counted only once the window is prepared.
 * The fault and the trace are static state of Connection, so a replay must read its trace and
 * disarm before it dumps tables. The last part splits a run into shards that pass their figures on
 * through files.
 */
#include "harness/Harness.h"

#include <QAbstractButton>
#include <atomic>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <cstdio>

#include "core/DocumentIndex.h"
#include "db/Schema.h"
#include "platform/Clock.h"
#include "platform/Transaction.h"
#include "purchasing/PurchaseFixture.h"
#include "core/DocumentLine.h"
#include "widgets/form/Forms.h"
#include "support/TestDatabases.h"

namespace harness {

using db::Connection;

// The flag is noted before the base driver handles the message, so afterFault[i] belongs to
// messages[i]. The two lists must grow and be cleared together, as reset() does.
ui::Answer Driver::message(const QString& text, const QString& title, ui::Buttons buttons) {
  afterFault << Connection::faultFired();
  return ScriptedDriver::message(text, title, buttons);
}

QStringList Driver::textsAfterFault() const {
  QStringList out;
  for (int i = 0; i < afterFault.size() && i < messages.size(); ++i)
    if (afterFault[i]) out << messages[i].text;
  return out;
}

// ---- the shared fixture

namespace {
void seedShared(Connection& c) {
  fixture::seedPurchasing(c);   // goods G1-G5, 原料仓 and 成品仓, units 个 and 箱, supplier 华丰五金
  // There is no where clause, so each supplier row present gets this code and a zero opening
  // balance. It has to follow seedPurchasing, which inserts the supplier.
  c.execute(QStringLiteral("update gonyin set 代号 = ?, 期初结存 = ?"), {QStringLiteral("10001"), QStringLiteral("0")});
  const QString category = QStringLiteral("insert into leibie (货品类别, tree, nodeno) values (?, ?, 0)");
  c.execute(category, {QStringLiteral("五金"), QStringLiteral("1001")});
  c.execute(category, {QStringLiteral("木材"), QStringLiteral("1002")});
  c.execute(QStringLiteral("insert into gxset (eef, 工序名称, mincen) values (?, ?, ?)"),
            {1, QStringLiteral("打磨"), QStringLiteral("A1")});
  c.execute(QStringLiteral("insert into kehu (客户, 代号, 期初结存) values (?, ?, ?)"),
            {QStringLiteral("东方机械"), QStringLiteral("20001"), QStringLiteral("0")});
  c.execute(QStringLiteral("insert into ygzl (员工编号, 员工名称, 性别, 部门, 基本工资, 是否在职, 业务员) values (?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("E01"), QStringLiteral("李四"), QStringLiteral("男"), QStringLiteral("销售部"), 1000.0,
             QStringLiteral("√"), QStringLiteral("√")});
  c.execute(QStringLiteral("insert into ygbm (部门名称) values (?)"), {QStringLiteral("销售部")});
}

// Handling one event may post another, so a single pass could leave queued work undone; three
// passes let short chains finish.
void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}
}  // namespace

Session::Session() {
  // Document numbers and dates come from this clock. With a fixed day, two sessions running the
  // same action can be compared row by row and statement by statement.
  Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
  dbs_ = std::make_unique<testing::TestDatabases>();
  // The forms reach their databases through the application state, so this has to come before the
  // shared lists are opened and before any form is shown.
  dbs_->installAsAppState();
  seedShared(dbs_->business);
  fixture::openSharedLists(dbs_->business);
  driver_ = std::make_unique<Driver>();
}

// The body runs before the members are destroyed, so the forms unload while the databases and the
// driver they may still call exist.
Session::~Session() { closeForms(); }

db::Connection& Session::business() { return dbs_->business; }
db::Connection& Session::work() { return dbs_->work; }

void Session::closeForms() {
  Forms::unloadAll();
  settle();
  // processEvents() does not deliver deferred deletes when no event loop is running, so they are
  // sent explicitly. Without this, closed forms would stay alive into the next case.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  form.clear();
}

// Registrations run during static initialisation, in no fixed order between source files. A local
// static is built on first use, so it exists whichever registration comes first.
Registry& Registry::instance() {
  static Registry r;
  return r;
}

// The pointer leads into the list itself and may dangle after a later add(), so look actions up
// once registration is over. With duplicate names the first one wins.
const Action* Registry::find(const QString& name) const {
  for (const Action& a : actions_)
    if (a.name == name) return &a;
  return nullptr;
}

// ---- what the checks look at

Outcome fromSave(const docs::SaveOutcome& o) { return {o.status == docs::SaveOutcome::Saved, o.number, o.message}; }

// The transaction lives inside the try block, so an exception from erase() destroys it uncommitted
// before the handler builds its answer. Only refusals and database errors become an Outcome; other
// exceptions pass through to the caller.
Outcome eraseInTransaction(db::Connection& c, const QString& number, const std::function<void()>& erase) {
  try {
    db::Transaction tx(c);
    erase();
    tx.commit();
    return {true, number, {}};
  } catch (const docs::Refusal& r) {
    return {false, number, r.message.isEmpty() ? QStringLiteral("refused") : r.message};
  } catch (const db::DbError& e) {
    return {false, number, e.text};
  }
}

QList<docs::DocumentLine> smallLines(const Shared& shared, QRandomGenerator& rng, const QString& token) {
  QList<docs::DocumentLine> lines;
  // n is drawn once, in the initialiser. bounded(3) yields 0 to 2, hence one to three lines. The
  // goods list must not be empty, and the same goods may be drawn for two lines of one document.
  for (int i = 0, n = 1 + rng.bounded(3); i < n; ++i) {
    docs::DocumentLine l;
    l.code = shared.goods[rng.bounded(int(shared.goods.size()))];
    l.name = QStringLiteral("品名") + l.code;
    l.unit = QStringLiteral("个");
    l.quantity = 1 + rng.bounded(3);
    l.price = 2;
    l.remark = token;
    lines << l;
  }
  return lines;
}

// `type` must open the window and set Session::form, because the save click looks for its button
// there. The lambdas capture by value, since they run long after this call has returned.
void addSaveAndDelete(Registry& r, const QString& form, const std::function<void(Session&)>& type, const QString& deleteButton,
                      const Step& seed) {
  r.add({form + QStringLiteral(" 保存并新增"), form, seed, type, [](Session& s) { clickIn(s.form, QStringLiteral("Command4")); }});
  r.add({form + QStringLiteral(" 删除"), form,
         [seed, type](Session& s) {
           // Calling an empty std::function throws, and the default seed is empty.
           if (seed) seed(s);
           type(s);
           clickIn(s.form, QStringLiteral("Command4"));
           // The document is saved during seeding, then its window is closed, so the delete starts
           // from a window opened anew by prepare. The driver is reset so that messages of this
           // save do not count towards the delete.
           s.closeForms();
           s.driver().reset();
         },
         [form](Session& s) {
           s.form = Forms::show(form);
           // clickIn only acts on a QAbstractButton, so the control named Label9 has to be one for
           // the saved document to appear.
           clickIn(s.form, QStringLiteral("Label9"));
         },
         [deleteButton](Session& s) { clickIn(s.form, deleteButton); }, false});
}

namespace {
// Atomic because workstations on several threads may ask for numbers while the switch is set.
std::atomic<bool> staleNumbers{false};
}

void proposeStaleNumbers(bool on) { staleNumbers = on; }

// The prefix must belong to a registered type, as the lookup result is dereferenced unchecked. A
// database error falls back to the day's first number, while a lookup that yields no number gives
// an empty string.
QString proposedNumber(db::Connection& c, const QString& prefix) {
  if (staleNumbers) return docs::numberHead(prefix, Clock::today()) + QStringLiteral("0001");
  try {
    return docs::nextNumber(c, *docs::typeByPrefix(prefix), Clock::today()).value_or(QString());
  } catch (const db::DbError&) {
    return docs::numberHead(prefix, Clock::today()) + QStringLiteral("0001");
  }
}

QStringList dumpAll(Connection& c, bool business) {
  QStringList out;
  for (const db::TableDef& t : db::allTables()) {
    if ((t.store == db::Store::Business) != business) continue;
    QSqlQuery q = c.select(QStringLiteral("select * from %1").arg(t.name));   // our own table names
    QStringList rows;
    while (q.next()) {
      QStringList cells;
      // A null is written as an empty cell, so a dump does not tell null from empty text.
      for (int i = 0; i < q.record().count(); ++i) cells << (q.isNull(i) ? QString() : q.value(i).toString());
      rows << t.name + QStringLiteral(": ") + cells.join(QLatin1Char('|'));
    }
    // A select without order by promises no row order. Sorting within each table lets two dumps be
    // compared with ==, while the tables keep the schema's order.
    rows.sort();
    out << rows;
  }
  return out;
}

// Looks only at whether a row's text occurs on the other side, not how often: {a} against {a, a}
// gives an empty text. Callers therefore decide with == on the lists and use this only for the
// report.
QString difference(const QStringList& before, const QStringList& after) {
  QStringList lines;
  for (const QString& r : after)
    if (!before.contains(r)) lines << QStringLiteral("+ ") + r.left(160);
  for (const QString& r : before)
    if (!after.contains(r)) lines << QStringLiteral("- ") + r.left(160);
  // Nine differing rows, for example, are reported as the first six and an ellipsis.
  if (lines.size() > 6) lines = lines.mid(0, 6) << QStringLiteral("...");
  return lines.join(QStringLiteral("\n      "));
}

QStringList snapshot(QWidget* form) {
  // A closed window yields one marker entry, so in lostEntries each non-blank entry shown before
  // counts as lost.
  if (!form) return {QStringLiteral("<closed>")};
  QStringList out{QStringLiteral("title=") + form->windowTitle()};
  for (QWidget* w : form->findChildren<QWidget*>()) {
    const QString n = w->objectName();
    // Unnamed widgets and Qt's own inner parts (qt_...) have no stable name by which to match them
    // between two snapshots.
    if (n.isEmpty() || n.startsWith(QLatin1String("qt_"))) continue;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      // The edit inside a combo box is skipped, because the box itself already reports its current
      // text.
      if (!qobject_cast<QComboBox*>(w->parentWidget())) out << n + QLatin1Char('=') + e->text();
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      out << n + QLatin1Char('=') + c->currentText();
    } else if (auto* d = qobject_cast<QDateEdit*>(w)) {
      out << n + QLatin1Char('=') + d->date().toString(Qt::ISODate);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (b->isCheckable()) out << n + QLatin1Char('=') + (b->isChecked() ? QLatin1Char('1') : QLatin1Char('0'));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      out << n + QLatin1Char('=') + l->text();
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
      out << n + QLatin1Char('=') + t->toPlainText();
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
      // The iterator visits nested items too. Tree entries use a colon rather than an equals sign,
      // so the blank-value test in lostEntries normally leaves them alone.
      for (QTreeWidgetItemIterator it(tree); *it; ++it) out << n + QLatin1Char(':') + (*it)->text(0);
    } else if (auto* v = qobject_cast<QTableView*>(w)) {
      const QAbstractItemModel* m = v->model();
      if (!m) continue;
      for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int col = 0; col < m->columnCount(); ++col) cells << m->index(r, col).data().toString();
        out << n + QStringLiteral("[%1]=").arg(r) + cells.join(QLatin1Char('|'));
      }
    }
  }
  return out;
}

// Returns at the first fault found, so an answer does not mean that the later checks passed.
QString consistencyFault(Connection& c) {
  QStringList cols{QStringLiteral("库存数量")};
  for (int i = 1; i <= 40; ++i) cols << QStringLiteral("A%1").arg(i);
  for (const QString& col : cols) {
    // coalesce turns the missing sum of goods without warehouse rows into 0, so such goods must
    // have zero stock. The comparison allows 1e-6 for rounding in sums of doubles.
    QSqlQuery q = c.select(QStringLiteral("select k.货品编码, k.%1, (select coalesce(sum(f.%1), 0) from FCkuchun f "
                                          "where f.货品编码 = k.货品编码) from kuchun k")
                               .arg(col));
    while (q.next())
      if (qAbs(q.value(1).toDouble() - q.value(2).toDouble()) > 1e-6)
        return QStringLiteral("stock of %1 in %2 is %3, its warehouses hold %4")
            .arg(q.value(0).toString(), col, q.value(1).toString(), q.value(2).toString());
  }
  const QVariant twice = c.scalar(QStringLiteral("select 单号 from SearchDG group by 单号 having count(*) > 1 limit 1"));
  if (twice.isValid()) return QStringLiteral("number %1 is indexed twice").arg(twice.toString());
  for (const docs::DocumentType& t : docs::documentTypes()) {
    // A registered type whose line table the schema does not define is skipped, since selecting
    // from it would fail.
    if (!db::findTable(t.lineTable)) continue;
    // Our own table names; the kind is bound.
    const QVariant bare = c.scalar(QStringLiteral("select s.单号 from SearchDG s where s.业务类型 = ? and not exists "
                                                  "(select 1 from %1 l where rtrim(l.单号) = rtrim(s.单号)) limit 1")
                                       .arg(t.lineTable),
                                   {t.kind});
    if (bare.isValid()) return QStringLiteral("%1 %2 has no lines").arg(t.kind, bare.toString());
    const QVariant orphan = c.scalar(QStringLiteral("select l.单号 from %1 l where not exists (select 1 from SearchDG s "
                                                    "where rtrim(s.单号) = rtrim(l.单号) and s.业务类型 = ?) limit 1")
                                         .arg(t.lineTable),
                                     {t.kind});
    if (orphan.isValid()) return QStringLiteral("lines of %1 %2 have no index row").arg(t.kind, orphan.toString());
  }
  return {};
}

// ---- how a person uses a window

namespace {
// A null form or an unknown name gives null, and the input helpers built on this then do nothing;
// scripts can go on after an action has closed its window.
QWidget* named(QWidget* form, const QString& name) {
  if (!form) return nullptr;
  return form->findChild<QWidget*>(name);
}

QLineEdit* openEditor(QTableView* grid, int row, int column) {
  // A table widget's cell without an item takes nothing.
  if (auto* t = qobject_cast<QTableWidget*>(grid); t && !t->item(row, column)) return nullptr;
  const QModelIndex i = grid->model() ? grid->model()->index(row, column) : QModelIndex();
  if (!i.isValid() || !(i.flags() & Qt::ItemIsEditable)) return nullptr;
  grid->setCurrentIndex(i);
  grid->edit(i);
  QLineEdit* editor = nullptr;
  // An earlier editor may still be a child of the viewport while it waits for deletion, so only a
  // visible one is taken. A cell edited by something other than a line edit gives null.
  for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
    if (e->isVisible()) editor = e;
  return editor;
}
}  // namespace

void typeInto(QWidget* form, const QString& name, const QString& text) {
  QWidget* w = named(form, name);
  QLineEdit* e = qobject_cast<QLineEdit*>(w);
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    // A fixed list has no line edit to type into, so the text is taken as the entry to pick; text
    // that is not in the list changes nothing.
    if (!c->isEditable()) {
      chooseIn(form, name, text);
      return;
    }
    e = c->lineEdit();
  }
  // Read-only and disabled boxes are left alone because insert() would change them from code,
  // which a person could not do.
  if (!e || e->isReadOnly() || !e->isEnabled()) return;
  e->setFocus();
  e->selectAll();
  e->insert(text);   // as pasted: the box's validator and length limit apply
}

void chooseIn(QWidget* form, const QString& name, const QString& item) {
  auto* c = qobject_cast<QComboBox*>(named(form, name));
  if (!c) return;
  const int i = c->findText(item);
  if (i < 0) return;
  c->setCurrentIndex(i);
  // setCurrentIndex does not emit activated, which Qt reserves for a user's choice; without this
  // line, handlers connected to it would not run.
  emit c->activated(i);
}

void clickIn(QWidget* form, const QString& name) {
  if (auto* b = qobject_cast<QAbstractButton*>(named(form, name))) {
    if (b->isEnabled()) b->click();
  }
  // Runs even when no button was found or it was disabled, so pending events are handled either
  // way.
  settle();
}

void selectRow(QWidget* form, const QString& grid, int row) {
  if (auto* t = qobject_cast<QTableWidget*>(named(form, grid))) {
    t->setCurrentCell(row, 0);
    // Setting the current cell from code sends no click signal, so it is emitted by hand. The
    // table widget is tested first because it is also a QTableView, and its forms may listen to
    // cellClicked.
    emit t->cellClicked(row, 0);
  } else if (auto* v = qobject_cast<QTableView*>(named(form, grid))) {
    const QModelIndex i = v->model()->index(row, 0);
    v->setCurrentIndex(i);
    emit v->clicked(i);
  }
}

void typeCell(QWidget* form, const QString& grid, int row, int column, const QString& text) {
  auto* t = qobject_cast<QTableView*>(named(form, grid));
  if (!t) return;
  QLineEdit* editor = openEditor(t, row, column);
  if (!editor) return;
  editor->selectAll();
  editor->insert(text);
  // Qt's default delegate commits the text through a queued call after Return, so the model may
  // hold the new value only once settle() has run.
  QTest::keyClick(editor, Qt::Key_Return);
  settle();
}

void pressEnterIn(QWidget* form, const QString& name) {
  QWidget* w = named(form, name);
  if (!w) return;
  // In an editable combo box the keyboard goes to its inner line edit, so Return is sent there to
  // reach handlers connected to that edit.
  if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) w = c->lineEdit();
  QTest::keyClick(w, Qt::Key_Return);
  settle();
}

// ---- the checks

namespace {
bool isWrite(const QString& sql) {
  const QString s = sql.trimmed().left(7).toLower();
  return s.startsWith(QLatin1String("insert")) || s.startsWith(QLatin1String("update")) ||
         s.startsWith(QLatin1String("delete"));
}
}  // namespace

CleanRun runClean(const Action& a) {
  CleanRun out;
  Session s;
  if (a.seed) a.seed(s);
  a.prepare(s);
  // Drops messages and scripted answers left from seeding and preparing, so that only what the act
  // itself causes is recorded.
  s.driver().reset();
  const QStringList before = dumpAll(s.business(), true), workBefore = dumpAll(s.work(), false);
  // Counting starts after the dumps, just before the act. The fault runs arm at the same point,
  // which is what makes position k mean the same statement in both.
  Connection::countStatements();
  a.act(s);
  settle();
  // Read after settle(), so statements run from queued events are included, and before the closing
  // dumps, whose selects do not belong to the action.
  out.trace = Connection::statementTrace();
  Connection::disarmFaults();
  // The work is durable at the business database's commit; an action that keeps only the working
  // database's rows (the host list) at that database's commit.
  for (const Connection* c : {&s.business(), &s.work()}) {
    // The last match wins. For select, write, commit, select at depths 0, 1, 1, 0 the result is
    // index 2; the write inside the transaction is not durable by itself. A write at depth 0 is
    // durable at once and counts as its own commit.
    for (int i = 0; i < out.trace.size(); ++i) {
      const auto& t = out.trace[i];
      if (t.connection != c) continue;
      const bool commit = t.depth == 1 && t.sql.trimmed().compare(QLatin1String("commit"), Qt::CaseInsensitive) == 0;
      if (commit || (t.depth == 0 && isWrite(t.sql))) out.commit = i;
    }
    // The working database is searched only when the business database had no durable statement.
    // If neither had one, commit stays -1.
    if (out.commit >= 0) break;
  }
  out.businessAfter = dumpAll(s.business(), true);
  out.changed = out.businessAfter != before || dumpAll(s.work(), false) != workBefore;
  out.messages = s.driver().texts();
  return out;
}

namespace {

// What a person had entered (every box or cell that was not blank) and the window shows no longer.
// A blank box the form fills with its default on saving lost nothing.
QStringList lostEntries(const QStringList& before, const QStringList& after) {
  QStringList lost;
  for (const QString& entry : before) {
    const int eq = entry.indexOf(QLatin1Char('='));
    // Only the text after the first equals sign counts. "Text1=  " is blank and skipped, but a
    // grid row of empty cells such as "Grid[0]=|" still holds separators and must reappear
    // unchanged.
    if (eq >= 0 && entry.mid(eq + 1).trimmed().isEmpty()) continue;
    if (!after.contains(entry)) lost << entry.left(160);
  }
  if (lost.size() > 6) lost = lost.mid(0, 6) << QStringLiteral("...");
  return lost;
}

// A trace shorter than n gives a shorter list, so comparing two results also catches a run that
// stopped early.
QStringList texts(const QList<Connection::TracedStatement>& trace, int n) {
  QStringList out;
  for (int i = 0; i < n && i < trace.size(); ++i) out << trace[i].sql;
  return out;
}
}  // namespace

FaultReport failEveryStatement(const Action& a) { return failEveryStatement(a, runClean(a)); }

FaultReport failEveryStatement(const Action& a, const CleanRun& clean) {
  FaultReport rep;
  rep.trace = texts(clean.trace, int(clean.trace.size()));
  rep.cleanChanged = clean.changed;
  rep.cleanMessages = clean.messages;
  // commit is an index from 0, so index 2 means three statements to fail. Without a commit the
  // whole trace is tried.
  rep.statements = clean.commit >= 0 ? clean.commit + 1 : int(clean.trace.size());

  std::unique_ptr<Session> s;
  // A failure that changed nothing leaves the window as a person meets it after a failed click, the
  // tables as they were: the next statement fails on that window again, as a person clicks again,
  // while the action takes the clean run's road up to it.
  bool reuseWindow = true, kept = false;
  QStringList afterB, afterW;   // the tables after the last case, when its window is kept
  for (int k = 1; k <= rep.statements; ++k) {
    // The second attempt happens only when the first left the clean run's road. It starts from a
    // new session, so leftovers of earlier cases cannot be the reason if it strays again.
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!s) {
        s = std::make_unique<Session>();
        if (a.seed) a.seed(*s);
      }
      // A window that closed during the previous case cannot be clicked again, so it is prepared
      // anew even though the tables were unchanged.
      const bool reused = kept && s->form;
      kept = false;
      if (!reused) {
        s->closeForms();
        a.prepare(*s);
      }
      s->driver().reset();
      // A kept window continues from the dumps taken after the previous case, which saves dumping
      // both databases again.
      const QStringList beforeB = reused ? afterB : dumpAll(s->business(), true);
      const QStringList beforeW = reused ? afterW : dumpAll(s->work(), false);
      const QStringList shown = snapshot(s->form);
      // Positions count from 1 and start here, so nothing that runs SQL may be put between this
      // call and the act.
      Connection::failStatement(k);
      a.act(*s);
      settle();
      const auto trace = Connection::statementTrace();
      Connection::disarmFaults();
      // A reused fixture must take the clean run's road up to the failing statement.
      if (texts(trace, k) != texts(clean.trace, k)) {
        s.reset();
        // One stray on a kept window ends reuse for all remaining statements; from then on each
        // case prepares its window again.
        if (reused) reuseWindow = false;
        if (attempt == 0) continue;
        rep.faults << QStringLiteral("statement %1: the action ran other statements than its clean run").arg(k);
        break;
      }
      ++rep.failed;
      QStringList problems;
      const QStringList nowB = dumpAll(s->business(), true), nowW = dumpAll(s->work(), false);
      // Before and after are compared within the same session, so whatever prepare itself stored
      // is part of the baseline.
      if (nowB != beforeB) problems << QStringLiteral("business tables changed:\n      ") + difference(beforeB, nowB);
      if (nowW != beforeW) problems << QStringLiteral("working tables changed:\n      ") + difference(beforeW, nowW);
      const QStringList lost = lostEntries(shown, snapshot(s->form));
      if (!lost.isEmpty())
        problems << QStringLiteral("the window lost what was entered:\n      ") + lost.join(QStringLiteral("\n      "));
      const int told = s->driver().messagesAfterFault();
      // Added for each statement that was failed, including those without a problem, so the
      // entries follow the order of the failed cases.
      rep.told << s->driver().textsAfterFault().join(QLatin1String(" / "));
      // Silence is as much a fault as a second message: the user must be told exactly once.
      if (told != 1)
        problems << QStringLiteral("%1 messages instead of one: %2").arg(told).arg(s->driver().texts().join(QLatin1String(" / ")));
      if (!problems.isEmpty()) {
        if (!rep.firstFault) rep.firstFault = k;
        rep.faults << QStringLiteral("statement %1 (%2):\n    %3")
                          .arg(k)
                          .arg(clean.trace[k - 1].sql.left(100), problems.join(QStringLiteral("\n    ")));
      }
      if (nowB != beforeB || nowW != beforeW) {
        s.reset();   // start again from the fixture
      } else if (reuseWindow && problems.isEmpty()) {
        // Only a case without any problem hands its window on. After a lost entry or a wrong
        // message count with unchanged tables, the session stays but the window is opened again.
        kept = true;
        afterB = nowB;
        afterW = nowW;
      }
      break;
    }
  }
  return rep;
}

AfterCommitReport failAfterCommit(const Action& a) { return failAfterCommit(a, runClean(a)); }

AfterCommitReport failAfterCommit(const Action& a, const CleanRun& clean) {
  AfterCommitReport rep;
  // With no commit, or with the commit as the last statement, there is nothing to fail and the
  // report stays not applicable.
  if (clean.commit < 0 || clean.commit + 1 >= clean.trace.size()) return rep;
  rep.applicable = true;
  rep.statement = clean.trace[clean.commit + 1].sql;
  Session s;
  if (a.seed) a.seed(s);
  a.prepare(s);
  s.driver().reset();
  // Turns an index from 0 into a position from 1, one past the commit: with the commit at index 2,
  // the next statement is index 3, which is position 4.
  Connection::failStatement(clean.commit + 2);
  a.act(s);
  settle();
  // Has to be read before disarming. If the fault did not fire, the checks below would be judging
  // an ordinary run, so the report ends there.
  const bool fired = Connection::faultFired();
  Connection::disarmFaults();
  if (!fired) {
    rep.faults << QStringLiteral("the statement after the commit never ran");
    return rep;
  }
  // This session started from the same fixture and day as the clean one, so a failure after the
  // commit must leave identical business tables.
  const QStringList stored = dumpAll(s.business(), true);
  if (stored != clean.businessAfter)
    rep.faults << QStringLiteral("stored otherwise than a clean run:\n      ") + difference(clean.businessAfter, stored);
  if (s.driver().messagesAfterFault() != 1)
    rep.faults << QStringLiteral("%1 messages instead of one: %2")
                      .arg(s.driver().messagesAfterFault())
                      .arg(s.driver().texts().join(QLatin1String(" / ")));
  // Clears the messages and scripted answers of the first click, so the repeated click starts
  // without them.
  s.driver().reset();
  a.act(s);   // the same click again
  settle();
  const QStringList again = dumpAll(s.business(), true);
  if (again != stored) rep.faults << QStringLiteral("the same click stored again:\n      ") + difference(stored, again);
  const QString broken = consistencyFault(s.business());
  if (!broken.isEmpty()) rep.faults << broken;
  return rep;
}

namespace {
// Where shard i (from 0) of N of this program keeps its figures: beside the run's figures file, or in
// the working folder when there is none. The engine is part of the name, so a SQLite and a PostgreSQL
// run of one program may overlap.
QString shardFile(int index, int count) {
  const QString figures = qEnvironmentVariable("LORVAN_FIGURES");
  const QString dir = (figures.isEmpty() ? QStringLiteral("harness-figures.txt") : figures) + QStringLiteral(".d");
  QDir().mkpath(dir);
  // File names count shards from 1, like LORVAN_SHARD: index 0 of 8 ends in "1of8". The writing
  // shard and the figures step both build the name here, so they must run the same program on the
  // same engine.
  return QStringLiteral("%1/%2-%3-%4of%5")
      .arg(dir, QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
           testing::onPostgres() ? QStringLiteral("postgres") : QStringLiteral("sqlite"))
      .arg(index + 1)
      .arg(count);
}

Shard parseShard() {
  Shard out;
  const QString shard = qEnvironmentVariable("LORVAN_SHARD");
  if (shard.isEmpty()) return out;
  const QStringList parts = shard.split(QLatin1Char('/'));
  bool indexOk = false, countOk = false;
  // value() gives an empty string for a missing part, so "3" without a slash fails the number test
  // instead of reading past the list. "2/8" becomes index 1, count 8; "figures/8" becomes index 0
  // with figures set.
  out.count = parts.value(1).toInt(&countOk);
  out.figures = parts.value(0) == QLatin1String("figures");
  out.index = out.figures ? 0 : parts.value(0).toInt(&indexOk) - 1;
  out.part = !out.figures;
  if (parts.size() != 2 || !countOk || out.count < 1 || (out.part && (!indexOk || out.index < 0 || out.index >= out.count)))
    qFatal("LORVAN_SHARD is \"%s\", not \"i/N\" or \"figures/N\"", qPrintable(shard));
  // A shard's figures start empty: a file left by an earlier run that ended early is not counted again.
  if (out.part) QFile::remove(shardFile(out.index, out.count));
  return out;
}

// Opening in append mode for each line keeps what is already there, including figures written by
// other programs. If the file cannot be opened, the line is dropped silently.
void appendLine(const QString& file, const QByteArray& line) {
  if (FILE* f = std::fopen(QFile::encodeName(file).constData(), "a")) {
    std::fputs(line.constData(), f);
    std::fclose(f);
  }
}

// Filled as a side effect of shardsCounted, so shardsWithoutFigures() has something to tell only
// after the figures step has printed a counted figure.
QStringList missingShards;

qint64 shardsCounted(const QString& what) {
  qint64 sum = 0;
  for (int i = 0; i < shard().count; ++i) {
    QFile f(shardFile(i, shard().count));
    if (!f.open(QIODevice::ReadOnly)) {
      const QString name = QStringLiteral("%1/%2").arg(i + 1).arg(shard().count);
      // The files are read again for each figure, so a missing shard turns up repeatedly but is
      // listed once.
      if (!missingShards.contains(name)) missingShards << name;
      continue;
    }
    // The colon and space belong to the prefix, so a figure named "saves" does not also pick up
    // "saves refused". Lines of the same name are added up, 12 and 30 giving 42.
    const QString prefix = what + QStringLiteral(": ");
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
      if (line.startsWith(prefix)) sum += line.mid(prefix.size()).toLongLong();
  }
  return sum;
}
}  // namespace

const Shard& shard() {
  // Parsed once per process. Parsing also removes the shard's old figures file, so doing it again
  // later would erase figures already written.
  static const Shard s = parseShard();
  return s;
}

QStringList shardsWithoutFigures() { return missingShards; }

void printFigure(const QString& what, qint64 count, bool counted) {
  const bool inShard = shard().part;
  // A shard stores its own count for the figures step. Uncounted figures are not stored, as adding
  // up equal values would multiply them by the number of shards.
  if (inShard && counted) appendLine(shardFile(shard().index, shard().count), QStringLiteral("%1: %2\n").arg(what).arg(count).toUtf8());
  if (shard().figures && counted) count += shardsCounted(what);
  const QByteArray line = QStringLiteral("HARNESS %1: %2\n").arg(what).arg(count).toUtf8();
  const QByteArray shown = inShard ? QStringLiteral("HARNESS %1 (shard %2/%3): %4\n")
                                         .arg(what).arg(shard().index + 1).arg(shard().count).arg(count).toUtf8()
                                   : line;
  std::fputs(shown.constData(), stdout);
  std::fflush(stdout);
  // The test runner shows the figures of the whole run at its end; a shard's go into its figures step's.
  const QString file = qEnvironmentVariable("LORVAN_FIGURES");
  // Shards stay out of the run's file, where their partial counts would stand beside the totals
  // written by the figures step.
  if (!file.isEmpty() && !inShard) appendLine(file, line);
}

QStringList corpus() {
  // The entries cover quotes, a LIKE wildcard, SQL separators and comments, line breaks and tabs,
  // excess length, characters that take two UTF-16 units, a formula and outer spaces. Among the
  // numbers, 1e400 exceeds the range of a double (about 1.8e308) and the 30 digits exceed a 64-bit
  // integer.
  return {QStringLiteral("O'Brien \"x\""),
          QStringLiteral("100%"),
          QStringLiteral("a;b"),
          QStringLiteral("x -- y"),
          QStringLiteral("第一行\n第二行"),
          QStringLiteral("a\tb"),
          QString(10000, QLatin1Char('9')),
          QStringLiteral("😀𠀋𪚥"),
          QStringLiteral("=1+1"),
          QStringLiteral("-0"),
          QStringLiteral("1e400"),
          QStringLiteral("NaN"),
          QStringLiteral("123456789012345678901234567890"),
          QStringLiteral("  前后空格  ")};
}

}  // namespace harness
