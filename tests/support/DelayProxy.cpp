/*
 * Relays TCP between a client and a loopback port on one thread, queueing what it reads with a due
 * time and writing it once that time has come. The constructor binds a port and starts run(),
 * which owns the sockets of the relayed pairs. Callers steer the loop through atomics and, under
 * cutLock_, the needles, which it reads as it passes. The destructor stops the thread before it
 * closes the listener.
 */
#include "support/DelayProxy.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace testing {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMostConnections = 256;
constexpr auto kLifetime = std::chrono::minutes(10);

struct Chunk {
  Clock::time_point due;
  std::vector<char> bytes;
};

struct Pair {
  int client = -1, server = -1;
  std::deque<Chunk> toServer, toClient;
  // Starts true so that the program's first chunk counts as a turn.
  bool serverSpokeLast = true;
  bool closed = false;
  bool dropAnswer = false;   // the server's next answer is lost with the connection
  bool first = true;         // nothing has come from the program yet
};

// A PostgreSQL cancel request: length 16, then the code 80877102.
bool isCancelRequest(const char* b, ssize_t n) {
  static const unsigned char head[8] = {0, 0, 0, 16, 0x04, 0xd2, 0x16, 0x2e};
  return n == 16 && std::memcmp(b, head, sizeof head) == 0;
}

sockaddr_in loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(quint16(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Without this the kernel could hold small chunks back and add a wait of its own to the set delay.
void noDelay(int fd) {
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Writes the chunks that are due; false when the peer is gone.
bool flush(int fd, std::deque<Chunk>& q, Clock::time_point now) {
  // Chunks get the same delay in order of arrival, so the front is due first and the loop can stop
  // at the first one that is not.
  while (!q.empty() && q.front().due <= now) {
    const std::vector<char>& b = q.front().bytes;
    size_t sent = 0;
    while (sent < b.size()) {
      // send may take only part of the chunk, hence the loop; MSG_NOSIGNAL turns a vanished peer
      // into an error return where SIGPIPE could end the process.
      const ssize_t n = ::send(fd, b.data() + sent, b.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += size_t(n);
    }
    q.pop_front();
  }
  return true;
}

}  // namespace

DelayProxy::DelayProxy(int targetPort, int delayMs) : target_(targetPort), delayMs_(delayMs) {
  listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
  // Port 0 lets the kernel pick a free port, read back below; if opening, binding or listening
  // fails, port_ stays 0 and no thread starts.
  sockaddr_in a = loopback(0);
  if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 8) != 0) return;
  socklen_t len = sizeof a;
  ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { run(); });
}

