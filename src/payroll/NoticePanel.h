#pragma once
// The notice panel of the payroll line dialogs: a small raised frame `Frame1` inside the dialog
// with a title strip `Label9`, a message line and a button `Command3` "确定", hidden at start.
// A notice blocks nothing; the panel hides on its button or when the dialog asks.
#include <QFrame>

class QLabel;

class NoticePanel : public QFrame {
  Q_OBJECT
public:
  // `messageName`: the object name of the message line.
  NoticePanel(QWidget* parent, const QString& messageName);
  void notify(const QString& title, const QString& message);
  QString title() const;
  QString message() const;

private:
  QLabel *title_, *message_;
};
