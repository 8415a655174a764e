#pragma once
// The program's only source of today and now, so tests can pin the date.
#include <QDateTime>

namespace Clock {
QDateTime now();
QDate today();
void setFixed(const QDateTime& moment);   // an invalid moment: real time again
// "yyyy/MM/dd" and "yyyy/MM/dd hh:mm:ss", the stored forms of dates and times.
QString dateText(const QDate& date);
QString stamp(const QDateTime& moment);
}  // namespace Clock
