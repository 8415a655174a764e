/*
 * Stands in for the user at every dialog: each call takes the next scripted answer from its queue,
 * or a fixed default once that queue is empty. Messages, proposed file names and the last report
 * are kept for the test to check afterwards. The open and save dialogs draw on one file queue, so
 * script their names in call order.
 */
#include "support/ScriptedDriver.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

namespace testing {

QStringList ScriptedDriver::texts() const {
  QStringList t;
  for (const Message& m : messages) t << m.text;
  return t;
}

ui::Answer ScriptedDriver::message(const QString& text, const QString& title, ui::Buttons buttons) {
  messages << Message{text, title, buttons};
  if (!answers.isEmpty()) return answers.dequeue();
  return buttons == ui::Buttons::Ok || buttons == ui::Buttons::OkCancel ? ui::Answer::Ok : ui::Answer::Yes;
}

std::optional<QString> ScriptedDriver::input(const QString&, const QString&, const QString&) {
  if (!inputs.isEmpty()) return inputs.dequeue();
  return std::nullopt;
}

QString ScriptedDriver::chooseFolder(const QString&, const QString&) {
  return folders.isEmpty() ? QString() : folders.dequeue();
}

QString ScriptedDriver::chooseFile(const QString&, const QString&, bool) {
  return files.isEmpty() ? QString() : files.dequeue();
}

QString ScriptedDriver::chooseSaveFile(const QString&, const QString&, const QString& proposed) {
  proposedFiles << proposed;
  if (!files.isEmpty()) return files.dequeue();
  // Both sides of the prefix test end in a slash, so with /tmp as the temporary folder,
  // /tmpfoo/a.pdf does not pass as inside it.
  const QString temp = QDir(QDir::tempPath()).canonicalPath() + QLatin1Char('/');
  const QString folder = QFileInfo(proposed).absolutePath();
  QString canonical = QDir(folder).canonicalPath();
  // canonicalPath() is empty for a folder that does not exist.
  if (canonical.isEmpty()) canonical = QDir::cleanPath(folder);   // a folder the export will make
  return (canonical + QLatin1Char('/')).startsWith(temp) ? proposed : QString();
}

void ScriptedDriver::showReport(const QString& title, const QTextDocument& document) {
  reportTitles << title;
  lastReportHtml = document.toHtml();
  lastReportText = document.toPlainText();
}

Qt::Alignment ScriptedDriver::reportAlignment(const QString& text) const {
  QTextDocument report;
  report.setHtml(lastReportHtml);
  const QTextCursor c = report.find(text);
  // Without the AlignAbsolute bit the result compares equal to plain Qt::AlignLeft or
  // Qt::AlignRight. Only the first occurrence of the text counts.
  return c.isNull() ? Qt::Alignment() : c.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
}

QColor ScriptedDriver::reportColour(const QString& text) const {
  QTextDocument report;
  report.setHtml(lastReportHtml);
  const QTextCursor c = report.find(text);
  return c.isNull() ? QColor() : c.charFormat().foreground().color();
}

}  // namespace testing
