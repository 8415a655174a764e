#pragma once
// The document frame's save refusals and questions, shared by the tests of every document form with
// a partner list (Combo1), a warehouse list (Combo2) and the standard goods line, on the purchase
// fixture's goods. A test's saveMessages_data() adds the rows; saveMessages() fills the form for the
// row, stores what the row needs in the way, then clicks.
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include "platform/Dialogs.h"
#include "platform/Connection.h"
#include "support/ScriptedDriver.h"
#include "support/Widgets.h"
#include "widgets/document/DocumentForm.h"
#include "widgets/form/Forms.h"

namespace testing {

// Setups: "no partner", "no warehouse", "" (complete), "blank" (no goods line), "taken" (the shown
// number is stored meanwhile), "G5" (goods without a row in the chosen warehouse). `partner` names
// the partner in the first row ("supplier", "customer"); `renumberBySaveButton` adds the row where
// the save button's own question is followed by a declined renumbering.
inline void documentSaveMessageRows(const char* partner, bool renumberBySaveButton = false) {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("setup");
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<QStringList>("messages");
  QTest::addColumn<bool>("saved");
  QTest::addColumn<bool>("open");
  const int yes = int(ui::Answer::Yes), no = int(ui::Answer::No);
  const QString ask = QStringLiteral("你是否要保存"), renumber = QStringLiteral("当前单号已有，现当前单号系统已自动更改，现在是否保存？");
  QTest::newRow(qPrintable(QStringLiteral("save and new without a %1").arg(QLatin1String(partner))))
      << "Command4" << "no partner" << QList<int>{} << QStringList{"请添写完整!"} << false << true;
  QTest::newRow("save without a warehouse") << "Command1" << "no warehouse" << QList<int>{yes} << QStringList{ask, "请填写完整！"}
                                            << false << true;
  QTest::newRow("save answered no closes unsaved") << "Command1" << "" << QList<int>{no} << QStringList{ask} << false << false;
  QTest::newRow("save answered yes closes") << "Command1" << "" << QList<int>{yes} << QStringList{ask} << true << false;
  QTest::newRow("no line with goods") << "Command4" << "blank" << QList<int>{} << QStringList{"没有满足条件的记录要保存！"} << false
                                      << true;
  QTest::newRow("number taken, renumbering declined") << "Command4" << "taken" << QList<int>{no} << QStringList{renumber} << false
                                                      << true;
  if (renumberBySaveButton)
    QTest::newRow("number taken, renumbering declined by the save button closes")
        << "Command1" << "taken" << QList<int>{yes, no} << QStringList{ask, renumber} << false << false;
  QTest::newRow("goods without its warehouse row keeps the form")
      << "Command1" << "G5" << QList<int>{yes} << QStringList{ask, "该货品在分仓中没找到或错误！"} << false << true;
}

// Chooses the partner and 成品仓 unless the row leaves one out, and enters 5 of G1 (G5 for "G5")
// unless the row has no goods line.
inline void fillForSaveMessage(docs::DocumentForm* f, const QString& setup, const QString& partner) {
  if (setup != "no partner") choose(f, "Combo1", partner);
  if (setup != "no warehouse") choose(f, "Combo2", QStringLiteral("成品仓"));
  if (setup == "blank") return;
  f->enterCell(0, 0, setup == "G5" ? "G5" : "G1");
  f->enterCell(0, 4, "5");
}

// Clicks the row's button with its answers queued and checks the messages shown, whether one
// document was stored (one more SearchDG row) and whether the form `formName` is still open.
inline void clickForSaveMessage(QWidget* f, const QString& formName, ScriptedDriver* driver, db::Connection& business) {
  QFETCH(QString, button);
  QFETCH(QList<int>, answers);
  const int before = business.scalar("select count(*) from SearchDG").toInt();
  driver->clear();
  for (int a : answers) driver->answers.enqueue(ui::Answer(a));
  click(f, button);
  QTEST(driver->texts(), "messages");
  QTEST(business.scalar("select count(*) from SearchDG").toInt() == before + 1, "saved");
  QTEST(Forms::find(formName) != nullptr, "open");
}

}  // namespace testing
