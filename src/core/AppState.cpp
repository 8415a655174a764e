#include "core/AppState.h"

#include <QCoreApplication>
#include <QThread>

namespace app {

State& state() {
  static State s;
  return s;
}

State& formState() {
  Q_ASSERT_X(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread(),
             "app::formState", "form procedures run on the GUI thread; services return their verdicts");
  return state();
}

QString companyName() { return QStringLiteral("岚 峤 汽 车 配 件 有 限 公 司"); }

}  // namespace app
