// LORVAN_DB_TEST
// Every registered form and report opened in a logged-in main window on a 1366×768 screen, over a
// business database with data in every master table and documents of every type: child windows
// at a usable size inside the work area, cascading; dialogs owned by the window they came from,
// modal to it and inside it; every report builds. A window keeps its state and stays reachable
// across the dialogs and lists it opens, and a closing window hands the front to the one used before
// it; no grid cuts a cell; over long names, every window, once filled, shows all its visible columns inside it and no
// internal ID. Set LORVAN_SCREENSHOTS to a folder to get pictures of a few forms.
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include "admin/Backup.h"
#include "app/RegisterForms.h"
#include "platform/Clock.h"
#include "platform/Question.h"
#include "shell/DuvaDe.h"
#include "app/LoggedInDesk.h"
#include "shell/LoginFixture.h"
#include "support/Populated.h"
#include "support/Reports.h"
#include "core/DocumentIndex.h"
#include "core/Protocols.h"
#include "masterdata/kuchun_ziliao.h"
#include "widgets/document/DocumentForm.h"
#include "widgets/document/SourceChooser.h"

using testing::formsOfKind;
using testing::LoggedIn;
using testing::LoginFixture;

namespace {


QString describe(const QRect& r) { return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// The frame a form shows in: its child-window frame, or the form itself.
QWidget* frameOf(QWidget* form) {
  auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
  return sub ? static_cast<QWidget*>(sub) : form;
}

// Where a window stands and how: its frame's geometry and whether it is maximized.
QString stateOf(QWidget* form) {
  QWidget* frame = frameOf(form);
  return describe(frame->geometry()) + (frame->isMaximized() ? QStringLiteral(" maximized") : QString());
}

// The child window lies inside the work area, and the frame's own windows (the navigation panel,
// the message centre) do not cover it.
QString reachableFault(QWidget* form) {
  auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
  if (!sub) return {};
  QMdiArea* area = LoggedIn::area();
  if (!sub->isMaximized() && !area->viewport()->rect().contains(sub->geometry()))
    return QStringLiteral("outside the work area at ") + describe(sub->geometry());
  const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
  for (qsizetype i = stack.indexOf(sub) + 1; i < stack.size(); ++i)
    if (stack[i]->isVisible() && stack[i]->geometry().intersects(sub->geometry()) &&
        QStringList{QStringLiteral("daohan"), QStringLiteral("Gsxxzx")}.contains(stack[i]->widget()->objectName()))
      return QStringLiteral("under ") + stack[i]->widget()->objectName();
  return {};
}

// The heading row of a grid or a tree.
QHeaderView* headerOf(QAbstractItemView* view) {
  if (auto* table = qobject_cast<QTableView*>(view)) return table->horizontalHeader();
  if (auto* tree = qobject_cast<QTreeView*>(view)) return tree->header();
  return nullptr;
}

// The grids and trees a window shows, with their columns shown (neither hidden nor of no width).
QList<QPair<QAbstractItemView*, QList<int>>> shownColumns(QWidget* window) {
  QList<QPair<QAbstractItemView*, QList<int>>> out;
  for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
    QHeaderView* h = headerOf(view);
    if (!h || !view->isVisible() || !view->model() || view->window() != window->window()) continue;
    QList<int> columns;
    for (int c = 0; c < view->model()->columnCount(); ++c)
      if (!h->isSectionHidden(c) && h->sectionSize(c) > 1) columns << c;
    out << qMakePair(view, columns);
  }
  return out;
}

// Visible cells of the grids of a window whose text does not fit their column, as "row,column: text".
QStringList cutCells(QWidget* window) {
  QStringList cut;
  for (const auto& [view, columns] : shownColumns(window)) {
    const QAbstractItemModel* m = view->model();
    QHeaderView* h = headerOf(view);
    auto* table = qobject_cast<QTableView*>(view);
    for (int c : columns) {
      // The lists that show every column of their table (the operation log's rising number among
      // them), the books, the sales, goods and supplier summaries, the two name grids and the movement reports' line
      // numbers show ID by design; no other grid does.
      static const QStringList showId{"KeHuziliao", "Gysziliao", "YgzlD",  "YgbmD",    "YglbD",
                                      "RziG",      "Khxshzb", "CKxshzbb", "LLhzB", "TLhzBB",
                                      "CPjchzb",    "DbmxB",     "Spxshzb",  "Spcghzb", "Gysghhzb"};
      if (!showId.contains(window->objectName()) &&
          m->headerData(c, Qt::Horizontal).toString().trimmed().compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0)
        cut << QStringLiteral("%1 shows the internal ID in column %2").arg(view->objectName()).arg(c);
      if (!table) {   // a tree: its open branches, indented
        if (view->sizeHintForColumn(c) > h->sectionSize(c))
          cut << QStringLiteral("%1 column %2 cuts its texts").arg(view->objectName()).arg(c);
      } else {
        // A cell's text has the column's width less the grid line.
        const int room = h->sectionSize(c) - (table->showGrid() ? 1 : 0);
        for (int r = 0; r < std::min(m->rowCount(), 40); ++r) {
          const QModelIndex i = m->index(r, c);
          if (table->isRowHidden(r) || m->data(i).toString().isEmpty()) continue;
          if (view->sizeHintForIndex(i).width() > room)
            cut << QStringLiteral("%1 %2,%3: %4").arg(view->objectName()).arg(r).arg(c).arg(m->data(i).toString());
        }
      }
      if (h->sectionSizeHint(c) > h->sectionSize(c))
        cut << QStringLiteral("%1 heading %2: %3").arg(view->objectName()).arg(c).arg(m->headerData(c, Qt::Horizontal).toString());
    }
  }
  return cut;
}

// Visible columns of the grids of a window that lie (partly) outside what the window shows: past
// the right edge of their grid's viewport, or of the window itself.
QStringList columnsOutside(QWidget* window) {
  QStringList outside;
  for (const auto& [view, columns] : shownColumns(window)) {
    QHeaderView* h = headerOf(view);
    const int left = view->viewport()->mapTo(window, QPoint()).x();
    const int room = std::min(view->viewport()->width(), window->width() - left);
    for (int c : columns)
      if (const int right = h->sectionPosition(c) + h->sectionSize(c); right > room)
        outside << QStringLiteral("%1 column %2 (%3) ends at %4 of %5")
                       .arg(view->objectName()).arg(c).arg(view->model()->headerData(c, Qt::Horizontal).toString().trimmed())
                       .arg(right).arg(room);
  }
  return outside;
}

// The names of the partners and goods as a real company's read: long enough to need room. Every
// copy of a name changes alike, so the ledgers and reports still match them.
void lengthenNames(db::Connection& business) {
  const QList<QPair<QString, QString>> longer{
      {QStringLiteral("东方机械"), QStringLiteral("东方重型机械制造股份有限公司华东分公司")},
      {QStringLiteral("华丰五金"), QStringLiteral("华丰五金机电设备有限公司")},
      {QStringLiteral("钢板 2mm"), QStringLiteral("冷轧钢板 SPCC 2.0×1250×2500mm")},
      {QStringLiteral("铁柜"), QStringLiteral("四门铁皮文件柜 1850×900×390")}};
  for (const QString& table : business.database().tables()) {
    const QSqlRecord fields = business.database().record(table);
    for (int f = 0; f < fields.count(); ++f) {
      if (fields.field(f).metaType().id() != QMetaType::QString) continue;
      const QString column = business.database().driver()->escapeIdentifier(fields.fieldName(f), QSqlDriver::FieldName);
      const QString name = business.database().driver()->escapeIdentifier(table, QSqlDriver::TableName);
      for (const auto& [from, to] : longer)
        business.execute(QStringLiteral("update %1 set %2 = replace(%2, ?, ?) where %2 like ?").arg(name, column),
                         {from, to, QStringLiteral("%") + from + QStringLiteral("%")});
    }
  }
  business.execute(QStringLiteral("update gonyin set 期初结存 = ?"), {1234567.89});
  business.execute(QStringLiteral("update kehu set 期初结存 = ?"), {2345678.91});
}

// What a person does first in a window that opens empty: a report builds, the goods list finds
// every goods, the pay sheet is worked out.
void fill(QWidget* form) {
  if (auto* report = qobject_cast<ReportWindow*>(form))
    report->Command4_Click();
  else if (auto* goods = qobject_cast<kuchun_ziliao*>(form))
    goods->FindKC({QStringLiteral("<全部仓库>"), QStringLiteral("<全部货品类别>"), {}, {}, {}});
  else if (form->objectName() == QStringLiteral("JGzGL"))
    testing::click(form, QStringLiteral("Command4"));
}

// Passes everything to the fixture's scripted driver and notes each question's default button.
struct DefaultsNoted : ui::Driver, ui::QuestionDriver {
  explicit DefaultsNoted(testing::ScriptedDriver& d) : inner(d) { ui::setDriver(this); }
  ~DefaultsNoted() override { ui::setDriver(&inner); }
  testing::ScriptedDriver& inner;
  QList<QPair<QString, ui::Answer>> defaults;   // question, default button

