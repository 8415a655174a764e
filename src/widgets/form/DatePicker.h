#pragma once
// A date picker named as its control, with a calendar that drops down and the system's date form.
class QDateEdit;
class QString;
class QWidget;

QDateEdit* namedDatePicker(QWidget* parent, const QString& name);
