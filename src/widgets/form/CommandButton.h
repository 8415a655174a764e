#pragma once
// A push button named as the form's control and wired to the form's handler.
#include <QPushButton>

template <class F>
QPushButton* commandButton(F* form, const char* name, const QString& caption, void (F::*handler)()) {
  auto* b = new QPushButton(caption, form);
  b->setObjectName(QString::fromLatin1(name));
  QObject::connect(b, &QPushButton::clicked, form, handler);
  return b;
}
