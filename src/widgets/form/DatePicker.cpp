/*
 * Builds a date edit owned by its parent, findable by its object name.
 */
#include "widgets/form/DatePicker.h"

#include <QDateEdit>

QDateEdit* namedDatePicker(QWidget* parent, const QString& name) {
  auto* d = new QDateEdit(parent);
  d->setObjectName(name);
  d->setCalendarPopup(true);
  d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  return d;
}
