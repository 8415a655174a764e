#pragma once
// A ui::Driver for tests: records every message and answers from a script (Ok/Yes by default).
#include <QColor>
#include <QList>
#include <QQueue>
#include <QStringList>
#include <QUrl>

#include "platform/Dialogs.h"

namespace testing {

class ScriptedDriver : public ui::Driver {
public:
  struct Message {
    QString text, title;
    ui::Buttons buttons;
  };
  ScriptedDriver() { ui::setDriver(this); }
  ~ScriptedDriver() override { ui::setDriver(nullptr); }

  QList<Message> messages;
  QQueue<ui::Answer> answers;                   // next answers to messages; default Ok or Yes
  QQueue<std::optional<QString>> inputs;        // next answers to input boxes; default cancelled
  QQueue<QString> folders, files;
  // What the save dialogs proposed. Without a scripted file the proposal is taken, as a person
  // pressing Enter would, but only inside the temporary folder: a test never writes into the
  // user's own folders (elsewhere the dialog counts as cancelled).
  QStringList proposedFiles;
  QList<QUrl> opened;                           // openExternal calls
  bool browser = true;                          // false: no program takes what is opened
  QStringList reportTitles;
  QString lastReportHtml;
  QString lastReportText;
  // How the last report prints a text: its paragraph's alignment and its colour (invalid when the
  // text is not there).
  Qt::Alignment reportAlignment(const QString& text) const;
  QColor reportColour(const QString& text) const;

  QStringList texts() const;
  QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
  void clear() { messages.clear(); }

  ui::Answer message(const QString& text, const QString& title, ui::Buttons buttons) override;
  std::optional<QString> input(const QString& prompt, const QString& title, const QString& preset) override;
  QString chooseFolder(const QString& title, const QString& start) override;
  QString chooseFile(const QString& title, const QString& filter, bool forSaving) override;
  QString chooseSaveFile(const QString& title, const QString& filter, const QString& proposed) override;
  void showReport(const QString& title, const QTextDocument& document) override;
  void openExternal(const QUrl& url) override { opened << url; }
  bool tryOpenExternal(const QUrl& url) override {
    opened << url;
    return browser;
  }
};

}  // namespace testing
