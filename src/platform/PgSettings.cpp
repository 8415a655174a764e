#include "platform/PgSettings.h"

namespace db::pg {

QList<QPair<QByteArray, QByteArray>> networkSettings() {
  return {{"keepalives", "1"},
          {"keepalives_idle", "10"},
          {"keepalives_interval", "5"},
          {"keepalives_count", "3"},
          {"tcp_user_timeout", "30000"}};
}

}  // namespace db::pg
