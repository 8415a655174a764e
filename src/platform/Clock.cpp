/*
 * Tells the time from the system clock, or from a pinned moment while that is valid; today()
 * follows now(), so both agree.
 */
#include "platform/Clock.h"

namespace Clock {
namespace {
QDateTime fixed;
}
QDateTime now() { return fixed.isValid() ? fixed : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
void setFixed(const QDateTime& moment) { fixed = moment; }
QString dateText(const QDate& date) { return date.toString(QStringLiteral("yyyy/MM/dd")); }
QString stamp(const QDateTime& moment) { return moment.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")); }
}  // namespace Clock
