#include "support/ScriptedDriver.h"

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

void ScriptedDriver::showReport(const QString& title, const QTextDocument& document) {
  reportTitles << title;
  lastReportHtml = document.toHtml();
  lastReportText = document.toPlainText();
}

}  // namespace testing