  ui::Answer message(const QString& text, const QString& title, ui::Buttons buttons) override {
    return ask(text, title, buttons, ui::firstButton(buttons));
  }
  ui::Answer ask(const QString& text, const QString& title, ui::Buttons buttons, ui::Answer defaultButton) override {
    defaults << qMakePair(text, defaultButton);
    return inner.message(text, title, buttons);
  }
  std::optional<QString> input(const QString& p, const QString& t, const QString& v) override { return inner.input(p, t, v); }
  QString chooseFolder(const QString& t, const QString& s) override { return inner.chooseFolder(t, s); }
  QString chooseFile(const QString& t, const QString& f, bool s) override { return inner.chooseFile(t, f, s); }
  void showReport(const QString& t, const QTextDocument& d) override { inner.showReport(t, d); }
  void openExternal(const QUrl& u) override { inner.openExternal(u); }
};

void shoot(QWidget* form, const QString& file) {
  const QString folder = qEnvironmentVariable("LORVAN_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  QVERIFY(frameOf(form)->grab().save(QDir(folder).filePath(file)));
}

}  // namespace

class WindowsTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { registerAllForms(); }

  // Every registered report agrees with its name, reads fields its table has and drills into
  // registered reports; and a definition that breaks one of these is found out.
  void everyReportDefinitionIsSound() {
    const QStringList wrong = ReportWindow::problems();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    QVERIFY(ReportWindow::registered().size() > 40);
    ReportSpec bad = ReportWindow::definitionOf(QStringLiteral("YFzanbo"));
    bad.columns.first().field = QStringLiteral("coalesce(不在表中, 0) as x");
    ReportDrill drill;
    drill.kind = ReportDrill::Kind::Report;
    drill.report = QStringLiteral("NoSuchReport");
    bad.drills << drill;
    const QStringList found = ReportWindow::problems(bad, QStringLiteral("YFzanbo2"));
    QCOMPARE(found.size(), 3);
    QVERIFY2(found.join(' ').contains("YFzanbo2") && found.join(' ').contains("不在表中") && found.join(' ').contains("NoSuchReport"),
             qPrintable(found.join(' ')));
  }

