#pragma once
// The stock checks and the one stock posting that every document uses. They run inside the
// caller's transaction on the business connection: a posting adds inside the database
// (库存数量 = 库存数量 + ?) and changes the goods row and the warehouse row together or neither;
// a shortage check locks the warehouse row it reads until the caller's transaction ends.
//
// The routines return their verdict and show nothing, so services use them on any thread; the
// caller shows the verdict's notices. Statuses: 0 ok, 1 an error (with its notices, none for a
// posting refused for an unknown process), 2 not enough stock (no notice). A database error is not
// a verdict: the db::DbError reaches the caller, whose transaction then rolls back.
#include <QList>
#include <QString>
#include <functional>

namespace db {
class Connection;
}

namespace stock {

enum Status : int { Ok = 0, Error = 1, Short = 2 };

struct Notice {
  QString text;
  QString title;   // empty: the program's own title
};

// A routine's verdict with the messages it has for the user, in order.
struct Verdict {
  int status = Ok;
  QList<Notice> notices;
};

// The stock column of a process slot: "A1" to "A40"; empty for a slot outside 1 to 40.
QString processColumn(int slot);

Verdict checkLineGoods(db::Connection& c, const QString& unit, const QString& code, const QString& warehouse);
Verdict checkStock(db::Connection& c, const QString& code, double qty, const QString& process, const QString& warehouse);
Verdict postStock(db::Connection& c, const QString& code, double qty, const QString& process, const QString& warehouse,
                  int sign);

// One line of a document's stock pass.
struct Move {
  QString code;
  double quantity = 0;   // in the goods' base unit
  QString warehouse;
  QString process;       // empty: plain stock
};

// postStock for every move, inside the caller's transaction, by a fixed number of statements
// whatever the number of moves: the moves travel as one value, and each stock column changes by
// the moves' sum per goods and warehouse. The rows are locked in one fixed order whatever the
// order of the lines: every warehouse row first, by goods code and warehouse, then every goods row
// by code. So documents posting the same goods on several workstations at once never wait on each
// other in a circle (a deadlock on PostgreSQL). The verdict is that of the first refused move in
// the lines' order; a pass refused before its updates changes nothing, one refused by an update
// that changed no row (a row removed meanwhile) leaves the caller to roll back. With `totals` Keep
// only the warehouse rows change (a transfer between two of them), the goods totals stay.
enum class Totals { Change, Keep };
Verdict postMoves(db::Connection& c, const QList<Move>& moves, int sign, Totals totals = Totals::Change);
// A presence check (checkMoves' verdicts, a shortage left aside) and postMoves in one pass, by one
// read of the rows: the first move refused in the lines' order by its goods, warehouse row or
// process refuses the pass, then one whose quantity is no number; nothing changed either way.
Verdict postPresent(db::Connection& c, const QList<Move>& moves, int sign);
// checkStock for every move, by one read whatever their number, the warehouse rows locked until
// the caller's transaction ends in the order postMoves takes them; the verdicts in the moves' order.
QList<Verdict> checkMoves(db::Connection& c, const QList<Move>& moves);
// checkMoves and then postMoves of the same moves by that one read of their rows: `judge` sees the
// check's verdicts in the moves' order and throws to refuse, with nothing changed; else each move
// posts its quantity times its entry of `signs` (none: 1), refused as postMoves refuses.
Verdict checkThenPost(db::Connection& c, const QList<Move>& moves, const QList<int>& signs, Totals totals,
                      const std::function<void(const QList<Verdict>&)>& judge);
// What the database holds for each move: how many goods rows its code has, how many rows its
// warehouse has of it, and the first such row's stock in the column of the move's slot (0: plain
// stock, else the process slot, as the caller chose it). By two reads whatever the number of
// moves, the warehouse rows locked until the caller's transaction ends in the order postMoves
// takes them.
struct Holding {
  int goods = 0;
  int rows = 0;
  double held = 0;
};
QList<Holding> readHoldings(db::Connection& c, const QList<Move>& moves, const QList<int>& slotOf);
// checkLineGoods' verdict from what it found: the goods rows of the code, whether a unit other than
// the base unit lacks its conversion rule, and the goods' rows in the warehouse.
Verdict lineGoodsVerdict(const QString& code, int goods, bool unitRuleMissing, int rows);
// The positions of the moves in the order postMoves takes their warehouse rows: by goods code, then
// warehouse (trailing blanks ignored), then position.
QList<int> lockOrder(const QList<Move>& moves);

// Moves qty of one goods from one warehouse row to another (the two may be the same row), in
// 库存数量 or in the process's column of both; the goods total does not change. Refused, with
// nothing changed, when either warehouse has no single row for the code ("该货品在分仓中没找到或
// 错误！") or the process is not known once. Runs in the caller's transaction, or in its own.
Verdict moveStock(db::Connection& c, const QString& code, double qty, const QString& process, const QString& from,
                  const QString& to);

// Tool loans move stock inside one warehouse row, in the caller's transaction (which must be open:
// the row stays locked until it ends). Lending or issuing takes qty from 库存数量 into 借出; the
// goods total still counts the lent tools. Refused with its message: no single warehouse row for the
// code (Error), or less than qty on hand (Short, the stock on hand in the message).
Verdict lendStock(db::Connection& c, const QString& code, double qty, const QString& warehouse);

// Settles qty of a loan: 借出 goes down; a return puts it back into 库存数量, a scrap takes it out of
// the goods total too, so the total stays the sum of 库存数量 + 借出 over the warehouses. Refused
// (Error) when the warehouse has no single row for the code, or a scrapped goods no single total.
enum class Settle { Return, Scrap };
Verdict settleStock(db::Connection& c, const QString& code, double qty, const QString& warehouse, Settle how);

}  // namespace stock
