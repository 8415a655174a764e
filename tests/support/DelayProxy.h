#pragma once
// A TCP relay on 127.0.0.1 that holds every chunk a fixed time in each direction, as a network
// between a workstation and its server would, and counts request/response turns; it can cut or
// silence the connections it relays, as a failing network does. It relays only
// to a loopback port, takes a few connections, and stops with its owner (or after its lifetime).
#include <QtGlobal>
#include <atomic>
#include <QByteArray>
#include <memory>
#include <mutex>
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

  // A failing network, for the tests that meet one (with a delay of 0 it is a plain relay).
  // Closes every relayed connection at once, as a pulled cable and a reset would.
  // Returns once they are closed.
  void cutAll();
  enum class Cut {
    Before,        // the chunk is never passed on: the server never sees it
    AfterAnswer,   // the chunk reaches the server, and its answer is lost with the connection
  };
  // The next chunk from the program that holds `needle` cuts its connection.
  void cutWhenSent(const QByteArray& needle, Cut how);
  // Whether that cut has happened.
  bool cutDone() const { return cutDone_.load(); }
  // While silent, nothing passes either way and no new connection is answered, yet every socket
  // stays open: a server that has stopped answering behind a network that has not noticed.
  void setSilent(bool silent) { silent_ = silent; }
  // While refusing, a new connection is closed as soon as it is taken: a server that is down.
  void setRefusing(bool refusing) { refusing_ = refusing; }
  // While kept, a connection dropped on the program's side (a cut, or the program closing it) stays
  // open on the server's side, never written to or closed until the relay ends: the server never
  // learns that the program left, as behind a firewall that lost the flow.
  void keepServerSide(bool keep) { keepServerSide_ = keep; }
  // While dropping, a cancel request never reaches the server: a statement it meant to stop goes on.
  void dropCancels(bool drop) { dropCancels_ = drop; }
  // The next chunk from the program that holds `needle` is not passed on, and from then on the
  // relay is silent (as setSilent(true)).
  void silenceWhenSent(const QByteArray& needle);
  bool silent() const { return silent_.load(); }

private:
  void run();
  std::mutex cutLock_;
  QByteArray needle_, silenceNeedle_;
  Cut how_ = Cut::Before;
  std::atomic<bool> cutAll_{false}, cutDone_{false}, silent_{false}, refusing_{false}, keepServerSide_{false},
      dropCancels_{false};
  int listen_ = -1, port_ = 0, target_, delayMs_;
  std::atomic<bool> stop_{false};
  std::atomic<qint64> turns_{0};
  std::thread thread_;
};

}  // namespace testing
