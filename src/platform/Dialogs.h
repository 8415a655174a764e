#pragma once
// Everything that would wait for a person goes through here, so tests can script the answers.
#include <QString>
#include <QUrl>
#include <optional>

class QTextDocument;

namespace ui {
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };
struct Driver {
  virtual ~Driver() = default;
  virtual Answer message(const QString& text, const QString& title, Buttons buttons) = 0;
  virtual std::optional<QString> input(const QString& prompt, const QString& title, const QString& preset) = 0;
  virtual QString chooseFolder(const QString& title, const QString& start) = 0;   // empty: cancelled
  virtual QString chooseFile(const QString& title, const QString& filter, bool forSaving) = 0;
  // The file to save to, the dialog opening on `proposed` (folder and name); empty: cancelled.
  // A driver that proposes nothing of its own answers as chooseFile does.
  virtual QString chooseSaveFile(const QString& title, const QString& filter, const QString& proposed) {
    (void)proposed;
    return chooseFile(title, filter, true);
  }
  virtual void showReport(const QString& title, const QTextDocument& document) = 0; // print preview
  virtual void openExternal(const QUrl& url) = 0;   // web page, mail, a written .xlsx or .pdf
  // The same, telling whether a program took the page (false: none is there to show it, no browser).
  virtual bool tryOpenExternal(const QUrl& url) {
    openExternal(url);
    return true;
  }
};
void setDriver(Driver* driver);           // nullptr: the real dialogs
Driver& driver();
Answer msgBox(const QString& text, const QString& title = {}, Buttons buttons = Buttons::Ok);
std::optional<QString> inputBox(const QString& prompt, const QString& title = {}, const QString& preset = {});
QString chooseFolder(const QString& title, const QString& start = {});
QString chooseFile(const QString& title, const QString& filter, bool forSaving);
QString chooseSaveFile(const QString& title, const QString& filter, const QString& proposed);
void showReport(const QString& title, const QTextDocument& document);
// False when no program took the page (no browser installed): the caller tells where it is.
bool openExternal(const QUrl& url);
void beep();
// The program's own title, used where a message box names none.
QString appTitle();
}  // namespace ui
