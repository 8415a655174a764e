#pragma once
// Saving and deleting the material documents (requisition and return): the stock check, the stock
// posting, the lines, the material plan's draw-down, the index row and the log, in one transaction.
// What differs between the two documents is data: their MaterialKind.
#include <QList>
#include <QString>
#include <functional>

#include "core/DocumentIndex.h"
#include "core/DocumentLine.h"

namespace db {
class Connection;
}

namespace material {

struct MaterialKind {
  QString prefix;            // "LL": the document type
  QString logObject;         // "领料单"
  QString warehouseColumn;   // 领料仓: the line table's columns of the header
  QString personColumn;      // 领料人
  QString departmentColumn;  // 领料部门
  int stockSign = -1;        // what a save does to the warehouse's stock
  bool shortageStops = true; // the save refuses a line above the stock (the requisition's own check)
  bool planLink = false;     // lines draw down the material plan they came from
  QString deleteIncomplete;  // "请添写领料仓或部门!"
  const docs::DocumentType& type() const { return *docs::typeByPrefix(prefix); }
};

const MaterialKind& requisitionKind();
const MaterialKind& returnKind();

// The header of a material document: the department is the index row's name, the person its
// header's salesman. `batch` and `plan` exist only where the kind has a plan link.
struct MaterialHeader {
  docs::DocumentHeader base;   // date, warehouse, salesman (the person), unit, operator, number
  QString department, batch, plan;
};

// Stores the document under `h.base.number` inside the caller's transaction; a line's `source` is
// the material plan it was imported from. Throws docs::Refusal or db::DbError.
void writeMaterial(db::Connection& c, const MaterialKind& kind, const MaterialHeader& h,
                   const QList<docs::DocumentLine>& lines);

// The whole save: number re-check, write, commit.
docs::SaveOutcome saveMaterial(db::Connection& c, const MaterialKind& kind, const MaterialHeader& h,
                               const QList<docs::DocumentLine>& lines,
                               const std::function<bool(const QString&)>& confirmRenumber);

// Undoes a saved document from its stored rows inside the caller's transaction: stock back into
// the stored warehouse (a shortage does not stop it), the plan given back what the save drew,
// lines and index row removed, logged. Throws docs::Refusal or db::DbError.
void eraseMaterial(db::Connection& c, const MaterialKind& kind, const QString& number, const QString& operatorName);

}  // namespace material
