#pragma once
// The open material need (scquehuo): one row per material, its 计划用料数量 the planned quantity not
// yet requisitioned. Material plans raise it when saved and lower it when deleted; requisitions
// lower it and give it back. Every change adds inside the database, in the caller's transaction.
#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace need {

struct Material {
  QString code, name, unit;   // stored trimmed
  double price = 0;           // 参考单价
};

// Adds `quantity` (either sign) to the open need of the material; a material without a row is
// left without one. Returns whether a row was changed. Throws db::DbError.
bool addToOpenNeed(db::Connection& c, const QString& code, double quantity);
struct Need {
  Material material;
  double quantity = 0;   // either sign
};
// Adds each need to its material's row; a material without a row gets one (named as its first
// need names it) holding the sum. One statement whatever the number of needs; the rows are taken
// in code order, so two workstations adding the same materials never wait on each other in a
// circle, and two adding the same new material at once meet at its unique code and both count.
void addOrCreateOpenNeeds(db::Connection& c, const QList<Need>& needs);
// The open need of a material, or 0 when it has no row.
double openNeed(db::Connection& c, const QString& code);

}  // namespace need
