#pragma once
// The shared progress slot: panel 1 of the main window's status bar. Any form writes into it;
// the main window installs the sink that shows the text.
#include <QString>
#include <functional>

namespace status {
// nullptr or an empty function: the texts are only kept (no main window).
void setSink(std::function<void(const QString&)> sink);
void setText(const QString& text);
// "正在汇总:" + what + ",请稍后..." before a rebuild.
void begin(const QString& what);
// "完成" after it.
void done();
// The last text written.
QString text();
}  // namespace status
