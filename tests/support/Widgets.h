#pragma once
// Find a control by its name and use it as a person would.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QWidget>

namespace testing {

template <class T = QWidget>
T* control(QWidget* form, const QString& name) {
  if (!form) qFatal("no form");
  T* c = form->findChild<T*>(name);
  if (!c) qFatal("control %s not found in %s", qPrintable(name), qPrintable(form->objectName()));
  return c;
}

inline void type(QWidget* form, const QString& name, const QString& text) {
  QWidget* w = control(form, name);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setFocus();
    e->setText(text);
    emit e->textEdited(text);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    c->setEditText(text);
  } else {
    qFatal("cannot type into %s", qPrintable(name));
  }
}

inline void click(QWidget* form, const QString& name) { control<QAbstractButton>(form, name)->click(); }

// Chooses an entry of a list as a click on it would.
inline void choose(QWidget* form, const QString& name, const QString& itemText) {
  auto* c = control<QComboBox>(form, name);
  const int i = c->findText(itemText);
  if (i < 0) qFatal("%s has no item %s", qPrintable(name), qPrintable(itemText));
  c->setCurrentIndex(i);
  emit c->activated(i);
}

// Makes a cell of a list grid current, as a click on it would.
inline void setCurrentCell(QTableView* grid, int row, int column) {
  grid->setCurrentIndex(grid->model()->index(row, column));
}

inline void pressEnter(QWidget* form, const QString& name) {
  QTest::keyClick(control(form, name), Qt::Key_Return);
}

}  // namespace testing
