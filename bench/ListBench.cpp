// Opening and filtering the goods picker and the goods list over 100,000 goods, as the user does
// it, and reading the picker to its last row.
//   list_bench                 SQLite in a temporary folder
//   list_bench 127.0.0.1:5432  a new database on that PostgreSQL server (role from PGUSER)
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/Session.h"
#include "core/GoodsFind.h"
#include "db/Schema.h"
#include "masterdata/kuchun_ziliao.h"
#include "masterdata/xianzehp.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "widgets/form/Forms.h"
#include "widgets/form/Pickers.h"

// Fills a fresh database with made-up categories and goods, then drives the two real forms without
// a visible window and prints how long each user action takes. Each measured action passes through
// one helper, which repeats it, takes the median time and then reads the row count from the form's
// grid. The steps share the open forms and their filter boxes, so their order matters: an open
// step leaves its form up for the filters after it. The session has to be attached and the data
// generated before the first form opens, and the forms are unloaded before the connection closes.
void register_masterdata();

namespace {
const int kGoods = 100000, kTops = 20, kRuns = 7;
// Order counts: goods take these by number modulo 4, so the last one falls on every fourth good,
// and leaving it out gives the picker its 75,000.
const QStringList kAttributes{QStringLiteral("生产产品"), QStringLiteral("原材料"), QStringLiteral("半成品"),
                              QStringLiteral("辅助材料")};

// Pads to two digits, so 3 gives 类别03. The category steps look up the same text.
QString topName(int t) { return QStringLiteral("类别%1").arg(t, 2, 10, QLatin1Char('0')); }

// 20 top categories with two sub-categories each; the goods spread over all 60.
void generate(db::Connection& c) {
  db::Transaction tx(c);
  QStringList categories;
  for (int t = 1; t <= kTops; ++t) {
    // A sub-category's tree starts with its parent's: category 3 has 1003 and its first
    // sub-category 10031001.
    const QString tree = QString::number(1000 + t);
    c.execute(QStringLiteral("insert into leibie (货品类别, 说明, tree, nodeno) values (?, '', ?, ?)"), {topName(t), tree, t});
    categories << topName(t);
    for (int s = 1; s <= 2; ++s) {
      const QString name = topName(t) + QStringLiteral("-%1").arg(s);
      c.execute(QStringLiteral("insert into leibie (货品类别, 说明, tree, nodeno) values (?, '', ?, ?)"),
                {name, tree + QString::number(1000 + s), t * 10 + s});
      categories << name;
    }
  }
  // kGoods must stay a multiple of this, because the loop below always binds a full batch. 100
  // rows of six values make 600 binds a statement, and 1,000 statements in all.
  constexpr int perStatement = 100;
  QString sql = QStringLiteral("insert into kuchun (货品编码, 品名规格, 单价, 货品类别, 单位, 货品属性) values ");
  for (int i = 0; i < perStatement; ++i) sql += (i ? QStringLiteral(",") : QString()) + QStringLiteral("(?, ?, ?, ?, ?, ?)");
  for (int g = 0; g < kGoods; g += perStatement) {
    QVariantList binds;
    // 7919 shares no factor with 100,000, so the names are all different but run in another order
    // than the codes: good 1 is named 货品007919. Categories repeat every 60 goods, so 类别03 and its
    // two sub-categories hold 1,667 each, 5,001 together.
    for (int i = g; i < g + perStatement; ++i)
      binds << QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0'))
            << QStringLiteral("货品%1").arg((i * 7919) % kGoods, 6, 10, QLatin1Char('0')) << 1.0 + i % 97
            << categories.at(i % categories.size()) << QStringLiteral("个") << kAttributes.at(i % 4);
    c.execute(sql, binds);
  }
  tx.commit();
  // Refreshes the planner's statistics after the bulk load, so that queries are not planned as if
  // the tables were still empty.
  c.execute(QStringLiteral("analyze"));
}

// Sorts its own copy. With seven runs it returns the fourth smallest, so one slow outlier does not
// shift the result; an empty list is not allowed.
double median(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v.at(v.size() / 2);
}

// Median milliseconds of `step`, each run after `prepare` (not timed).
double timed(const std::function<void()>& prepare, const std::function<void()>& step) {
  QList<double> ms;
  QElapsedTimer t;
  for (int run = 0; run < kRuns; ++run) {
    prepare();
    t.start();
    step();
    ms << t.nsecsElapsed() / 1e6;
  }
  return median(ms);
}

QAbstractItemModel* gridModel(QWidget* form) {
  // The form must be open and hold a grid of this name, as neither lookup is checked for null.
  return form->findChild<QTableView*>(QStringLiteral("MSHFlexGrid1"))->model();
}

// Times `step` and prints it with the rows the form's grid shows afterwards.
void report(const char* what, const std::function<QWidget*()>& form, const std::function<void()>& prepare,
            const std::function<void()>& step) {
  const double ms = timed(prepare, step);
  // The form is looked up only now because an open step replaces it on each run. The count covers
  // the rows the model has loaded so far, which can be fewer than those that match.
  std::printf("  %-34s %7.1f ms  (%d rows shown)\n", what, ms, gridModel(form())->rowCount());
}
}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform plugin when constructed. A value
  // already set by the user wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The offscreen platform's notes about window hints are no news here.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtWarningMsg && type != QtInfoMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
  });
  QApplication app(argc, argv);
  QTemporaryDir dir;
  db::Target target{db::Engine::Sqlite, dir.path() + QStringLiteral("/bench.db"), {}, -1};
  if (argc > 1) {
    const QStringList hp = QString::fromLocal8Bit(argv[1]).split(':');
    // The process id in the name keeps runs at the same time on one server apart.
    target = {db::Engine::Postgres, hp.value(0), QStringLiteral("lorvan_listbench_%1").arg(QCoreApplication::applicationPid()),
              hp.value(1).toInt()};
  }
  db::Connection c;
  if (!c.open(target)) {
    std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(target.describe()), qPrintable(c.lastError()));
    return 1;
  }
  const QString err = db::createDatabase(c, db::Store::Business);
  if (!err.isEmpty()) {
    std::fprintf(stderr, "schema: %s\n", qPrintable(err));
    return 1;
  }
  app::session().attach(c);
  register_masterdata();
  QElapsedTimer t;
  t.start();
  generate(c);
  std::printf("%s: %d goods in %d categories generated in %lld ms (median of %d runs below)\n",
              c.isSqlite() ? "SQLite" : "PostgreSQL", kGoods, kTops * 3, t.elapsed(), kRuns);

  // The goods picker, opened as a document opens it for the stock issue (three of the four
  // attributes: 75,000 goods).
  const QString picker = QStringLiteral("xianzehp");
  std::printf("goods picker (xianzehp)\n");
  // Serves as the untimed preparation, so every run opens the picker anew; the last one stays open
  // for the filter steps.
  auto closePicker = [&] { Forms::unload(picker); };
  auto pickerForm = [&] { return Forms::find(picker); };
  report("open", pickerForm, closePicker, [&] { openGoodsPicker(nullptr, PickerGoods::AllButAuxiliary); });
  auto* code = Forms::find(picker)->findChild<QLineEdit*>(QStringLiteral("Text1"));
  report("code filter (typing B05)", pickerForm, [] {}, [&] {
    code->setText(QStringLiteral("B05"));   // the handler reads the box, as typing leaves it
    // setText does not emit textEdited, so the signal is sent by hand. That also fires the handler
    // on repeat runs, where the text no longer changes.
    emit code->textEdited(code->text());
  });
  auto* name = Forms::find(picker)->findChild<QLineEdit*>(QStringLiteral("Text2"));
  // The code box still holds B05 here, since nothing in this function clears it.
  report("name filter (typing 货品05)", pickerForm, [] {}, [&] {
    name->setText(QStringLiteral("货品05"));
    emit name->textEdited(name->text());
  });
  auto* category = Forms::find(picker)->findChild<QComboBox*>(QStringLiteral("Combo1"));
  const int top = category->findText(topName(3));
  report("category filter (类别03 and below)", pickerForm, [] {}, [&] {
    category->setCurrentIndex(top);
    // A change of index from code does not emit activated, which Qt keeps for the user's choice.
    emit category->activated(top);
  });
  {
    QAbstractItemModel* m = gridModel(Forms::find(picker));
    category->setCurrentIndex(0);
    emit category->activated(0);
    // Restarted after the category is set back, so only the fetching counts. This is a single
    // pass, not a median, as a second one would find nothing left to fetch.
    t.restart();
    while (m->canFetchMore({})) m->fetchMore({});
    std::printf("  %-34s %7.1f ms  (%d rows)\n", "scroll on to the last row", t.nsecsElapsed() / 1e6, m->rowCount());
  }
  closePicker();

  // The goods list: empty until a find; then the find's goods by name.
  const QString list = QStringLiteral("kuchun_ziliao");
  std::printf("goods list (kuchun_ziliao)\n");
  auto listForm = [&] { return Forms::find(list); };
  report("open", listForm, [&] { Forms::unload(list); }, [&] { Forms::show(list); });
  // The cast is unchecked and relies on the form name above belonging to this class.
  auto* goods = static_cast<kuchun_ziliao*>(Forms::find(list));
  const QString allWarehouses = QStringLiteral("<全部仓库>"), allCategories = QStringLiteral("<全部货品类别>");
  report("find by code (B050000)", listForm, [] {},
         [&] { goods->FindKC({allWarehouses, allCategories, {}, QStringLiteral("B050000"), {}}); });
  report("find by category (类别03 and below)", listForm, [] {},
         [&] { goods->FindKC({allWarehouses, topName(3), {}, {}, {}}); });
  report("find all goods", listForm, [] {}, [&] { goods->FindKC({allWarehouses, allCategories, {}, {}, {}}); });
  Forms::unloadAll();

  app::session().detach(c);
  c.close();
  // PostgreSQL refuses to drop a database that still has connections or is the current one, hence
  // the close above and a second connection to postgres.
  if (target.engine == db::Engine::Postgres) {
    db::Connection admin;
    db::Target t2 = target;
    t2.database = QStringLiteral("postgres");
    if (admin.open(t2, false)) admin.tryExecute(QStringLiteral("drop database if exists %1").arg(target.database));
  }
  return 0;
}
