/*
 * Builds a window of two stacked pages, the bulletin and the list of those stored in gsxx, and
 * switches between them. openFor sets the mode, which decides what is shown: reading fills labels
 * from one stored bulletin, writing offers input fields and loads the list. Publishing and
 * deleting check the mode and the module right, hand the work to the bulletins functions and then
 * reload the list, which also resets the row chosen for deletion. Database errors are caught in
 * the method that meets them and shown in a message box.
 */
#include "admin/Xxedit.h"

#include "widgets/form/DateBox.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/Bulletins.h"
#include "admin/ModuleGuard.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "widgets/form/CommandButton.h"
#include "widgets/form/DateBox.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/FormatString.h"
#include "widgets/form/Forms.h"
#include "widgets/form/QueryModel.h"

LORVAN_FORM(Xxedit, Forms::Kind::Child)

namespace {
const QString kBulletinTitle = QStringLiteral("公司信息");
// The module whose right both publishing and deleting ask for.
constexpr int kBulletinPublish = 86;

QLabel* caption(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}
}  // namespace

Xxedit::Xxedit() {
  setWindowTitle(kBulletinTitle);
  resize(px(6960), px(5190));
  list_ = new QueryModel(this);

  auto* page = new QWidget(this);
  Label4 = caption(page, "Label4", {});
  Text4 = new QLineEdit(page);
  Text4->setObjectName(QStringLiteral("Text4"));
  Label5 = caption(page, "Label5", {});
  DTPicker1 = new DateBox(page, QStringLiteral("DTPicker1"));
  Text1 = new QPlainTextEdit(page);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text2 = new QLineEdit(page);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setReadOnly(true);
  Text2->setFrame(false);
  // Holds the publisher's caption and field together, so that openFor hides both with one call.
  Frame1 = new QFrame(page);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Text3 = new QLineEdit(Frame1);
  Text3->setObjectName(QStringLiteral("Text3"));
  Text3->setReadOnly(true);   // the publisher is the logged-in user
  auto* publisher = new QHBoxLayout(Frame1);
  publisher->setContentsMargins(0, 0, 0, 0);
  publisher->addWidget(caption(Frame1, "Label6", QStringLiteral("发布者:")));
  publisher->addWidget(Text3);
  Command1 = commandButton(this, "Command1", QStringLiteral("发布"), &Xxedit::Command1_Click);
  Command2 = commandButton(this, "Command2", QStringLiteral("显示所有信息"), &Xxedit::Command2_Click);

  auto* g = new QGridLayout(page);
  g->addWidget(caption(page, "Label2", QStringLiteral("信息主题:")), 0, 0);
  // Label4 and Text4 share this cell, as Label5 and DTPicker1 share the one below. openFor shows
  // one of each pair: the label when reading, the input when writing.
  g->addWidget(Label4, 0, 1);
  g->addWidget(Text4, 0, 1);
  // Adding the buttons to this grid makes them children of the page, so they disappear with it
  // when the list is shown.
  g->addWidget(Command1, 0, 2);
  g->addWidget(Command2, 0, 3);
  g->addWidget(caption(page, "Label1", QStringLiteral("信息时间:")), 1, 0);
  g->addWidget(Label5, 1, 1);
  g->addWidget(DTPicker1, 1, 1, Qt::AlignLeft);
  g->addWidget(caption(page, "Label3", QStringLiteral("信息内容:")), 2, 0);
  g->addWidget(Text1, 3, 0, 1, 4);
  g->addWidget(Text2, 4, 0, 1, 2);
  g->addWidget(Frame1, 4, 2, 1, 2);
  g->setRowStretch(3, 1);

  Frame2 = new QFrame(this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  MSHFlexGrid1 = new QTableView(Frame2);
  MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
  MSHFlexGrid1->setModel(list_);
  MSHFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  MSHFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSHFlexGrid1->verticalHeader()->hide();
  auto* listButtons = new QHBoxLayout;
  listButtons->addStretch();
  listButtons->addWidget(commandButton(this, "Command4", QStringLiteral("删除"), &Xxedit::Command4_Click));
  listButtons->addWidget(commandButton(this, "Command3", QStringLiteral("关闭"), &Xxedit::Command3_Click));
  auto* listLayout = new QVBoxLayout(Frame2);
  listLayout->addWidget(MSHFlexGrid1, 1);
  listLayout->addLayout(listButtons);

  // The list covers the bulletin while it is shown.
  auto* stack = new QStackedLayout(this);
  // The page must be added first: Command3_Click returns to it by index 0.
  stack->addWidget(page);
  stack->addWidget(Frame2);
  connect(MSHFlexGrid1, &QTableView::clicked, this, &Xxedit::MSHFlexGrid1_Click);
}

void Xxedit::openFor(BulletinMode mode, int bulletinId) {
  mode_ = mode;
  const bool writing = mode == BulletinMode::Write;
  // Brings the bulletin page to the front, in case the window was left showing the list.
  Command3_Click();
  for (QWidget* w : QList<QWidget*>{Command1, Command2, Frame1, Text4, DTPicker1}) w->setVisible(writing);
  Label4->setVisible(!writing);
  Label5->setVisible(!writing);
  Text2->setVisible(!writing);
  Text1->setReadOnly(!writing);
  Text1->setFrameShape(writing ? QFrame::StyledPanel : QFrame::NoFrame);
  // Emptied in both modes and before the read, so that nothing of an earlier bulletin remains if
  // the look-up fails or finds none.
  Label4->clear();
  Label5->clear();
  Text2->clear();
  if (writing) {
    Text3->setText(app::session().user);
    DTPicker1->setDate(Clock::today());
    refreshList();
    Text4->setFocus();
    return;
  }
  Text1->clear();
  // Stays empty when the read throws as well, so the one test below ends both cases.
  std::optional<bulletins::Bulletin> b;
  try {
    b = bulletins::find(app::mainConnection(), bulletinId);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, kBulletinTitle);
  }
  if (!b) return;   // deleted meanwhile: an empty bulletin
  Label4->setText(b->title);
  Label5->setText(b->date);
  Text1->setPlainText(b->body);
  Text2->setText(QStringLiteral("－－　") + b->publisher);
}

