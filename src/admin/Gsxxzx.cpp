#include "admin/Gsxxzx.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "admin/Bulletins.h"
#include "admin/Gsxxdxx.h"
#include "admin/ModuleGuard.h"
#include "admin/OnlineUsers.h"
#include "admin/Xxedit.h"
#include "core/Session.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "shell/DuvaDe.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(Gsxxzx, Forms::Kind::Child)

namespace {

constexpr int kCenterPublish = 86, kCenterLogOff = 87, kCenterMessage = 92;
const QString kCenterTitle = QStringLiteral("信息中心");

QLabel* heading(QWidget* parent, const QString& name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

// A link: black text that turns red under the mouse.
QPushButton* link(QWidget* parent, const QString& name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setFlat(true);
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet(QStringLiteral("QPushButton { border: none; color: black; padding: 0; }"
                                  "QPushButton:hover { color: red; }"));
  return b;
}

QLineEdit* field(QWidget* parent, const QString& name) {
  auto* t = new QLineEdit(parent);
  t->setObjectName(name);
  t->setReadOnly(true);
  t->setFrame(false);
  t->setFocusPolicy(Qt::NoFocus);
  return t;
}

}  // namespace

Gsxxzx::Gsxxzx() {
  setWindowTitle(kCenterTitle);
  setFixedWidth(px(2340));
  setMinimumHeight(px(6810));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0xe8, 0xf0, 0xfa));
  setPalette(p);

  Text6 = field(this, QStringLiteral("Text6"));
  Label4 = link(this, QStringLiteral("Label4"), QStringLiteral("短消息"));
  Label3 = link(this, QStringLiteral("Label3"), QStringLiteral("发布"));
  MSHFlexGrid2 = new QListWidget(this);
  MSHFlexGrid2->setObjectName(QStringLiteral("MSHFlexGrid2"));
  MSHFlexGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
  MSHFlexGrid1 = new QTableWidget(0, 3, this);
  MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
  MSHFlexGrid1->horizontalHeader()->hide();
  MSHFlexGrid1->verticalHeader()->hide();
  MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSHFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  MSHFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  MSHFlexGrid1->setShowGrid(false);
  MSHFlexGrid1->setColumnWidth(0, px(5000));
  MSHFlexGrid1->setColumnWidth(1, px(1000));
  MSHFlexGrid1->setColumnWidth(2, px(1000));
  Command2 = link(this, QStringLiteral("Command2"), QStringLiteral("终止用户"));
  Command1 = link(this, QStringLiteral("Command1"), QStringLiteral("关闭"));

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
  v->addWidget(MSHFlexGrid2, 2);
  v->addWidget(Text6);
  v->addLayout(middle);
  v->addWidget(MSHFlexGrid1, 3);
  v->addLayout(bottom);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  connect(Timer1, &QTimer::timeout, this, &Gsxxzx::Timer1_Timer);
  connect(Command1, &QPushButton::clicked, this, &Gsxxzx::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Gsxxzx::Command2_Click);
  connect(Label3, &QPushButton::clicked, this, &Gsxxzx::Label3_Click);
  connect(Label4, &QPushButton::clicked, this, &Gsxxzx::Label4_Click);
  connect(MSHFlexGrid2, &QListWidget::currentRowChanged, this, &Gsxxzx::MSHFlexGrid2_Click);
  connect(MSHFlexGrid2, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { MSHFlexGrid2_Click(MSHFlexGrid2->row(item)); });
  connect(MSHFlexGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { MSHFlexGrid1_Click(row); });
}

void Gsxxzx::Form_Load() {
  // A panel without a title bar beside the child windows.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    frame->setWindowFlags(Qt::FramelessWindowHint);
    frame->resize(sizeHint().expandedTo(QSize(px(2340), px(6810))));
  }
  Timer1->start(2000);
  poll();
}

void Gsxxzx::Form_Unload(bool& cancel) {
  (void)cancel;
  Timer1->stop();
  if (!app::session().hasBusiness() || own_.id <= 0) return;
  db::Connection& c = app::mainConnection();
  // The login leaves the online list; a message that reached the mailbox since the last poll is
  // shown as the row goes: its sender was told it was sent.
  try {
    const std::optional<QString> box = online::leave(c, own_.id);
    if (box && online::holdsMessage(*box)) ui::msgBox(*box, QStringLiteral("消息"));
  } catch (const db::DbError&) {
    // The server cannot be reached: the row stays with the connection, nothing to show.
  }
}

void Gsxxzx::setOnline(int id, const QString& text) {
  own_ = {id, text};
  if (polling_)
    again_ = true;
  else
    poll();
}

void Gsxxzx::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  if (!polling_) poll();
}

void Gsxxzx::Timer1_Timer() {
  if (!polling_) poll();
}

namespace {
// Kind 0: an online row (ID, text, mailbox); kind 1: a bulletin (ID, title, date, publisher).
const QString kPollSql = QStringLiteral(
    "select 0, ID, 用户名, ML, null from Zxyh "
    "union all select 1, ID, 主题, 日期, 发布者 from gsxx order by 1, 2");
}  // namespace

void Gsxxzx::poll() {
  if (!app::session().hasBusiness()) return;
  db::Connection& c = app::mainConnection();
  // Never inside a save or a build whose events let the timer in: the next tick reads.
  if (c.transactionDepth() > 0 || c.readPending()) return;
  const int sentFor = own_.id;
  polling_ = true;
  const bool sent = c.readLater(kPollSql, {}, [self = QPointer<Gsxxzx>(this), sentFor, on = &c](const QList<QVariantList>& rows, const QString& failure) {
    if (!self) return;
    self->polling_ = false;
    // An answer for a session that has ended (logout, a change of operator) is dropped quietly.
    if (!app::session().hasBusiness() || &app::mainConnection() != on || !on->isOpen()) return;
    // The lists keep what they showed when the database cannot be read; the next poll tries again.
    if (failure.isEmpty()) self->showPoll(rows, sentFor);
    if (std::exchange(self->again_, false)) self->poll();
  });
  if (!sent) polling_ = false;
}

