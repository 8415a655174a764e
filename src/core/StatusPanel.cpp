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

QString text() { return lastText(); }

}  // namespace status
