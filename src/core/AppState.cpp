#include "core/AppState.h"

namespace app {

State& state() {
  static State s;
  return s;
}

QString companyName() { return QStringLiteral("岚 峤 汽 车 配 件 有 限 公 司"); }

}  // namespace app