void Gsxxzx::showPoll(const QList<QVariantList>& rows, int sentFor) {
  QList<OnlineUser> users;
  QList<bulletins::Bulletin> all;
  std::optional<QString> box;
  for (const QVariantList& r : rows) {
    if (r.value(0).toInt() == 0) {
      users << OnlineUser{r.value(1).toInt(), r.value(2).toString()};
      if (users.last().id == sentFor) box = r.value(3).isNull() ? QString("") : r.value(3).toString();
    } else {
      all.prepend({r.value(1).toInt(), r.value(2).toString(), r.value(3).toString(), {}, r.value(4).toString()});
    }
  }
  showOnlineList(users);
  bulletinIds_.clear();
  MSHFlexGrid1->setRowCount(int(all.size()));
  for (int r = 0; r < all.size(); ++r) {
    const bulletins::Bulletin& b = all.at(r);
    bulletinIds_ << b.id;
    const QStringList cells{b.title, b.date, b.publisher};
    for (int k = 0; k < cells.size(); ++k) MSHFlexGrid1->setItem(r, k, new QTableWidgetItem(cells.at(k)));
  }
  // Only a poll made for the present online row tells whether it is gone. An answer that comes
  // while a save or a build is under way (a question of theirs lets it in) leaves the mailbox to the
  // next poll: nothing is shown or written inside their transaction.
  if (sentFor > 0 && sentFor == own_.id && app::mainConnection().transactionDepth() == 0) showWaitingMessage(box);
}

void Gsxxzx::showOnlineList(const QList<OnlineUser>& users) {
  online_ = users;
  const QSignalBlocker quiet(MSHFlexGrid2);
  MSHFlexGrid2->clear();
  int current = -1;
  for (int i = 0; i < users.size(); ++i) {
    MSHFlexGrid2->addItem(users.at(i).text);
    if (users.at(i).id == chosen_.id) current = i;
  }
  if (current >= 0) MSHFlexGrid2->setCurrentRow(current);
}

// After a user's own action the list is read at once, and a failure is told.
void Gsxxzx::refreshOnlineList(bool tell) {
  if (!app::session().hasBusiness()) return;
  try {
    showOnlineList(online::list(app::mainConnection()));
  } catch (const db::DbError& e) {
    if (tell) ui::msgBox(QStringLiteral("读取失败：") + e.text, kCenterTitle);
  }
}

void Gsxxzx::showWaitingMessage(const std::optional<QString>& box) {
  if (!box) {
    Timer1->stop();
    // A report running beneath (its rendering lets this timer in) finishes before the forms go.
    report::whenIdle([] {
      if (auto* main = Forms::loaded<DuvaDe>()) main->Teichu_Click();
    });
    return;
  }
  if (!online::holdsMessage(*box)) return;
  // No poll while the message is open: it is shown once, and emptied only if nothing newer came.
  Timer1->stop();
  ui::msgBox(*box, QStringLiteral("消息"));
  try {
    online::takeMessage(app::mainConnection(), own_.id, *box);
  } catch (const db::DbError&) {
    // The message stays in the box and is shown again at the next poll.
  }
  Timer1->start(2000);
}

void Gsxxzx::MSHFlexGrid2_Click(int row) {
  if (row < 0 || row >= online_.size()) return;
  chosen_ = online_.at(row);
  Text6->setText(chosen_.text);
}

void Gsxxzx::MSHFlexGrid1_Click(int row) {
  if (row < 0 || row >= bulletinIds_.size()) return;
  if (auto* w = static_cast<BulletinWindow*>(Forms::show<Xxedit>()))
    w->openFor(BulletinMode::Read, bulletinIds_.at(row));
}

void Gsxxzx::Command1_Click() {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->hide();
  hide();
}

void Gsxxzx::Command2_Click() {
  if (!admin::mayUseModule(kCenterLogOff, kCenterTitle)) return;
  if (!app::session().hasBusiness() || chosen_.id <= 0) return;
  db::Connection& c = app::mainConnection();
  try {
    online::logOff(c, chosen_.id);
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("终止用户失败：") + e.text, kCenterTitle);
    return;
  }
  refreshOnlineList(true);
}

void Gsxxzx::Label3_Click() {
  if (!admin::mayUseModule(kCenterPublish, kCenterTitle)) return;
  if (auto* w = static_cast<BulletinWindow*>(Forms::show<Xxedit>()))
    w->openFor(BulletinMode::Write, 0);
}

void Gsxxzx::Label4_Click() {
  if (!admin::mayUseModule(kCenterMessage, kCenterTitle)) return;
  if (chosen_.id <= 0 || own_.text.isEmpty()) {
    ui::msgBox(QStringLiteral("请选择一个在线用户！"), QStringLiteral("提示"));
    return;
  }
  if (auto* w = static_cast<MessageWindow*>(Forms::show<Gsxxdxx>())) w->openFor(own_, chosen_);
}

// The panel has no title bar: it is moved by dragging its background.
void Gsxxzx::mousePressEvent(QMouseEvent* event) {
  pressedAt_ = event->position().toPoint();
  Form::mousePressEvent(event);
}

void Gsxxzx::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) {
    QWidget* moved = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    moved->move(moved->pos() + event->position().toPoint() - pressedAt_);
  }
  Form::mouseMoveEvent(event);
}
