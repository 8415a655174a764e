#pragma once
// Creating, changing and deleting goods: the goods row and its stock row in every warehouse
// stand or fall together.
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db {
class Connection;
}

namespace goods {

// The goods edit dialog's boxes as typed.
struct GoodsFields {
  QString code, name, price, category, unit, attribute, lower, upper;
};

enum class EditMode { None = 0, AddForPicker = 1, AddForList = 2, Edit = 3 };

// What the dialog tells the user when a save is refused; empty text: go on.
struct Verdict {
  QString message;
  QString title;
  QString focus;   // control to put the focus on, or empty
  bool ok() const { return message.isEmpty(); }
};

// The checks of a save, in their order. `editedCode` is the code of the goods under edit.
Verdict checkGoods(db::Connection& c, const GoodsFields& f, EditMode mode, const QString& editedCode);

// Adds the goods with zero stock and one zero stock row in every warehouse, in one transaction.
Verdict addGoods(db::Connection& c, const GoodsFields& f);
// Rewrites the goods' descriptive columns and their copies in its warehouse rows, in one transaction.
Verdict editGoods(db::Connection& c, const GoodsFields& f);

enum class DeleteResult { Deleted, HasStock, Missing };
// Deletes the goods and its warehouse rows when its stock, read inside the same transaction, is 0.
DeleteResult deleteGoods(db::Connection& c, const QString& code);
// Whether the goods' 库存数量, read now, is not 0 (false for a code that is gone).
bool hasStock(db::Connection& c, const QString& code);

// The condition on 货品类别 that keeps the category named `category` (trailing blanks ignored) and
// every category below it, with its value appended to `binds`; empty when no category has that
// name, so an unknown name filters nothing. Throws db::DbError.
QString categorySubtreeCondition(db::Connection& c, const QString& category, QVariantList& binds);

// The processes recorded for the goods (table Gjjgx, trailing blanks of the code ignored), names as
// stored, blank names left out, in the order they were entered. Throws db::DbError.
QStringList processesOf(db::Connection& c, const QString& code);

// The attribute captions in the order of the dialog's options.
const QStringList& attributes();

}  // namespace goods
