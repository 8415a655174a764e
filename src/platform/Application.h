#pragma once
// The program's application object. Delivering an event is the last net for an exception that a
// handler let escape: the user is told what failed, and the program runs on instead of ending.
// A write past the limit on a file's size fails as a write, and does not end the program.
#include <QApplication>

namespace ui {

class Application : public QApplication {
  Q_OBJECT
public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace ui
