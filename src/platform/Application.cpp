#include "platform/Application.h"

#include <csignal>
#include <exception>

#include "platform/Connection.h"
#include "platform/Dialogs.h"

namespace ui {

// A write past the system's limit on a file's size fails with its own error, told like any failed
// write, instead of ending the program (nor the client programs it starts, which inherit this).
Application::Application(int& argc, char** argv) : QApplication(argc, argv) { std::signal(SIGXFSZ, SIG_IGN); }

bool Application::notify(QObject* receiver, QEvent* event) {
  QString reason;
  try {
    return QApplication::notify(receiver, event);
  } catch (const db::DbError& e) {
    reason = e.text;
  } catch (const std::exception& e) {
    reason = QString::fromLocal8Bit(e.what());
  } catch (...) {
    reason = QStringLiteral("未知错误");
  }
  // Whatever the handler had begun is left as the handler's own guards (transactions) leave it.
  msgBox(QStringLiteral("操作失败：") + reason, appTitle());
  return false;
}

}  // namespace ui
