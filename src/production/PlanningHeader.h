#pragma once
// What the production plan and the material plan have in their headers alike: the part their
// index row is made from.
#include <QDate>
#include <QString>

namespace production {

struct PlanningHeader {
  QDate date;             // 开单日期
  QString number;         // set by the save once the number is settled
  QString department;     // 部门, as shown
  QString batch;          // 生产批次, as typed
};

}  // namespace production
