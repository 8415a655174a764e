#pragma once
// The open material need (scquehuo): one row per material, its 计划用料数量 the planned quantity not
// yet requisitioned. Material plans raise it when saved and lower it when deleted; requisitions
// lower it and give it back. Every change adds inside the database, in the caller's transaction.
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
// The same, but a material without a row gets one holding `quantity`; two workstations adding the
// same new material at once meet at its unique code and both quantities count.
void addOrCreateOpenNeed(db::Connection& c, const Material& material, double quantity);
// The open need of a material, or 0 when it has no row.
double openNeed(db::Connection& c, const QString& code);

}  // namespace need
