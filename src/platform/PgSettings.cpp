#include "platform/PgSettings.h"

namespace db::pg {

namespace {

// Each number once: libpq's keyword for it, the server's setting, and the value.
struct Probe {
  const char* client;
  const char* server;
  const char* value;
};
constexpr Probe kProbes[] = {
    {"keepalives_idle", "tcp_keepalives_idle", "10"},   // seconds of quiet before the first probe
    {"keepalives_interval", "tcp_keepalives_interval", "5"},
    {"keepalives_count", "tcp_keepalives_count", "3"},   // probes unanswered before the end
    {"tcp_user_timeout", "tcp_user_timeout", "30000"},   // ms that sent data may stay unacknowledged
};

}  // namespace

QList<QPair<QByteArray, QByteArray>> networkSettings() {
  QList<QPair<QByteArray, QByteArray>> out{{"keepalives", "1"}};
  for (const Probe& p : kProbes) out.append(qMakePair(QByteArray(p.client), QByteArray(p.value)));
  return out;
}

QByteArray serverNetworkOptions() {
  QByteArrayList out;
  for (const Probe& p : kProbes) out << QByteArray("-c ") + p.server + '=' + p.value;
  return out.join(' ');
}

}  // namespace db::pg
