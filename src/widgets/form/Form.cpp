#include "widgets/form/Form.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

#include "widgets/form/Forms.h"

Form::Form(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_DeleteOnClose); }

void Form::closeEvent(QCloseEvent* event) {
  bool cancel = false;
  Form_Unload(cancel);
  if (cancel) {
    event->ignore();
    return;
  }
  // A dialog opened from this form outlives it unless the form unloads it: the main window takes it.
  for (QObject* o : children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !w->isWindow()) continue;
    const bool shown = w->isVisible();
    w->setParent(Forms::mainWindow() != this ? Forms::mainWindow() : nullptr, w->windowFlags());
    if (shown) w->show();
  }
  Forms::forget(this);
  event->accept();
  // A child window takes its frame along (closing the frame while it closes us returns at once).
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
}

void runFormLoad(QWidget* w) {
  if (auto* f = qobject_cast<Form*>(w)) f->Form_Load();
}
