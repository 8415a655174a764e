/*
 * Sends one short message from one online user to another, trying again on a timer until it is
 * delivered. openFor fixes the recipient and the sender line, the send button starts the timer,
 * and each tick makes one delivery attempt with the text built by message(). Delivery closes the
 * window; a database error or spent tries stop the timer and tell the sender.
 */
#include "admin/Gsxxdxx.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "admin/ModuleGuard.h"
#include "admin/OnlineUsers.h"
#include "core/Session.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "widgets/form/CommandButton.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(Gsxxdxx, Forms::Kind::Child)

namespace {
constexpr int kMessageModule = 92;
const QString kMessageTitle = QStringLiteral("短消息");
int runTries = 0;
}  // namespace

int Gsxxdxx::tries() { return runTries; }
void Gsxxdxx::setTries(int count) { runTries = count; }

Gsxxdxx::Gsxxdxx() {
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  setFixedSize(px(4680), px(3240));
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  auto* send = commandButton(this, "Command1", QStringLiteral("发送"), &Gsxxdxx::Command1_Click);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(send);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Text1, 1);
  layout->addLayout(row);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(200);
  connect(Timer1, &QTimer::timeout, this, &Gsxxdxx::Timer1_Timer);
  connect(Text1, &QPlainTextEdit::textChanged, this, &Gsxxdxx::keepLength);
}

void Gsxxdxx::openFor(const OnlineUser& sender, const OnlineUser& recipient) {
  recipient_ = recipient;
  senderLine_ = QStringLiteral("发消息人:") + sender.text;
  setWindowTitle(QStringLiteral("发送消息给:") + recipient.text);
  Label1->setText(senderLine_);
  Text1->clear();
  Text1->setFocus();
}

QString Gsxxdxx::message() const { return senderLine_ + QLatin1Char('\n') + Text1->toPlainText(); }

// The body is cut where the whole message would pass its length.
void Gsxxdxx::keepLength() {
  // The newline in message() takes the extra one: a sender line of 13 characters leaves 300 - 13 -
  // 1 = 286 for the body.
  const int room = kMaxLength - int(senderLine_.size()) - 1;
  const QString body = Text1->toPlainText();
  if (body.size() <= room) return;
  // setPlainText would emit textChanged and call this slot again.
  const QSignalBlocker quiet(Text1);
  // QString::left returns the whole string for a negative count, hence the floor of 0. Replacing
  // the text also puts the cursor at the start, so it is moved back to the end.
  Text1->setPlainText(body.left(qMax(0, room)));
  Text1->moveCursor(QTextCursor::End);
}

void Gsxxdxx::Command1_Click() {
  if (!admin::mayUseModule(kMessageModule, kMessageTitle)) return;
  if (!Timer1->isActive()) Timer1->start();
}

void Gsxxdxx::Timer1_Timer() {
  bool delivered = false;
  try {
    delivered = recipient_.id > 0 && online::deliver(app::mainConnection(), recipient_.id, message());
  } catch (const db::DbError& e) {
    // Stopped before the box opens, so no further tick arrives while it is showing. This return
    // also skips the count below.
    Timer1->stop();
    ui::msgBox(QStringLiteral("发送短消息失败：") + e.text, kMessageTitle);
    return;
  }
  if (delivered) Timer1->stop();
  // Tested before the increment: from 0, the tick that finds 30 is the 31st, and the count goes on
  // from 1 afterwards.
  if (runTries == kTries) {
    runTries = 0;
    if (!delivered) {
      Timer1->stop();
      ui::msgBox(QStringLiteral("发送短消息不成功!"), kMessageTitle);
    }
  }
  ++runTries;
  if (delivered) close();
}
