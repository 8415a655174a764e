#pragma once
// The line part of a document window: the grid over a line buffer with in-cell entry (a typed
// goods code, count, quantity, price and remark taken on Enter), goods filled into the first free
// line, the line delete and the total. A numbered document form holds one; a sheet that is never
// a document (the quotation) holds one on its own.
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "core/Protocols.h"
#include "widgets/document/LineBuffer.h"

class QTableWidget;
class QWidget;

namespace docs {

struct GridColumn {
  LineRole role;     // the buffer column shown is the role's column
  QString caption;   // empty: the counting unit's name heads the column
  int width = 80;    // pixels
  Qt::Alignment align = Qt::AlignLeft;
  QString column = {};   // non-empty: this buffer column is shown instead, and never edited
};

// The rules of the lines, shared by every window with a line grid.
struct LineSettings {
  BufferLayout buffer;       // the line buffer in the working database
  QString editorTable;       // the one-row line editor table, cleared when the form closes
  PickerGoods pickerGoods = PickerGoods::Unticked;   // which goods the goods picker lists at first
  QList<GridColumn> grid;    // visible grid columns
  QString priceNotNumber;    // empty: the price column's name and "不是数字！"
  int linesPerDelete = 9;    // lines removed by one press of the delete button
  bool refuseDuplicateCode = false;  // a typed code already on a line: `duplicateCodeMessage`
  QString duplicateCodeMessage = QStringLiteral("货品重复!");
  // Non-empty: picked goods already on a line above the first free line are refused with it.
  QString duplicatePickMessage;
  bool remarkOnAnyLine = false;      // a remark may stand on a line without goods
  bool codeAsTyped = false;          // a typed code matches only as typed (a trailing blank finds nothing)
  QString priceKeys;                 // non-empty: the only keys the price cell takes
  QString noGoodsMessage = QStringLiteral("你没有选择货品！");   // a price or quantity on a line without goods
  QString quantityNotNumber = QStringLiteral("数量不是数字！");
  bool signedQuantity = false;       // the quantity cell takes a leading minus (a difference)
};

// The figure a buffer column holds, when it holds one.
std::optional<LineRole> figureOf(const BufferLayout& b, const QString& column);

class LineGrid : public QObject {
  Q_OBJECT
public:
  // `settings` belong to the window and outlive the grid; the grid `MSHFlexGrid1` is made in `parent`.
  LineGrid(QWidget* parent, const LineSettings& settings);
  QTableWidget* table() const { return table_; }
  void setBuffer(LineBuffer* buffer) { buffer_ = buffer; }

  // What the window around the grid provides (each may stay empty).
  std::function<QString()> countingUnit;        // heads the count column and converts counts
  std::function<void(int row)> processButton;   // the button of a line's process cell
  std::function<void()> linesChanged;           // lines were changed and shown again

  // Shows the buffer's lines again; a failed read shows no lines, tells the user (or, with
  // `failure`, leaves the reason there) and returns false.
  bool refresh(QString* failure = nullptr);
  // Shows these lines, which the buffer holds as they stand, without reading them again.
  void show(QList<Line> lines);
  void formatHeaders();
  QString totalText() const;   // "#,##0.00" of the shown lines; empty when there are none
  const QList<Line>& shown() const { return shown_; }
  void clearShown();           // no lines shown, none offered for entry
  qint64 idOfRow(int row) const;
  int columnOf(LineRole role) const;   // grid column of a role, -1 when not shown
  // The line a person fills next: the first without a goods code (lines fill from the top), else
  // the last.
  int rowToFill() const;
  // A line without goods (or no line at all): Tab does not walk it.
  bool blankRow(int row) const;
  // The grid takes the focus in the first cell of the line to fill.
  void enterFirstCellToFill();

  // Enter pressed in a grid cell with `text` typed: the cell's meaning goes into the buffer line.
  void enterCell(int row, int column, const QString& text);
  // Writes the line into the first line without goods (a full buffer grows by one line), then
  // shows the lines again. Its count and remark are left as the line held them; `shownQuantity`,
  // when given, is how its quantity is kept.
  void fillFirstFreeLine(const DocumentLine& line, const std::optional<Figure>& shownQuantity = std::nullopt);
  void Addg(const PickedGoods& goods);
  // The unit of the current goods line changes: its price becomes `price`, or without one the old
  // price times `factor`, and goes through the price entry. A line without goods is left alone.
  void changeUnit(const QString& unit, double factor, const QString& price);
  // "删　除": asks, removes the selected lines (at most `linesPerDelete`) and as many blank lines
  // come back, in one working-database transaction.
  void removeSelected();

private:
  friend class LineCellDelegate;
  QString unit() const { return countingUnit ? countingUnit() : QString(); }
  LineRole roleOfColumn(int column) const;
  bool mayEditRow(int row) const;
  void fill();   // the grid shows `shown_`
  void moveToCell(int row, int column);
  // The last cell of a line a person types in (a cell that only shows, an amount or the source
  // document taken, is not one): Enter there goes on to the next line.
  int lastEntryColumn() const;
  // The first count, quantity or price column right of `column`, -1 when none.
  int nextFigureColumn(int column) const;
  void lookUpTypedGoods(qint64 id, const QString& code);
  void countEntry(qint64 id, const QString& text);
  void quantityEntry(int row, qint64 id, const QString& text);
  void priceEntry(int row, qint64 id, const QString& text);
  void takePrice(int row, qint64 id, std::optional<double> price);   // empty: not a number

  const LineSettings& s_;
  LineBuffer* buffer_ = nullptr;
  QTableWidget* table_ = nullptr;
  QList<Line> shown_;   // the lines the grid shows, row by row
};

}  // namespace docs
