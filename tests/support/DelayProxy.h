#pragma once
// A TCP relay on 127.0.0.1 that holds every chunk a fixed time in each direction, as a network
// between a workstation and its server would, and counts request/response turns. It relays only
// to a loopback port, takes a few connections, and stops with its owner (or after its lifetime).
#include <QtGlobal>
#include <atomic>
#include <memory>
#include <thread>

namespace testing {

class DelayProxy {
public:
  // Relays to 127.0.0.1:`targetPort`, each chunk held `delayMs` each way.
  DelayProxy(int targetPort, int delayMs);
  ~DelayProxy();
  DelayProxy(const DelayProxy&) = delete;
  DelayProxy& operator=(const DelayProxy&) = delete;
  int port() const { return port_; }
  // Turns so far: a chunk from the program after the server last spoke (or the first one).
  qint64 turns() const { return turns_.load(); }

private:
  void run();
  int listen_ = -1, port_ = 0, target_, delayMs_;
  std::atomic<bool> stop_{false};
  std::atomic<qint64> turns_{0};
  std::thread thread_;
};

}  // namespace testing
