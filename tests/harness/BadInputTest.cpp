// LORVAN_SHARDS 8
// Hostile input everywhere: every kind of box and editable list, every box the window checks itself
// and every editable line cell of every registered window receives each value of one corpus, then the
// window's action and Enter. Nothing crashes or hangs, a change that was made leaves the data
// consistent, and a reported failure changed no row. A second box of one kind in one window, which the
// window does not check by itself, would only repeat the first's cases: those are counted, not typed.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QSet>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QValidator>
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
  QString kind;         // boxes of one kind take a value alike; empty: a cell, which its grid checks by its column
  bool ownCheck = false;   // the window reacts to what is typed in this box by itself
};

// Whether the window connected to this signal of `o` (a protected member, reached through a
// pointer to member).
struct SignalProbe : QObject {
  static bool connected(const QObject* o, const char* signal) {
    const int i = o->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal).constData());
    if (i < 0) return false;
    bool (QObject::*isConnected)(const QMetaMethod&) const = &SignalProbe::isSignalConnected;
    return (o->*isConnected)(o->metaObject()->method(i));
  }
};

// The signals by which a window reacts to a box's value (Enter that only moves on is one too: it
// cannot be told apart), beyond what Qt itself connects in a bare box of the same class.
bool reacts(const QObject* box, const QObject* bare, std::initializer_list<const char*> names) {
  for (const char* signal : names)
    if (SignalProbe::connected(box, signal) && !SignalProbe::connected(bare, signal)) return true;
  return false;
}

// An event filter the window gave the box (a key filter, an Enter or focus handler) is a plain
// object among its children; Qt's own helpers there are of classes of their own.
bool filtered(const QObject* box) {
  for (const QObject* child : box->children())
    if (child->metaObject() == &QObject::staticMetaObject) return true;
  return false;
}

QString validatorKind(const QValidator* v) {
  if (!v) return QStringLiteral("-");
  QString out = QString::fromLatin1(v->metaObject()->className());
  for (int i = QValidator::staticMetaObject.propertyCount(); i < v->metaObject()->propertyCount(); ++i)
    out += QLatin1Char(' ') + v->metaObject()->property(i).read(v).toString();
  return out;
}

// The characters a box lets through when typed key by key, as a key filter decides.
QString takesKeys(QLineEdit* e) {
  const QSignalBlocker quiet(e);
  const QString text = e->text();
  e->clear();
  QTest::keyClicks(e, "a1.-+ e%");
  const QString taken = e->text();
  e->setText(text);
  return taken;
}

QString kindOf(QLineEdit* e, const char* what, const QValidator* validator) {
  return QStringLiteral("%1 %2 %3 [%4] %5 keys '%6'")
      .arg(QString::fromLatin1(what))
      .arg(e->maxLength())
      .arg(validatorKind(validator), e->inputMask())
      .arg(int(e->echoMode()))
      .arg(takesKeys(e));
}