void Xxedit::refreshList() {
  try {
    // The ID is selected for Command4_Click, which reads it from the chosen row by this column
    // name. The highest ID comes first.
    list_->setQuery(app::mainConnection(), QStringLiteral("select 主题, 日期, 发布者, ID from gsxx order by ID desc"));
    list_->fetchAll();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, kBulletinTitle);
    return;
  }
  // The widths follow the column order of the query: 4000 for the subject, 1500 for the date, and
  // 0 for the publisher and the ID.
  applyColumnWidths(MSHFlexGrid1, {4000, 1500, 0, 0});
  // After a publish or delete the old row number could stand for another bulletin, so the choice
  // goes back to the top row.
  listRow_ = 0;
}

void Xxedit::Command1_Click() {
  // The slots are public, so the mode is tested here too and not left to the hidden button. It
  // comes first: a window opened for reading does not ask for the right.
  if (mode_ != BulletinMode::Write || !admin::mayUseModule(kBulletinPublish, kBulletinTitle)) return;
  // Takes both a refusal returned by publish and the text of a database error, so that one exit
  // below handles them and leaves the typed bulletin in place for another try.
  QString failure;
  try {
    failure = bulletins::publish(app::mainConnection(), Text4->text(), DTPicker1->date(), Text1->toPlainText(),
                                 Text3->text());
  } catch (const db::DbError& e) {
    failure = QStringLiteral("保存失败：") + e.text;
  }
  if (!failure.isEmpty()) {
    ui::msgBox(failure, QStringLiteral("提示"));
    return;
  }
  // Cleared only after a successful publish. The date stays as chosen for the next bulletin.
  Text1->clear();
  Text4->clear();
  refreshList();
}

void Xxedit::Command2_Click() {
  refreshList();
  // The constructor made the stack the form's own layout, so layout() gives it back without a
  // separate member.
  if (auto* stack = qobject_cast<QStackedLayout*>(layout())) stack->setCurrentWidget(Frame2);
}

void Xxedit::Command3_Click() {
  if (auto* stack = qobject_cast<QStackedLayout*>(layout())) stack->setCurrentIndex(0);
}

void Xxedit::MSHFlexGrid1_Click(const QModelIndex& index) {
  if (index.isValid()) listRow_ = index.row();
}

void Xxedit::Command4_Click() {
  if (mode_ != BulletinMode::Write || !admin::mayUseModule(kBulletinPublish, kBulletinTitle)) return;
  // Covers the empty list: listRow_ is then 0 and so is the row count, and 0 >= 0 returns before a
  // value is read.
  if (listRow_ < 0 || listRow_ >= list_->rowCount()) return;
  try {
    bulletins::remove(app::mainConnection(), list_->value(listRow_, QStringLiteral("ID")).toInt());
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("删除失败：") + e.text, kBulletinTitle);
    // The list and the chosen row stay as they were, so the deletion can be tried again.
    return;
  }
  refreshList();
}
