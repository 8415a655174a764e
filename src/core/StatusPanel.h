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
// The one rule of a window that builds (a report, the pay sheet, the progress view): the progress
// text (none when empty), then the build, then 完成 only when it succeeded. A failed build has told
// its one message and leaves the text unfinished, and so does a run around it (the menu opening a
// window that builds as it loads). Returns what the build returned.
bool run(const QString& progress, const std::function<bool()>& build);
// The last text written.
QString text();
}  // namespace status
