#pragma once
// The short-message window: the message goes into the recipient's mailbox once it is empty,
// tried every 200 ms; when the tries run out the sender is told.
#include "admin/AdminProtocols.h"
#include "widgets/form/Form.h"

class QLabel;
class QPlainTextEdit;
class QTimer;

class Gsxxdxx : public Form, public MessageWindow {
  Q_OBJECT
public:
  Gsxxdxx();
  static constexpr int kMaxLength = 300;   // the whole message, sender line included
  static constexpr int kTries = 30;

  void openFor(const OnlineUser& sender, const OnlineUser& recipient) override;
  void Command1_Click();   // "发送"
  void Timer1_Timer();

  QString message() const;
  QTimer* timer() const { return Timer1; }
  // The tries of this run of the program: not reset by a new send or by closing the window.
  static int tries();
  static void setTries(int count);

private:
  void keepLength();

  OnlineUser recipient_;
  QString senderLine_;
  QLabel* Label1;          // the sender line, fixed
  QPlainTextEdit* Text1;   // the body
  QTimer* Timer1;
};