QList<Target> targetsOf(QWidget* form) {
  QList<Target> out;
  if (!form) return out;
  QLineEdit bareEdit;
  QComboBox bareCombo;
  bareCombo.setEditable(true);
  for (QWidget* w : form->findChildren<QWidget*>()) {
    const QString n = w->objectName();
    if (n.isEmpty() || n.startsWith(QLatin1String("qt_")) || !w->isEnabled()) continue;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      if (!e->isReadOnly() && !qobject_cast<QComboBox*>(w->parentWidget()) && !qobject_cast<QAbstractItemView*>(w->parentWidget()))
        out << Target{n, -1, -1, kindOf(e, "box", e->validator()),
                      filtered(e) || reacts(e, &bareEdit, {"textChanged(QString)", "textEdited(QString)", "editingFinished()",
                                                            "returnPressed()", "inputRejected()"})};
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      if (c->isEditable())
        out << Target{n, -1, -1, kindOf(c->lineEdit(), "list", c->validator()),
                      filtered(c) || filtered(c->lineEdit()) ||
                          reacts(c, &bareCombo, {"editTextChanged(QString)", "currentTextChanged(QString)", "currentIndexChanged(int)",
                                                 "activated(int)", "textActivated(QString)"}) ||
                          reacts(c->lineEdit(), bareCombo.lineEdit(), {"textChanged(QString)", "textEdited(QString)", "editingFinished()",
                                                                       "returnPressed()"})};
    } else if (auto* g = qobject_cast<QTableWidget*>(w)) {
      for (int col = 0; col < g->columnCount(); ++col)
        if (g->rowCount() > 0 && g->item(0, col) && (g->item(0, col)->flags() & Qt::ItemIsEditable))
          out << Target{n, 0, col, {}, false};
    } else if (auto* v = qobject_cast<QTableView*>(w); v && v->model() && v->model()->rowCount() > 0) {
      // A grid over a model of its own: the cells of the first row its model lets a person edit.
      const QAbstractItemModel* m = v->model();
      for (int col = 0; col < m->columnCount(); ++col)
        if (m->index(0, col).flags() & Qt::ItemIsEditable) out << Target{n, 0, col, {}, false};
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
  int boxCases = 0, listCases = 0, cellCases = 0, repeats = 0, repeatedBoxes = 0;

private slots:
  void initTestCase() { registerAllForms(); }
  void cleanupTestCase() {
    printFigure(QStringLiteral("corpus values"), corpus().size(), false);
    printFigure(QStringLiteral("bad-input cases"), boxCases + listCases + cellCases);
    printFigure(QStringLiteral("bad-input cases in boxes"), boxCases);
    printFigure(QStringLiteral("bad-input cases in editable lists"), listCases);
    printFigure(QStringLiteral("bad-input cases in grid cells"), cellCases);
    printFigure(QStringLiteral("bad-input boxes repeating a box of their kind"), repeatedBoxes);
    printFigure(QStringLiteral("bad-input cases skipped as repeats"), repeats);
    QVERIFY2(shardsWithoutFigures().isEmpty(), qPrintable(QStringLiteral("no figures of shard ") + shardsWithoutFigures().join(", ")));
  }

  void everyBoxEveryValue_data() {
    QTest::addColumn<QString>("action");
    int place = 0;
    for (const Action& a : Registry::instance().actions())
      if (a.takesInput && shard().takes(place++)) QTest::newRow(qPrintable(a.name)) << a.name;
  }
  void everyBoxEveryValue() {
    if (shard().figures) QSKIP("the figures step runs no action");
    QFETCH(QString, action);
    const Action& a = *Registry::instance().find(action);
    Watchdog watchdog;
    Session s;
    if (a.seed) a.seed(s);
    a.prepare(s);
    QList<Target> targets = targetsOf(s.form);
    QVERIFY2(!targets.isEmpty(), "no box to type into");
    // Reading the boxes' kinds typed into them: the cases start from the window as prepared.
    s.closeForms();
    a.prepare(s);
    QSet<QString> kinds;
    targets.removeIf([&](const Target& t) {
      if (t.kind.isEmpty() || t.ownCheck) return false;
      if (!kinds.contains(t.kind)) {
        kinds.insert(t.kind);
        return false;
      }
      ++repeatedBoxes;
      repeats += int(corpus().size());
      return true;
    });
    QStringList faults;
    QStringList before;   // the business tables as the case starts; empty: read them again
    for (const Target& t : targets) {
      for (const QString& value : corpus()) {
        const QString what = QStringLiteral("%1 %2(%3,%4) <- %5").arg(action, t.name).arg(t.row).arg(t.column).arg(value.left(20));
        watchdog.begin(what);
        if (!s.form) {
          s.closeForms();
          a.prepare(s);
          before.clear();
        }
        s.driver().reset();
        if (before.isEmpty()) before = dumpAll(s.business(), true);
        if (t.row >= 0)
          typeCell(s.form, t.name, t.row, t.column, value);
        else
          typeInto(s.form, t.name, value);
        a.act(s);
        if (t.row < 0) pressEnterIn(s.form, t.name);
        (t.row >= 0 ? cellCases : t.kind.startsWith(QLatin1String("list")) ? listCases : boxCases)++;
        QStringList after = dumpAll(s.business(), true);
        if (after == before) continue;   // the next case starts from these tables
        const QString broken = consistencyFault(s.business());
        if (!broken.isEmpty()) faults << what + QStringLiteral(": ") + broken;
        for (const QString& m : s.driver().texts())
          if (m.contains(QStringLiteral("失败")))
            faults << what + QStringLiteral(": reported \"") + m + QStringLiteral("\" and changed rows:\n      ") +
                          difference(before, after);
        // The next value starts from the action's window again.
        s.closeForms();
        a.prepare(s);
        before.clear();
      }
    }
    if (faults.size() > 10) faults = faults.mid(0, 10) << QStringLiteral("...");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
  }
};

QTEST_MAIN(BadInputTest)
#include "BadInputTest.moc"