  void everyFormOpensUsable() {
    LoggedIn fx;
    QCOMPARE(LoggedIn::main()->screen()->geometry().size(), QSize(1366, 768));
    const QRect work = LoggedIn::area()->viewport()->rect();
    const QRect mainFrame = LoggedIn::main()->frameGeometry();
    int checked = 0;
    for (const QString& name : Forms::registeredForms()) {
      if (Forms::kindOf(name) == Forms::Kind::Window) continue;   // the login and the main window
      const bool wasOpen = Forms::find(name) != nullptr;
      QPointer<QWidget> form = Forms::show(name);
      testing::settle();
      if (!form || !form->isVisible()) continue;   // a form that refuses to open without its caller
      ++checked;
      const QWidget* frame = frameOf(form);
      const QSize least = form->minimumSizeHint();
      QVERIFY2(form->width() >= least.width() && form->height() >= least.height(),
               qPrintable(name + QStringLiteral(" is smaller than its contents need: %1×%2 < %3×%4")
                                         .arg(form->width()).arg(form->height()).arg(least.width()).arg(least.height())));
      if (Forms::kindOf(name) == Forms::Kind::Child) {
        QVERIFY2(work.contains(frame->geometry()), qPrintable(name + " " + describe(frame->geometry())));
      } else {
        QCOMPARE(form->parentWidget(), static_cast<QWidget*>(LoggedIn::main()));
        QCOMPARE(form->windowModality(), Qt::WindowModal);
        QVERIFY2(mainFrame.contains(form->frameGeometry()), qPrintable(name + " " + describe(form->frameGeometry())));
      }
      if (!wasOpen) Forms::unload(name);
      testing::settle();
    }
    qInfo("%d forms checked", checked);
    QVERIFY(checked > 30);
  }