void DelayProxy::cutAll() {
  cutAll_ = true;
  // Waits about a second at most, 200 naps of 5 ms, for the loop to take the flag, so a relay that
  // has ended does not hang the caller.
  for (int i = 0; i < 200 && cutAll_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void DelayProxy::cutWhenSent(const QByteArray& needle, Cut how) {
  std::lock_guard guard(cutLock_);
  needle_ = needle;
  how_ = how;
  cutDone_ = false;
}

void DelayProxy::silenceWhenSent(const QByteArray& needle) {
  std::lock_guard guard(cutLock_);
  silenceNeedle_ = needle;
}

DelayProxy::~DelayProxy() {
  stop_ = true;
  // The thread polls listen_, so it must have ended before the socket is closed.
  if (thread_.joinable()) thread_.join();
  if (listen_ >= 0) ::close(listen_);
}

void DelayProxy::run() {
  std::vector<Pair> pairs;
  pairs.reserve(kMostConnections);
  const auto started = Clock::now();
  const auto delay = std::chrono::milliseconds(delayMs_);
  std::vector<int> held;   // servers' sides kept open after the program's side went
  // `fromProgram`: the program's side is what went (a cut, or the program closed it).
  const auto closePair = [&](Pair& p, bool fromProgram = true) {
    p.closed = true;
    ::close(p.client);
    if (fromProgram && keepServerSide_) held.push_back(p.server);
    else ::close(p.server);
  };
  while (!stop_ && Clock::now() - started < kLifetime) {
    if (cutAll_.exchange(false))
      for (Pair& p : pairs)
        if (!p.closed) closePair(p);
    if (silent_) {
      // Nothing is read, so nothing passes and the kernels' buffers hold what was sent.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    std::vector<pollfd> fds{{listen_, POLLIN, 0}};
    // At most 50 ms ahead, so that a stop, cut or silence is noticed even when no traffic wakes
    // poll.
    Clock::time_point next = Clock::now() + std::chrono::milliseconds(50);
    for (Pair& p : pairs) {
      if (p.closed) continue;
      fds.push_back({p.client, POLLIN, 0});
      fds.push_back({p.server, POLLIN, 0});
      if (!p.toServer.empty()) next = std::min(next, p.toServer.front().due);
      if (!p.toClient.empty()) next = std::min(next, p.toClient.front().due);
    }
    // Negative when a chunk is overdue; poll would take that as no time limit, hence the floor of
    // 0 in the call.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
    ::poll(fds.data(), fds.size(), int(std::max<qint64>(0, wait)));
    const auto now = Clock::now();
    // Only the pairs polled above are read below: one accepted now has no poll result yet.
    const size_t polled = pairs.size();
    // Closed pairs stay in the list, so the limit counts connections over the relay's whole life.
    if ((fds[0].revents & POLLIN) && pairs.size() < size_t(kMostConnections)) {
      const int client = ::accept(listen_, nullptr, nullptr);
      if (client >= 0 && refusing_) {
        ::close(client);
      } else if (client >= 0) {
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to = loopback(target_);
        if (server >= 0 && ::connect(server, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
          noDelay(client);
          noDelay(server);
          pairs.push_back({client, server, {}, {}, true, false, false, true});
        } else {
          ::close(client);
          if (server >= 0) ::close(server);
        }
      }
    }
    // fds holds the listener and then two entries for each pair open at polling time; skipping
    // closed pairs here as there keeps f in step.
    size_t f = 1;
    for (size_t i = 0; i < polled; ++i) {
      Pair& p = pairs[i];
      if (p.closed) continue;
      const pollfd& c = fds[f++];
      const pollfd& s = fds[f++];
      bool serverWent = false;
      char buffer[65536];
      if (c.revents & (POLLIN | POLLHUP | POLLERR)) {
        const ssize_t n = ::recv(p.client, buffer, sizeof buffer, 0);
        if (n <= 0) p.closed = true;
        else if (std::exchange(p.first, false) && dropCancels_ && isCancelRequest(buffer, n)) {
          closePair(p, false);
          continue;
        } else {
          // Two chunks in a row without an answer between them count as one turn.
          if (p.serverSpokeLast) ++turns_;
          p.serverSpokeLast = false;
          bool cutBefore = false;
          {
            std::lock_guard guard(cutLock_);
            if (!silenceNeedle_.isEmpty() && QByteArray::fromRawData(buffer, n).contains(silenceNeedle_)) {
              silenceNeedle_.clear();
              silent_ = true;
              continue;
            }
            if (!needle_.isEmpty() && QByteArray::fromRawData(buffer, n).contains(needle_)) {
              needle_.clear();
              cutBefore = how_ == Cut::Before;
              // The chunk is still queued below; the connection falls when the server's next bytes
              // arrive.
              p.dropAnswer = how_ == Cut::AfterAnswer;
              if (cutBefore) cutDone_ = true;
            }
          }
          if (cutBefore) {
            closePair(p);
            continue;
          }
          p.toServer.push_back({now + delay, std::vector<char>(buffer, buffer + n)});
        }
      }
      if (!p.closed && (s.revents & (POLLIN | POLLHUP | POLLERR))) {
        const ssize_t n = ::recv(p.server, buffer, sizeof buffer, 0);
        if (n <= 0) {
          p.closed = true;
          serverWent = true;
        } else if (p.dropAnswer) {
          // The server has answered the chunk that was to be cut after: the answer is lost.
          cutDone_ = true;
          closePair(p);
          continue;
        } else {
          p.serverSpokeLast = true;
          p.toClient.push_back({now + delay, std::vector<char>(buffer, buffer + n)});
        }
      }
      // The clock is read again so that with a delay of 0 a chunk read in this pass can also leave
      // in it.
      if (!p.closed && (!flush(p.server, p.toServer, Clock::now()) || !flush(p.client, p.toClient, Clock::now()))) p.closed = true;
      if (p.closed) closePair(p, !serverWent);
    }
  }
  for (Pair& p : pairs)
    if (!p.closed) {
      ::close(p.client);
      ::close(p.server);
    }
  for (int fd : held) ::close(fd);
}

}  // namespace testing
