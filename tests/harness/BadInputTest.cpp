// Hostile input everywhere: every box, editable list and editable line cell of every registered
// window receives each value of one corpus, then the window's action and Enter. Nothing crashes
// or hangs, a change that was made leaves the data consistent, and a reported failure changed no row.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>
#include <atomic>
#include <mutex>
#include <chrono>
#include <thread>

#include "app/RegisterForms.h"
#include "harness/Harness.h"

using namespace harness;

namespace {

struct Target {
  QString name;         // control name
  int row = -1, column = -1;   // a grid cell when row >= 0
};

QList<Target> targetsOf(QWidget* form) {
  QList<Target> out;
  if (!form) return out;
  for (QWidget* w : form->findChildren<QWidget*>()) {
    const QString n = w->objectName();
    if (n.isEmpty() || n.startsWith(QLatin1String("qt_")) || !w->isEnabled()) continue;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      if (!e->isReadOnly() && !qobject_cast<QComboBox*>(w->parentWidget()) && !qobject_cast<QAbstractItemView*>(w->parentWidget()))
        out << Target{n};
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      if (c->isEditable()) out << Target{n};
    } else if (auto* g = qobject_cast<QTableWidget*>(w)) {
      for (int col = 0; col < g->columnCount(); ++col)
        if (g->rowCount() > 0 && g->item(0, col) && (g->item(0, col)->flags() & Qt::ItemIsEditable))
          out << Target{n, 0, col};
    } else if (auto* v = qobject_cast<QTableView*>(w); v && v->model() && v->model()->rowCount() > 0) {
      // A grid over a model of its own: the cells of the first row its model lets a person edit.
      const QAbstractItemModel* m = v->model();
      for (int col = 0; col < m->columnCount(); ++col)
        if (m->index(0, col).flags() & Qt::ItemIsEditable) out << Target{n, 0, col};
    }
  }
  return out;
}

// Aborts the run, naming the case, when one case takes longer than a person would wait.
class Watchdog {
public:
  Watchdog() : thread_([this] { watch(); }) {}
  ~Watchdog() {
    stop_ = true;
    thread_.join();
  }
  void begin(const QString& what) {
    QByteArray b = what.toUtf8();
    std::lock_guard<std::mutex> g(lock_);
    what_ = b;
    since_ = std::chrono::steady_clock::now();
  }

private:
  void watch() {
    while (!stop_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      std::lock_guard<std::mutex> g(lock_);
      if (!what_.isEmpty() && std::chrono::steady_clock::now() - since_ > std::chrono::seconds(120)) {
        std::fprintf(stderr, "hangs: %s\n", what_.constData());
        std::abort();
      }
    }
  }
  std::atomic<bool> stop_{false};
  std::mutex lock_;
  QByteArray what_;
  std::chrono::steady_clock::time_point since_;
  std::thread thread_;
};

}  // namespace

class BadInputTest : public QObject {
  Q_OBJECT
  int cases = 0;

private slots:
  void initTestCase() { registerAllForms(); }
  void cleanupTestCase() {
    printFigure(QStringLiteral("corpus values"), corpus().size());
    printFigure(QStringLiteral("bad-input cases"), cases);
  }

  void everyBoxEveryValue_data() {
    QTest::addColumn<QString>("action");
    for (const Action& a : Registry::instance().actions())
      if (a.takesInput) QTest::newRow(qPrintable(a.name)) << a.name;
  }
  void everyBoxEveryValue() {
    QFETCH(QString, action);
    const Action& a = *Registry::instance().find(action);
    Watchdog watchdog;
    Session s;
    if (a.seed) a.seed(s);
    a.prepare(s);
    const QList<Target> targets = targetsOf(s.form);
    QVERIFY2(!targets.isEmpty(), "no box to type into");
    QStringList faults;
    for (const Target& t : targets) {
      for (const QString& value : corpus()) {
        const QString what = QStringLiteral("%1 %2(%3,%4) <- %5").arg(action, t.name).arg(t.row).arg(t.column).arg(value.left(20));
        watchdog.begin(what);
        if (!s.form) {
          s.closeForms();
          a.prepare(s);
        }
        s.driver().reset();
        const QStringList before = dumpAll(s.business(), true);
        if (t.row >= 0)
          typeCell(s.form, t.name, t.row, t.column, value);
        else
          typeInto(s.form, t.name, value);
        a.act(s);
        if (t.row < 0) pressEnterIn(s.form, t.name);
        ++cases;
        const QStringList after = dumpAll(s.business(), true);
        if (after == before) continue;
        const QString broken = consistencyFault(s.business());
        if (!broken.isEmpty()) faults << what + QStringLiteral(": ") + broken;
        for (const QString& m : s.driver().texts())
          if (m.contains(QStringLiteral("失败")))
            faults << what + QStringLiteral(": reported \"") + m + QStringLiteral("\" and changed rows:\n      ") +
                          difference(before, after);
        // The next value starts from the action's window again.
        s.closeForms();
        a.prepare(s);
      }
    }
    if (faults.size() > 10) faults = faults.mid(0, 10) << QStringLiteral("...");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
  }
};

QTEST_MAIN(BadInputTest)
#include "BadInputTest.moc"
