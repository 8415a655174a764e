/*
 * Puts itself on screen from its constructor and is then driven by the running action through
 * step(). Cancelling only records a request in stopAsked_, which the action reads with
 * stopAsked(); nothing here closes the window or runs an event loop.
 */
#include "widgets/form/ProgressWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"

ProgressWindow::ProgressWindow(const QString& what) : QDialog(Forms::mainWindow()) {
  setObjectName(QStringLiteral("ProgressWindow"));
  setWindowTitle(what);
  setWindowModality(Forms::mainWindow() ? Qt::WindowModal : Qt::ApplicationModal);
  auto* caption = controls::label(this, QStringLiteral("Label1"), what);
  detail_ = controls::label(this, QStringLiteral("Label2"), QString());
  detail_->setMinimumWidth(px(6000));
  detail_->setWordWrap(true);
  auto* bar = new QProgressBar(this);
  bar->setRange(0, 0);   // how long the program takes is not known beforehand
  cancel_ = controls::button(this, QStringLiteral("Command1"), QStringLiteral("取消"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption);
  layout->addWidget(detail_);
  layout->addWidget(bar);
  layout->addWidget(cancel_, 0, Qt::AlignRight);
  connect(cancel_, &QPushButton::clicked, this, &ProgressWindow::reject);
  show();
  cancel_->setFocus();
}

void ProgressWindow::step(const QString& text) {
  // A progress text arriving after the cancel must not replace the cancelling message.
  if (!stopAsked_) detail_->setText(text);
}

void ProgressWindow::reject() {
  // QDialog::reject() is deliberately not called, as it would hide the window while the action
  // still runs. Repeated presses of Escape change nothing.
  if (stopAsked_) return;
  stopAsked_ = true;
  cancel_->setEnabled(false);
  detail_->setText(QStringLiteral("正在取消…"));
}
