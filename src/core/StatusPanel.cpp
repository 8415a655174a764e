/*
 * Keeps the last progress text, the sink that shows it and the state of nested runs in
 * function-local statics shared by all callers. Each text is stored first and then passed to the
 * sink, if one is set.
 */
#include "core/StatusPanel.h"

namespace status {

namespace {
std::function<void(const QString&)>& sinkSlot() {
  static std::function<void(const QString&)> s;
  return s;
}
QString& lastText() {
  static QString t;
  return t;
}
// The runs under way, and whether one of them failed since the outermost began.
struct Runs {
  int depth = 0;
  bool failed = false;
};
Runs& runs() {
  static Runs r;
  return r;
}
}  // namespace

void setSink(std::function<void(const QString&)> sink) { sinkSlot() = std::move(sink); }

void setText(const QString& text) {
  lastText() = text;
  if (sinkSlot()) sinkSlot()(text);
}

void begin(const QString& what) {
  setText(QStringLiteral("正在汇总:") + what + QStringLiteral(",请稍后..."));
}

void done() { setText(QStringLiteral("完成")); }

bool run(const QString& progress, const std::function<bool()>& build) {
  Runs& r = runs();
  // Only the outermost run clears the flag, so an inner failure also keeps the outer run from
  // writing 完成.
  if (r.depth == 0) r.failed = false;
  if (!progress.isEmpty()) {
    setText(QString(29, QLatin1Char(' ')));
    setText(progress);
  }
  ++r.depth;
  bool ok = false;
  try {
    ok = build();
  } catch (...) {
    // Without this, a throwing build would leave the depth above 0 and later runs would never
    // clear the failure.
    --r.depth;
    r.failed = true;
    throw;
  }
  --r.depth;
  r.failed = r.failed || !ok;
  if (!r.failed && !progress.isEmpty()) done();
  return ok;
}

QString text() { return lastText(); }

}  // namespace status
