#pragma once
// Opening a saved document in its own document form, by its number ("KD-2003/08/01-0007"): the
// ledgers, detail reports and the business journal use it for their document buttons.
#include <QDate>
#include <QString>

class QWidget;

// Brings up `form` (a DocumentFormInterface with the date picker DTPicker1 and the number box
// Text1) and makes it show document `docNo`. The document is looked up by its exact number; one
// that no longer exists leaves the form on the nearest earlier document of its type, or on its own
// message that there is none. A user without the form's module right gets it for viewing only.
QWidget* ShowDocument(QWidget* form, const QDate& date, const QString& docNo);

// The form of the number's prefix, created when needed, showing `docNo`; an unknown prefix
// (compared exactly, so "kd" is unknown) does nothing and returns nullptr.
QWidget* OpenDocument(const QString& prefix, const QDate& date, const QString& docNo);
