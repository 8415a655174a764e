#pragma once
// The reliability harness: every document type and master window registers its actions here
// (a save, a delete, an add, a change) as a short script a person would follow, and the harness
// tests run them all: every statement failing once, a failure right after the commit, hostile
// input in every box, eight workstations at once and a killed process.
//
// Joining takes one block in the area's tests/<area>/<Name>Actions.cpp:
//
//   LORVAN_ACTIONS(receipt) {
//     r.add({"shouhuo 保存", "shouhuo", seedNothing, openAndType, clickSave});
//   }
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/Connection.h"
#include "support/ScriptedDriver.h"

namespace testing {
class TestDatabases;
}
namespace docs {
struct SaveOutcome;
struct DocumentLine;
}

namespace harness {

// A scripted dialog driver that also notes whether each message came after the injected fault.
class Driver : public testing::ScriptedDriver {
public:
  QList<bool> afterFault;
  ui::Answer message(const QString& text, const QString& title, ui::Buttons buttons) override;
  int messagesAfterFault() const { return int(afterFault.count(true)); }
  QStringList textsAfterFault() const;
  void reset() {
    messages.clear();
    afterFault.clear();
    answers.clear();
  }
};

// Messages from any thread are recorded, never shown (the concurrent and killed-process runs).
class QuietDriver : public ui::Driver {
public:
  QuietDriver() { ui::setDriver(this); }
  ~QuietDriver() override { ui::setDriver(nullptr); }
  ui::Answer message(const QString& text, const QString&, ui::Buttons) override {
    QMutexLocker g(&lock);
    texts << text;
    return ui::Answer::Yes;
  }
  std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
  QString chooseFolder(const QString&, const QString&) override { return {}; }
  QString chooseFile(const QString&, const QString&, bool) override { return {}; }
  void showReport(const QString&, const QTextDocument&) override {}
  void openExternal(const QUrl&) override {}
  QMutex lock;
  QStringList texts;
};

// One fresh pair of databases with the shared fixture (goods, warehouses, units, categories,
// processes, a supplier, a customer, an employee), the shared lists, a pinned day and the driver.
class Session {
public:
  Session();
  ~Session();
  db::Connection& business();
  db::Connection& work();
  testing::TestDatabases& dbs() { return *dbs_; }
  Driver& driver() { return *driver_; }
  QPointer<QWidget> form;   // the window the action types into and clicks (a list or its dialog)
  QString note;             // carried from an action's prepare to its act (a number, a name)
  void closeForms();        // every form unloaded, as the close boxes would

private:
  std::unique_ptr<testing::TestDatabases> dbs_;
  std::unique_ptr<Driver> driver_;
};

using Step = std::function<void(Session&)>;

struct Action {
  QString name;      // "shouhuo 保存": the form and what the step does
  QString form;      // the registered form it works in; empty for a service-level toy
  Step seed;         // rows beyond the shared fixture (may be empty)
  Step prepare;      // opens the window and enters what a person enters; sets Session::form
  Step act;          // the step under test: a click, as a person makes it
  bool takesInput = true;   // the bad-input run types into its window (saves, adds, changes)
};

// A document type's service steps for the concurrent and the killed-process runs.
struct Outcome {
  bool ok = false;
  QString number;    // the document's number
  QString message;   // why it was refused or failed
};
struct Shared {   // the rows every workstation draws from
  QStringList goods, warehouses, suppliers;
};
struct ConcurrentDocument {
  QString kind;            // SearchDG.业务类型
  QString lineTable;       // its stored lines
  QString tokenColumn;     // a line column that carries the token of the action that saved it
  // Saves one document of random lines whose token column holds `token`.
  std::function<Outcome(db::Connection&, const Shared&, QRandomGenerator&, const QString& token)> save;
  std::function<Outcome(db::Connection&, const QString& number)> erase;
  // Stock each stored document posted, per warehouse and goods (a receipt raises, an issue lowers).
  std::function<QMap<QPair<QString, QString>, double>(db::Connection&)> posted;
};

// Service steps the document registrations share.
Outcome fromSave(const docs::SaveOutcome& outcome);
// Runs `erase` in one transaction; a refusal or failure leaves everything as it was.
Outcome eraseInTransaction(db::Connection& c, const QString& number, const std::function<void()>& erase);
// One to three lines of the shared goods ("品名" + code, unit 个, price 2, one to three of each),
// `token` in their remark.
QList<docs::DocumentLine> smallLines(const Shared& shared, QRandomGenerator& rng, const QString& token);
// Today's next free number of the type, or its first one when that cannot be read (the save re-checks it).
QString proposedNumber(db::Connection& c, const QString& prefix);
// While on, every proposed number is the day's first, as a form left open all day would propose:
// saves meet numbers taken meanwhile, at the re-check and at the unique index.
void proposeStaleNumbers(bool on);

class Registry;
// The two actions of a document window: "<form> 保存并新增" on a document typed by `type`, and
// "<form> 删除" of such a document saved, shown by 前单 and deleted by `deleteButton`. `seed` adds
// the rows the typing needs: the save's own seed, and run before the typing of the delete.
void addSaveAndDelete(Registry& r, const QString& form, const std::function<void(Session&)>& type,
                      const QString& deleteButton = QStringLiteral("Command5"), const Step& seed = {});

class Registry {
public:
  static Registry& instance();
  void add(Action action) { actions_ << std::move(action); }
  void add(ConcurrentDocument document) { documents_ << std::move(document); }
  const QList<Action>& actions() const { return actions_; }
  const QList<ConcurrentDocument>& documents() const { return documents_; }
  const Action* find(const QString& name) const;

private:
  QList<Action> actions_;
  QList<ConcurrentDocument> documents_;
};

struct Registration {
  explicit Registration(void (*fn)(Registry&)) { fn(Registry::instance()); }
};

#define LORVAN_ACTIONS(name)                                                        \
  static void lorvan_actions_##name(harness::Registry& r);                          \
  static const harness::Registration lorvan_actions_reg_##name(lorvan_actions_##name); \
  static void lorvan_actions_##name(harness::Registry& r)

// ---- what the checks look at

// Every row of every table of one database (the tables the schema defines), sorted, as text.
QStringList dumpAll(db::Connection& c, bool business);
// The lines of `after` missing from `before` and the other way round, for a short report.
QString difference(const QStringList& before, const QStringList& after);
// What a window shows a person: every box, list, check, date and grid cell, by name.
QStringList snapshot(QWidget* form);
// Empty when consistent, else what is wrong: stock equals its warehouse rows (plain and every
// process column), SearchDG numbers unique, every index row has its lines and all lines their
// index row, for every registered document type.
QString consistencyFault(db::Connection& business);

// ---- how a person uses a window

void typeInto(QWidget* form, const QString& name, const QString& text);   // a box or an editable list
void chooseIn(QWidget* form, const QString& name, const QString& item);   // an entry of a list
void clickIn(QWidget* form, const QString& name);                          // nothing when it is gone
void selectRow(QWidget* form, const QString& grid, int row);
// Types into a grid cell through its editor and presses Enter, as a person does.
void typeCell(QWidget* form, const QString& grid, int row, int column, const QString& text);
void pressEnterIn(QWidget* form, const QString& name);

// ---- the checks

struct FaultReport {
  int statements = 0;    // K: statements up to and including the commit
  int failed = 0;        // runs with one statement failed
  QStringList faults;    // what went wrong, one entry per failed statement that broke a promise
  QStringList told;      // per failed statement, what was told after the fault (joined by " / ")
  int firstFault = 0;    // the first statement whose failure broke a promise, 0 when none
  QStringList trace;     // the clean run's statements
  bool cleanChanged = false;   // the clean run stored something (the script reached its window)
  QStringList cleanMessages;
};
// The action run once without a fault, in a fresh session.
struct CleanRun {
  QList<db::Connection::TracedStatement> trace;
  int commit = -1;             // index of the last statement that made business work (or else a work table) durable
  QStringList businessAfter;   // what the business tables held afterwards
  bool changed = false;        // it stored something
  QStringList messages;
};
CleanRun runClean(const Action& action);

// Runs the action clean to count its statements (or takes that run), then once per statement with
// that one failing.
FaultReport failEveryStatement(const Action& action);
FaultReport failEveryStatement(const Action& action, const CleanRun& clean);

struct AfterCommitReport {
  bool applicable = false;   // the action runs a statement after its commit
  QString statement;         // the statement that failed
  QStringList faults;
};
// Fails the first statement after the commit: the work is stored once, the user told once, and
// the same click again stores nothing more.
AfterCommitReport failAfterCommit(const Action& action);
AfterCommitReport failAfterCommit(const Action& action, const CleanRun& clean);

// ---- a run in shards

// LORVAN_SHARD="i/N" (1 <= i <= N) makes a harness test run only its i-th share of the registered
// actions (those whose place modulo N is i - 1), so CTest runs the N shares side by side;
// "figures/N" runs none and prints what the N shares counted, added up. Unset: one program runs all.
struct Shard {
  int index = 0;          // from 0
  int count = 1;
  bool part = false;      // one of the shares
  bool figures = false;   // the figures step of a run in shards
  bool takes(int place) const { return !figures && place % count == index; }
};
const Shard& shard();

// Figures of the run, printed at the end of a harness test. A shard keeps what it counted for the
// figures step, which prints each figure as its own count plus the shards'; a figure that is not
// counted (the same in every shard) is printed as it is.
void printFigure(const QString& what, qint64 count, bool counted = true);
// The shards whose figures the figures step did not find (a shard that ended early), for its report.
QStringList shardsWithoutFigures();

// The hostile corpus every box and cell receives.
QStringList corpus();

}  // namespace harness
