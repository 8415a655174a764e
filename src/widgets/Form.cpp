#include "widgets/Form.h"

#include <QCloseEvent>

#include "widgets/Forms.h"

Form::Form(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_DeleteOnClose); }

void Form::closeEvent(QCloseEvent* event) {
  bool cancel = false;
  Form_Unload(cancel);
  if (cancel) {
    event->ignore();
    return;
  }
  Forms::forget(this);
  event->accept();
}

void runFormLoad(QWidget* w) {
  if (auto* f = qobject_cast<Form*>(w)) f->Form_Load();
}