  // Every report builds over the data without a failure; the journal lists the salespersons and
  // finds the documents.
  void everyReportBuilds() {
    LoggedIn fx;
    QCOMPARE(fx.business.scalar(QStringLiteral("select count(distinct 业务类型) from SearchDG")).toInt(),
             int(docs::documentTypes().size()));
    QStringList faults;
    int built = 0;
    for (const QString& name : ReportWindow::registered()) {
      const bool wasOpen = Forms::find(name) != nullptr;
      fx.driver.clear();
      QPointer<ReportWindow> report = qobject_cast<ReportWindow*>(Forms::show(name));
      testing::settle();
      if (!report || !report->isVisible()) continue;   // a drill-down that opens only from its summary
      report->Command4_Click();
      testing::settle();
      ++built;
      for (const QString& text : fx.driver.texts())
        if (text.contains(QStringLiteral("失败"))) faults << name + QStringLiteral(": ") + text;
      if (!wasOpen) Forms::unload(name);
      testing::settle();
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY(built > 40);

    QWidget* journal = Forms::show(QStringLiteral("YewuDH"));
    testing::settle();
    QVERIFY(journal);
    auto* salespersons = journal->findChild<QComboBox*>(QStringLiteral("Combo5"));
    QCOMPARE(salespersons->count(), 2);   // 李四 and 王芳, in service
    testing::choose(journal, QStringLiteral("Combo5"), QStringLiteral("李四"));
    testing::click(journal, QStringLiteral("Command1"));
    QCOMPARE(journal->findChild<QTableView*>(QStringLiteral("MSHFlexGrid1"))->model()->rowCount(), 3);   // order, invoice, return
  }

  // Document windows open at a size that shows their whole grid and buttons, and a second one
  // steps down and right from the first.
  void documentsCascade() {
    LoggedIn fx;
    QWidget* receipt = Forms::show(QStringLiteral("shouhuo"));
    QWidget* order = Forms::show(QStringLiteral("CgDinDan"));
    testing::settle();
    const QPoint step = frameOf(order)->pos() - frameOf(receipt)->pos();
    QVERIFY2(step.x() > 0 && step.y() > 0, qPrintable(QStringLiteral("%1,%2").arg(step.x()).arg(step.y())));
    for (QWidget* doc : {receipt, order}) {
      auto* grid = doc->findChild<QTableWidget*>(QStringLiteral("MSHFlexGrid1"));
      QVERIFY(grid->width() >= grid->horizontalHeader()->length());
      QVERIFY(frameOf(doc)->height() > 300);
    }
    auto* receiptForm = static_cast<docs::DocumentForm*>(receipt);
    receiptForm->enterCell(0, 0, QStringLiteral("M2"));
    receiptForm->enterCell(0, 4, QStringLiteral("480"));
    receiptForm->enterCell(1, 0, QStringLiteral("M1"));
    receiptForm->enterCell(1, 4, QStringLiteral("34.4"));
    testing::settle();
    shoot(receipt, QStringLiteral("receipt.png"));
    shoot(order, QStringLiteral("order.png"));
  }

  // A dialog opened from a waiting dialog belongs to that dialog.
  void aDialogOpenedFromADialogBelongsToIt() {
    LoggedIn fx;
    QWidget* picker = Forms::show(QStringLiteral("xianzehp"));
    QWidget* edit = Forms::show(QStringLiteral("AddHP"));
    testing::settle();
    QCOMPARE(picker->parentWidget(), static_cast<QWidget*>(LoggedIn::main()));
    QCOMPARE(edit->parentWidget(), picker);
    QCOMPARE(edit->windowModality(), Qt::WindowModal);
    const QPoint off = edit->frameGeometry().center() - picker->frameGeometry().center();
    QVERIFY2(off.manhattanLength() < 8, qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
    shoot(edit, QStringLiteral("goods-edit.png"));
  }

  void closeButtonTakesTheFrameAlong_data() {
    QTest::addColumn<QString>("form");
    QTest::newRow("departments") << "YgbmD";
    QTest::newRow("employee categories") << "YglbD";
  }
  void closeButtonTakesTheFrameAlong() {
    QFETCH(QString, form);
    LoggedIn fx;
    const int before = LoggedIn::area()->subWindowList().size();
    testing::click(Forms::show(form), QStringLiteral("Command2"));
    testing::settle();
    QVERIFY(!Forms::find(form));
    QCOMPARE(LoggedIn::area()->subWindowList().size(), before);
  }

  // Every document window, maximized or restored, opens and closes every dialog and chooser and
  // stands where and as it stood, reachable.
  void documentsKeepTheirStateAcrossDialogs_data() {
    QTest::addColumn<bool>("maximized");
    QTest::newRow("maximized") << true;
    QTest::newRow("restored") << false;
  }
  void documentsKeepTheirStateAcrossDialogs() {
    QFETCH(bool, maximized);
    LoggedIn fx;
    int checked = 0;
    for (const QString& name : formsOfKind(Forms::Kind::Child)) {
      QPointer<QWidget> doc = Forms::show(name);
      testing::settle();
      if (!doc || !doc->isVisible() || !dynamic_cast<DocumentFormInterface*>(doc.data())) {
        if (doc) Forms::unload(name);
        testing::settle();
        continue;
      }
      ++checked;
      if (maximized) frameOf(doc)->showMaximized();
      testing::settle();
      const QString before = stateOf(doc);
      for (const QString& dialog : formsOfKind(Forms::Kind::Dialog)) {
        QPointer<QWidget> d = Forms::show(dialog);
        testing::settle();
        if (d) Forms::unload(dialog);
        testing::settle();
        QVERIFY2(doc, qPrintable(name + " closed with " + dialog));
        QCOMPARE(stateOf(doc), before);
        const QString fault = reachableFault(doc);
        QVERIFY2(fault.isEmpty(), qPrintable(name + " after " + dialog + ": " + fault));
      }
      Forms::unload(name);
      testing::settle();
    }
    QVERIFY(checked > 10);
  }

  // A chooser hands its choice back to the window that opened it: the window keeps its state.
  void aPlanChosenKeepsTheCompletionMaximized() {
    LoggedIn fx;
    QWidget* completion = Forms::show(QStringLiteral("SCcpwgD"));
    testing::settle();
    frameOf(completion)->showMaximized();
    testing::settle();
    testing::click(completion, QStringLiteral("Label14"));
    testing::settle();
    QWidget* chooser = Forms::find(QStringLiteral("SCxz"));
    QVERIFY(chooser);
    testing::click(chooser, QStringLiteral("Command4"));
    testing::settle();
    QCOMPARE(completion->findChild<QLineEdit*>(QStringLiteral("Text3"))->text(), QStringLiteral("SJ-2024/05/02-0001"));
    QVERIFY(frameOf(completion)->isMaximized());
    QCOMPARE(reachableFault(completion), QString());
  }

  // A list opened from the navigation panel and closed again gives the front back to the
  // document, maximized or restored as it was, never under the panel.
  void aListOpenedFromThePanelLeavesTheDocumentInFront_data() { documentsKeepTheirStateAcrossDialogs_data(); }
  void aListOpenedFromThePanelLeavesTheDocumentInFront() {
    QFETCH(bool, maximized);
    LoggedIn fx;
    QWidget* receipt = Forms::show(QStringLiteral("XSsoukuan"));
    testing::settle();
    if (maximized) frameOf(receipt)->showMaximized();
    testing::settle();
    const QString before = stateOf(receipt);
    QWidget* panel = Forms::find(QStringLiteral("daohan"));
    QVERIFY(panel);
    LoggedIn::area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(panel->parentWidget()));   // a click on a tile
    testing::settle();
    Forms::show(QStringLiteral("kuchun_ziliao"));
    testing::settle();
    Forms::unload(QStringLiteral("kuchun_ziliao"));
    testing::settle();
    QCOMPARE(stateOf(receipt), before);
    QCOMPARE(LoggedIn::area()->activeSubWindow(), qobject_cast<QMdiSubWindow*>(receipt->parentWidget()));
    QCOMPARE(reachableFault(receipt), QString());
  }

  // The rights window opened from the user list and left open behind it neither takes the front
  // nor covers the navigation panel when the list closes: the document used before the list takes
  // the front, or, without one, the panel stands above the rights window.
  void theRightsWindowStaysBehindWhenItsListCloses_data() {
    QTest::addColumn<bool>("document");
    QTest::newRow("a document used before") << true;
    QTest::newRow("nothing but the panel") << false;
  }
  void theRightsWindowStaysBehindWhenItsListCloses() {
    QFETCH(bool, document);
    LoggedIn fx;
    LoginFixture::addUser(fx.business, QStringLiteral("王五"), QString(), 7);
    QMdiArea* area = LoggedIn::area();
    auto frame = [](QWidget* form) { return qobject_cast<QMdiSubWindow*>(form->parentWidget()); };
    QWidget* receipt = document ? Forms::show(QStringLiteral("XSsoukuan")) : nullptr;
    QMdiSubWindow* panel = frame(Forms::find(QStringLiteral("daohan")));
    area->setActiveSubWindow(panel);   // a click on a tile
    testing::settle();
    QWidget* users = Forms::show(QStringLiteral("Asouquan"));
    testing::settle();
    auto* tree = users->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    tree->setCurrentItem(tree->findItems(QStringLiteral("王五"), Qt::MatchExactly).value(0));
    testing::click(users, QStringLiteral("Command4"));   // 授权
    testing::settle();
    QPointer<QWidget> rights = Forms::find(QStringLiteral("AdminSC"));
    QVERIFY(rights && rights->isVisible());
    area->setActiveSubWindow(frame(users));   // back to the list, the rights window left open
    testing::settle();
    testing::click(users, QStringLiteral("Command6"));   // 关闭
    testing::settle();
    testing::settle();
    QVERIFY(rights);   // nothing of its work is lost
    QVERIFY(area->activeSubWindow() != frame(rights));
    if (receipt) QCOMPARE(area->activeSubWindow(), frame(receipt));
    const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
    QVERIFY2(stack.indexOf(frame(rights)) < stack.indexOf(panel), "the rights window covers the panel");
  }

  // A restored window that was left partly outside the work area comes back inside it.
  void aRestoredWindowComesBackInside() {
    LoggedIn fx;
    QWidget* order = Forms::show(QStringLiteral("CgDinDan"));
    testing::settle();
    QWidget* frame = frameOf(order);
    frame->showMaximized();
    testing::settle();
    frame->showNormal();
    frame->move(LoggedIn::area()->viewport()->width() - 100, 40);
    frame->showMaximized();
    testing::settle();
    frame->showNormal();
    testing::settle();
    QVERIFY2(LoggedIn::area()->viewport()->rect().contains(frame->geometry()), qPrintable(describe(frame->geometry())));
  }

  // A question whose yes discards or deletes work has 否 (or 取消) as its default button.
  void destructiveQuestionsDefaultToNo() {
    LoggedIn fx;
    DefaultsNoted noted(fx.driver);
    auto* receipt = static_cast<docs::DocumentForm*>(Forms::show(QStringLiteral("shouhuo")));
    testing::settle();
    receipt->enterCell(0, 0, QStringLiteral("M1"));
    // Closing a document with lines entered.
    fx.driver.answers << ui::Answer::No;
    Forms::unload(QStringLiteral("shouhuo"));
    testing::settle();
    QVERIFY(Forms::find(QStringLiteral("shouhuo")));
    QCOMPARE(noted.defaults.last(), qMakePair(QStringLiteral("单据尚未保存，确实要关闭吗？"), ui::Answer::No));
    // Deleting lines of the grid.
    receipt->findChild<QTableWidget*>(QStringLiteral("MSHFlexGrid1"))->setCurrentCell(0, 0);
    fx.driver.answers << ui::Answer::Cancel;
    testing::click(receipt, QStringLiteral("Command3"));
    QCOMPARE(noted.defaults.last(), qMakePair(QStringLiteral("你确认要删除吗？"), ui::Answer::Cancel));
    // Deleting a saved document.
    fx.driver.answers << ui::Answer::Yes;
    testing::click(receipt, QStringLiteral("Label9"));
    fx.driver.answers << ui::Answer::No;
    if (receipt->findChild<QPushButton*>(QStringLiteral("Command5"))->isEnabled()) {
      testing::click(receipt, QStringLiteral("Command5"));
      QCOMPARE(noted.defaults.last(), qMakePair(QStringLiteral("您真的要删除吗？"), ui::Answer::No));
    }
    fx.driver.answers.clear();
    receipt->Tuichu();
    testing::settle();
    // Restoring a backup over the live database.
    QTemporaryDir folder;
    QCOMPARE(backup::backup(db::localBusinessTarget(), folder.path()), QString());
    QWidget* restore = Forms::show(QStringLiteral("BeifenSg"));
    testing::type(restore, QStringLiteral("Combo1"), folder.path());
    fx.driver.answers << ui::Answer::No;
    testing::click(restore, QStringLiteral("Command4"));
    QVERIFY(noted.defaults.last().first.startsWith(QStringLiteral("确实要用备份文件")));
    QCOMPARE(noted.defaults.last().second, ui::Answer::No);
    Forms::unload(QStringLiteral("BeifenSg"));
    testing::settle();
  }

  // No grid of any window cuts a cell or a heading once it is filled.
  void everyGridFitsItsCells() {
    LoggedIn fx;
    fx.business.execute(QStringLiteral("update gonyin set 期初结存 = ?"), {QStringLiteral("1234567.89")});
    QStringList faults;
    for (const QString& name : Forms::registeredForms()) {
      if (Forms::kindOf(name) == Forms::Kind::Window) continue;
      const bool wasOpen = Forms::find(name) != nullptr;
      QPointer<QWidget> form = Forms::show(name);
      testing::settle();
      testing::settle();
      if (form && form->isVisible())
        for (const QString& cut : cutCells(form)) faults << name + QStringLiteral(" ") + cut;
      if (!wasOpen) Forms::unload(name);
      testing::settle();
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
  }

  // Every window, over long names and large amounts, opens at a size that shows all its visible
  // columns, whole, inside the window (a report once it has built), and no grid shows the tables'
  // internal ID.
  void everyWindowShowsItsColumns() {
    LoggedIn fx;
    lengthenNames(fx.business);
    QStringList faults;
    int checked = 0;
    for (const QString& name : Forms::registeredForms()) {
      if (Forms::kindOf(name) == Forms::Kind::Window) continue;
      const bool wasOpen = Forms::find(name) != nullptr;
      fx.driver.clear();
      QPointer<QWidget> form = Forms::show(name);
      testing::settle();
      if (form && form->isVisible()) fill(form);
      testing::settle();
      testing::settle();
      if (form && form->isVisible()) {
        ++checked;
        for (const QString& fault : columnsOutside(form) + cutCells(form)) faults << name + QStringLiteral(" ") + fault;
      }
      if (!wasOpen) Forms::unload(name);
      testing::settle();
    }
    for (const QString& fault : faults) qWarning("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
    QVERIFY(checked > 100);
  }

  // Pictures of a few lists and reports as they open, over long names.
  void listPictures_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("file");
    QTest::newRow("goods list") << "kuchun_ziliao" << "goods-list.png";
    QTest::newRow("customer sales detail") << "Khxsminxi" << "customer-sales-detail.png";
    QTest::newRow("pay sheet") << "JGzGL" << "pay-sheet.png";
  }
  void listPictures() {
    if (qEnvironmentVariableIsEmpty("LORVAN_SCREENSHOTS")) QSKIP("pictures only on request");
    QFETCH(QString, form);
    QFETCH(QString, file);
    LoggedIn fx;
    lengthenNames(fx.business);
    QWidget* list = Forms::show(form);
    testing::settle();
    QVERIFY(list && list->isVisible());
    fill(list);
    testing::settle();
    testing::settle();
    shoot(LoggedIn::main(), file);
  }

  // The sales return's chooser lists the customer's sales, and the lines taken from it, long names
  // and all, show whole in the return's grid.
  void returnLinesShowWhole() {
    LoggedIn fx;
    lengthenNames(fx.business);
    QWidget* ret = Forms::show(QStringLiteral("XSth"));
    testing::settle();
    testing::choose(ret, QStringLiteral("Combo1"), QStringLiteral("东方重型机械制造股份有限公司华东分公司"));
    testing::choose(ret, QStringLiteral("Combo2"), QStringLiteral("成品仓"));
    testing::click(ret, QStringLiteral("Label12"));
    testing::settle();
    auto* chooser = dynamic_cast<choosers::SourceChooser*>(Forms::find(QStringLiteral("XS_sel_dan")));
    QVERIFY(chooser);
    QVERIFY(chooser->findChild<QTableView*>(QStringLiteral("MSHFlexGrid1"))->model()->rowCount() > 0);
    QStringList faults = columnsOutside(chooser) + cutCells(chooser);
    chooser->MSHFlexGrid1_Click(0);
    testing::settle();
    faults += columnsOutside(chooser) + cutCells(chooser);
    testing::click(chooser, QStringLiteral("Command2"));
    testing::settle();
    testing::settle();
    QVERIFY(!ret->findChild<QTableWidget*>(QStringLiteral("MSHFlexGrid1"))->item(0, 0)->text().trimmed().isEmpty());
    faults += columnsOutside(ret) + cutCells(ret);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
  }
};

int main(int argc, char** argv) { return testing::runOnDeskScreen<WindowsTest>(argc, argv); }
#include "WindowsTest.moc"
