/*
 * Puts messages, questions, file choices and print previews on screen as Qt dialogs, or passes
 * them to a substitute driver. The dialog functions at the end look up driver() on each call, so a
 * change made by setDriver counts from the next call on. A null `current` stands for realDriver.
 * The pointer is only borrowed: whoever sets a driver keeps it alive until another, or nullptr, is
 * set.
 */
#include "platform/Dialogs.h"
#include "platform/Question.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

namespace ui {

namespace {

// Implements both interfaces, because msgBox reaches the version with a chosen default button by
// casting the current Driver to QuestionDriver.
class RealDriver : public Driver, public QuestionDriver {
public:
  Answer message(const QString& text, const QString& title, Buttons buttons) override {
    // With no default named, Enter takes the first button: OK where the set has one, otherwise
    // Yes.
    return ask(text, title, buttons, firstButton(buttons));
  }
  Answer ask(const QString& text, const QString& title, Buttons buttons, Answer defaultButton) override {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? appTitle() : title);
    box.setText(text);
    switch (buttons) {
      case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
      case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
      case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
      case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    const QMessageBox::StandardButton preferred = defaultButton == Answer::Cancel ? QMessageBox::Cancel
                                                  : defaultButton == Answer::Yes  ? QMessageBox::Yes
                                                  : defaultButton == Answer::No   ? QMessageBox::No
                                                                                  : QMessageBox::Ok;
    // The buttons say their answers in Chinese, as the texts above them, whatever Qt's own
    // translations on the machine.
    const std::pair<QMessageBox::StandardButton, const char*> captions[] = {
        {QMessageBox::Yes, "是"}, {QMessageBox::No, "否"}, {QMessageBox::Ok, "确定"}, {QMessageBox::Cancel, "取消"}};
    // button() gives null for a button that is not in the chosen set, so each box captions only
    // what it shows.
    for (const auto& [standard, caption] : captions)
      if (QAbstractButton* b = box.button(standard)) b->setText(QString::fromUtf8(caption));
    // A default outside the set is passed over, for example No with OkCancel, and Qt then picks
    // the default itself.
    if (box.button(preferred)) box.setDefaultButton(preferred);
    // Escape or closing the window also ends here: Qt reports Cancel where there is one, No for
    // YesNo, and OK for a box with that single button.
    switch (box.exec()) {
      case QMessageBox::Cancel: return Answer::Cancel;
      case QMessageBox::Yes: return Answer::Yes;
      case QMessageBox::No: return Answer::No;
      default: return Answer::Ok;
    }
  }
  std::optional<QString> input(const QString& prompt, const QString& title, const QString& preset) override {
    bool ok = false;
    // `ok` tells a cancelled dialog from an empty text that was confirmed; the first gives
    // nullopt, the second an empty string.
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title.isEmpty() ? appTitle() : title,
                                               prompt, QLineEdit::Normal, preset, &ok);
    if (!ok) return std::nullopt;
    return text;
  }
  QString chooseFolder(const QString& title, const QString& start) override {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, start);
  }
  QString chooseFile(const QString& title, const QString& filter, bool forSaving) override {
    return forSaving ? QFileDialog::getSaveFileName(QApplication::activeWindow(), title, {}, filter)
                     : QFileDialog::getOpenFileName(QApplication::activeWindow(), title, {}, filter);
  }
  QString chooseSaveFile(const QString& title, const QString& filter, const QString& proposed) override {
    // The dialog asks before an existing file is replaced.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, proposed, filter);
  }
  void showReport(const QString& title, const QTextDocument& document) override {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintPreviewDialog preview(&printer, QApplication::activeWindow());
    preview.setWindowTitle(title);
    // The preview asks for painting again whenever its pages must be laid out anew, such as after
    // a change of paper. Capturing the document by reference holds because exec() returns only
    // once the preview is closed.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&document](QPrinter* p) { document.print(p); });
    preview.exec();
  }
  void openExternal(const QUrl& url) override { tryOpenExternal(url); }
  bool tryOpenExternal(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

RealDriver realDriver;
Driver* current = nullptr;

}  // namespace

void setDriver(Driver* d) { current = d; }
Driver& driver() { return current ? *current : realDriver; }
Answer msgBox(const QString& text, const QString& title, Buttons buttons) {
  return driver().message(text, title, buttons);
}
Answer msgBox(const QString& text, const QString& title, Buttons buttons, Answer defaultButton) {
  // A driver that is no QuestionDriver still gets the question through message(), but without the
  // default button. askDefaultNo then reaches it as a plain YesNo question.
  if (auto* asking = dynamic_cast<QuestionDriver*>(&driver())) return asking->ask(text, title, buttons, defaultButton);
  return driver().message(text, title, buttons);
}
Answer firstButton(Buttons buttons) {
  return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
}
// Enter pressed without reading answers No, so going ahead takes a deliberate Yes.
Answer askDefaultNo(const QString& text, const QString& title) {
  return msgBox(text, title, Buttons::YesNo, Answer::No);
}
std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& preset) {
  return driver().input(prompt, title, preset);
}
QString chooseFolder(const QString& title, const QString& start) { return driver().chooseFolder(title, start); }
QString chooseFile(const QString& title, const QString& filter, bool forSaving) {
  return driver().chooseFile(title, filter, forSaving);
}
QString chooseSaveFile(const QString& title, const QString& filter, const QString& proposed) {
  return driver().chooseSaveFile(title, filter, proposed);
}
void showReport(const QString& title, const QTextDocument& document) { driver().showReport(title, document); }
// A driver that overrides only openExternal reports true here, through the base class's
// tryOpenExternal.
bool openExternal(const QUrl& url) { return driver().tryOpenExternal(url); }
void beep() {
  // Silent while a driver is set, so scripted runs make no sound.
  if (!current) QApplication::beep();
}
QString appTitle() { return QStringLiteral("lorvan"); }

}  // namespace ui
