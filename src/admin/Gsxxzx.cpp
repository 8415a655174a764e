#include "admin/Gsxxzx.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "core/AppState.h"
#include "shell/DuvaDe.h"
#include "widgets/FormUtils.h"
#include "widgets/Forms.h"

LORVAN_FORM(Gsxxzx, Forms::Kind::Child)

namespace {

QLabel* heading(QWidget* parent, const QString& name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

QLabel* link(QWidget* parent, const QString& name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setCursor(Qt::PointingHandCursor);
  l->setStyleSheet(QStringLiteral("QLabel { color: black; } QLabel:hover { color: red; }"));
  return l;
}

QPushButton* flatLink(QWidget* parent, const QString& name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setFlat(true);
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet(QStringLiteral("QPushButton { border: none; color: black; padding: 0; }"
                                  "QPushButton:hover { color: red; }"));
  return b;
}
}  // namespace

Gsxxzx::Gsxxzx() {
  setWindowTitle(QStringLiteral("信息中心"));
  setFixedWidth(px(2340));
  setMinimumHeight(px(6810));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0xe8, 0xf0, 0xfa));
  setPalette(p);

  Text3 = new QLineEdit(this);
  Text3->setObjectName(QStringLiteral("Text3"));
  Text3->hide();
  Text4 = new QLineEdit(this);
  Text4->setObjectName(QStringLiteral("Text4"));
  Text4->hide();

  Label4 = link(this, QStringLiteral("Label4"), QStringLiteral("短消息"));
  Label3 = link(this, QStringLiteral("Label3"), QStringLiteral("发布"));
  MSHFlexGrid2 = new QListWidget(this);
  MSHFlexGrid2->setObjectName(QStringLiteral("MSHFlexGrid2"));
  MSHFlexGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
  Command2 = flatLink(this, QStringLiteral("Command2"), QStringLiteral("终止用户"));
  Command1 = flatLink(this, QStringLiteral("Command1"), QStringLiteral("关闭"));

  auto* top = new QHBoxLayout;
  top->addWidget(heading(this, QStringLiteral("Label2(1)"), QStringLiteral("在线用户")));
  top->addStretch();
  top->addWidget(Label4);
  auto* middle = new QHBoxLayout;
  middle->addWidget(heading(this, QStringLiteral("Label2(0)"), QStringLiteral("信息摘要")));
  middle->addStretch();
  middle->addWidget(Label3);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Command2);
  bottom->addStretch();
  bottom->addWidget(Command1);

  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(6, 8, 6, 6);
  v->addLayout(top);
  v->addWidget(MSHFlexGrid2, 1);
  v->addLayout(middle);
  v->addStretch(1);
  v->addLayout(bottom);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  connect(Timer1, &QTimer::timeout, this, &Gsxxzx::Timer1_Timer);
  connect(Command1, &QPushButton::clicked, this, &Gsxxzx::Command1_Click);
}

void Gsxxzx::Form_Load() {
  // A panel without a title bar beside the child windows.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    frame->setWindowFlags(Qt::FramelessWindowHint);
    frame->resize(sizeHint().expandedTo(QSize(px(2340), px(6810))));
  }
  Timer1->start(2000);
  refreshOnlineList();
}

void Gsxxzx::Form_Unload(bool& cancel) {
  (void)cancel;
  Timer1->stop();
  db::Connection* c = app::state().MainConn;
  const int id = onlineId_;
  const bool ok = id != 0;
  // The login leaves the online list.
  if (c && ok) c->tryExecute(QStringLiteral("delete from Zxyh where ID = ?"), {id});
}

void Gsxxzx::refreshOnlineList() {
  db::Connection* c = app::state().MainConn;
  if (!c) return;
  try {
    QSqlQuery q = c->select(QStringLiteral("select 用户名 from Zxyh order by ID"));
    QStringList names;
    while (q.next()) names << q.value(0).toString();
    const int row = MSHFlexGrid2->currentRow();
    MSHFlexGrid2->clear();
    MSHFlexGrid2->addItems(names);
    if (row >= 0 && row < names.size()) MSHFlexGrid2->setCurrentRow(row);
    readFailing_ = false;
  } catch (const db::DbError& e) {
    // The list stays as it was until the next poll.
    readFailed(e.text);
  }
}

void Gsxxzx::readFailed(const QString& reason) {
  if (std::exchange(readFailing_, true)) return;
  ui::msgBox(QStringLiteral("读取失败：") + reason, QStringLiteral("提示"));
}

void Gsxxzx::Timer1_Timer() {
  refreshOnlineList();
  db::Connection* c = app::state().MainConn;
  const int id = onlineId_;
  const bool ok = id != 0;
  if (!c || !ok) return;
  QVariant rows;
  try {
    rows = c->scalar(QStringLiteral("select count(*) from Zxyh where ID = ?"), {id});
  } catch (const db::DbError& e) {
    readFailed(e.text);
    return;   // only a query that succeeds and finds no row is a log-off
  }
  if (rows.toInt() == 0) {
    Timer1->stop();
    // A report running beneath (its rendering lets this timer in) finishes before the forms go.
    report::whenIdle([] {
      if (auto* main = Forms::loaded<DuvaDe>()) main->Teichu_Click();
    });
  }
}

void Gsxxzx::setOnline(int id, const QString& text) {
  onlineId_ = id;
  Text3->setText(QString::number(id));
  Text4->setText(text);
}

void Gsxxzx::Command1_Click() {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->hide();
  hide();
}
