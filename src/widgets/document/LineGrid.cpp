/*
 * Shows a document form's buffer lines in a table widget and turns cell entries into buffer
 * writes. An entry travels from the delegate's editor to enterCell, which hands it to a routine
 * chosen by the column's role; that routine checks it, works out dependent figures and writes them
 * to the buffer. The table is then rebuilt from shown_, the copy of the lines that refresh reads
 * or show receives, so a refused entry gives way to the stored value. Row numbers index shown_,
 * while writes go by line ID, so shown_ and the table have to be refilled after each change to the
 * buffer.
 */
#include "widgets/document/LineGrid.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "core/Session.h"
#include "core/DocumentIndex.h"
#include "core/NumberFormat.h"
#include "core/UnitFactor.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/Question.h"
#include "widgets/form/ColumnWidths.h"
#include "widgets/document/DocumentFrame.h"
#include "widgets/form/EnterCellDelegate.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/SavableText.h"
#include "widgets/document/DocumentKeys.h"

namespace docs {

namespace {
const QString kGridTip = QStringLiteral("提示");
// A cell's text as the line holds it, where the cell shows it in a pattern: what its editor starts from.
constexpr int kLineTextRole = Qt::UserRole + 1;

// A number typed into a line cell: the entry rules (grouping by threes, at most 15 significant
// digits), except that a number too large to store is kept, so that it is refused as too large.
std::optional<double> entryNumber(const QString& text) {
  if (const auto v = fmt::parseEntry(text)) return v;
  // A text parseEntry refuses gets a second reading. Sixteen digits such as 1234567890123456 come
  // back as a number, and the caller's storable check then answers "too large". A refused text
  // whose value would fit gives nothing, and the caller says it is not a number.
  const auto plain = fmt::parse(text);
  if (plain && !line::storable(*plain)) return plain;
  return std::nullopt;
}
}  // namespace

// Matches by column name, so a grid column that names its buffer column directly is still
// recognised as a figure.
std::optional<LineRole> figureOf(const BufferLayout& b, const QString& column) {
  // A role missing from the layout has an empty column name too; without this test an empty name
  // would match the first such role.
  if (column.isEmpty()) return std::nullopt;
  for (const LineRole r : {LineRole::Price, LineRole::Amount, LineRole::Quantity, LineRole::Count})
    if (column == b.column(r)) return r;
  return std::nullopt;
}

// In-cell entry through the grid, as the line editor did.
class LineCellDelegate : public EnterCellDelegate {
public:
  explicit LineCellDelegate(LineGrid* grid) : EnterCellDelegate(grid), grid_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    // A null editor is how Qt is told that a cell cannot be edited.
    if (!grid_->mayEditRow(index.row())) return nullptr;
    if (!grid_->s_.grid.value(index.column()).column.isEmpty()) return nullptr;   // shown only
    const LineRole role = grid_->roleOfColumn(index.column());
    // The amount is worked out from quantity and price, so it takes no typing.
    if (role == LineRole::Amount) return nullptr;
    if (role == LineRole::Process) return processEditor(parent, index);
    auto* e = new QLineEdit(parent);
    if (role == LineRole::Count) installNumericFilter(e, QStringLiteral("0123456789."));
    // The minus sign is let through only where the settings allow signed quantities.
    if (role == LineRole::Quantity)
      installNumericFilter(e, grid_->s_.signedQuantity ? QStringLiteral("-0123456789.") : QStringLiteral("0123456789."));
    // Without priceKeys any character can be typed, and the text is judged when takePrice receives
    // the parsed number.
    if (role == LineRole::Price && !grid_->s_.priceKeys.isEmpty()) installNumericFilter(e, grid_->s_.priceKeys);
    return watch(e, index);
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* e = qobject_cast<QLineEdit*>(editor)) {
      // Starts from the line's own text rather than the patterned one, so a cell showing "20" for
      // a stored "20.0" opens with "20.0".
      e->setText(index.data(kLineTextRole).toString());
      return;
    }
    EnterCellDelegate::setEditorData(editor, index);
  }

protected:
  void entered(int row, int column, const QString& text) const override { grid_->enterCell(row, column, text); }

private:
  // The process is only chosen, never typed: the cell shows it with a button that opens the picker.
  QWidget* processEditor(QWidget* parent, const QModelIndex& index) const {
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    auto* shown = new QLabel(index.data().toString(), w);
    auto* button = new QToolButton(w);
    button->setObjectName(QStringLiteral("processButton"));
    button->setText(QStringLiteral("…"));
    h->addWidget(shown, 1);
    h->addWidget(button);
    // The row is kept as a plain number because a model index is not meant to be held after the
    // call that passed it.
    const int row = index.row();
    LineGrid* grid = grid_;
    // With the grid as context object, the connection ends when the grid is destroyed.
    connect(button, &QToolButton::clicked, grid, [grid, row] {
      if (grid->processButton) grid->processButton(row);
    });
    return w;
  }

  LineGrid* grid_;
};

LineGrid::LineGrid(QWidget* parent, const LineSettings& settings) : QObject(parent), s_(settings) {
  table_ = new QTableWidget(parent);
  table_->setObjectName(QStringLiteral("MSHFlexGrid1"));
  table_->setColumnCount(s_.grid.size());
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  table_->setItemDelegate(new LineCellDelegate(this));
  table_->verticalHeader()->setDefaultSectionSize(22);
  table_->setMinimumSize(620, 220);
  // The widths have to be in place before the minimum width below is worked out from the table.
  for (int i = 0; i < s_.grid.size(); ++i) table_->setColumnWidth(i, s_.grid[i].width);
  // The window opens wide enough to show every line column.
  table_->setMinimumWidth(std::max(620, widthShowingAllColumns(table_)));
}

// Empties the view and its copy of the lines together; the buffer keeps its lines.
void LineGrid::clearShown() {
  shown_.clear();
  table_->setRowCount(0);
}

// Gives the first grid column with the role, or -1 when the grid has none. moveToCell ignores -1,
// so the result can be passed on unchecked.
int LineGrid::columnOf(LineRole role) const {
  for (int i = 0; i < s_.grid.size(); ++i)
    if (s_.grid[i].role == role) return i;
  return -1;
}

LineRole LineGrid::roleOfColumn(int column) const {
  // A column outside the grid counts as Source, a role for which enterCell writes nothing.
  return column >= 0 && column < s_.grid.size() ? s_.grid[column].role : LineRole::Source;
}

// Returns 0 for a row without a line; callers take 0 to mean there is nothing to act on.
qint64 LineGrid::idOfRow(int row) const { return row >= 0 && row < shown_.size() ? shown_[row].id : 0; }

// Picks the first line without a goods code. When all lines have one it falls back to the last
// row, and with no lines the result is -1.
int LineGrid::rowToFill() const {
  for (int r = 0; r < shown_.size(); ++r)
    if (!shown_[r].hasCode(s_.buffer)) return r;
  return int(shown_.size()) - 1;
}

bool LineGrid::blankRow(int row) const { return row < 0 || row >= shown_.size() || !shown_[row].hasCode(s_.buffer); }

void LineGrid::enterFirstCellToFill() {
  table_->setFocus(Qt::TabFocusReason);
  if (const int row = rowToFill(); row >= 0) table_->setCurrentCell(row, edgeColumn(table_, +1));
}

bool LineGrid::mayEditRow(int row) const {
  // Lines are filled from the top: no line below a line without a goods code.
  if (row < 0 || row >= shown_.size()) return false;
  // With codes in rows 0 and 1 only, rows 0 to 2 can be edited and row 3 cannot, because row 2
  // still lacks a code.
  return row == 0 || shown_[row - 1].hasCode(s_.buffer);
}

// A grid column without a caption is headed by the current unit, so the headings are set again on
// each fill.
void LineGrid::formatHeaders() {
  QStringList headers;
  for (const GridColumn& g : s_.grid) headers << (g.caption.isEmpty() ? unit() : g.caption);
  table_->setHorizontalHeaderLabels(headers);
}

// Returns false both when there is no buffer and when the read fails. The table is refilled after
// a failed read as well, so that it agrees with whatever shown_ now holds.
bool LineGrid::refresh(QString* failure) {
  if (!buffer_) return false;
  const bool read = docs::readLines(*buffer_, shown_, failure);
  fill();
  return read;
}

// Takes lines the caller already has and saves a read. Their IDs must be those of the buffer's
// lines, since later entries are written by these IDs.
void LineGrid::show(QList<Line> lines) {
  shown_ = std::move(lines);
  fill();
}

void LineGrid::fill() {
  // What each grid column shows, worked out once rather than per cell.
  struct Shown {
    QString column;
    std::optional<LineRole> figure;
    QString pattern;
    Qt::Alignment align;
  };
  QList<Shown> columns;
  for (const GridColumn& g : s_.grid) {
    const QString column = g.column.isEmpty() ? s_.buffer.column(g.role) : g.column;
    const std::optional<LineRole> figure = figureOf(s_.buffer, column);
    columns << Shown{column, figure, figure ? figurePattern(*figure) : QString(), g.align | Qt::AlignVCenter};
  }
  // Done before signals are blocked, so the view hears of added and removed rows in the usual way.
  table_->setRowCount(shown_.size());
  QAbstractItemModel* model = table_->model();
  {
    // The cells are filled quietly and the view told once: a signal per cell would cost more than
    // the lines' read.
    const QSignalBlocker quiet(model);
    for (int r = 0; r < shown_.size(); ++r) {
      const Line& l = shown_[r];
      for (int c = 0; c < columns.size(); ++c) {
        // Items from an earlier fill are reused; only cells of new rows have none yet.
        QTableWidgetItem* item = table_->item(r, c);
        const bool made = !item;
        if (made) item = new QTableWidgetItem;
        const Shown& s = columns[c];
        const QString text = l.get(s.column);
        // A number shows right-aligned in its column's pattern, however its text is spelt ("20.0"
        // shows "20"), and the export writes it as a number in that pattern.
        const std::optional<double> number = s.figure ? l.number(*s.figure) : std::nullopt;
        item->setText(number ? fmt::format(*number, s.pattern) : text);
        item->setData(kLineTextRole, text);
        // An invalid QVariant is written when there is no number, because a reused item would
        // otherwise keep the number and pattern of the line it showed before.
        item->setData(exportgrid::ValueRole, number ? QVariant(*number) : QVariant());
        item->setData(exportgrid::PatternRole, number ? QVariant(s.pattern) : QVariant());
        item->setTextAlignment(number ? Qt::AlignRight | Qt::AlignVCenter : s.align);
        if (c == 0) item->setData(Qt::UserRole, l.id);
        if (made) table_->setItem(r, c, item);
      }
    }
  }
  if (!shown_.isEmpty() && !columns.isEmpty())
    emit model->dataChanged(model->index(0, 0), model->index(shown_.size() - 1, columns.size() - 1));
  formatHeaders();
}

QString LineGrid::totalText() const {
  QList<double> amounts;
  // An amount cell holding no number adds 0, so blank lines do not disturb the sum.
  for (const Line& l : shown_) amounts << l.number(LineRole::Amount).value_or(0);
  // Blank lines total 0.00; only a buffer without lines has no total.
  return shown_.isEmpty() ? QString() : line::total(amounts);
}

// Makes the cell current at once and opens its editor on the next turn of the event loop. Targets
// outside the table are ignored, which covers both a missing column and the row after the last
// line.
void LineGrid::moveToCell(int row, int column) {
  if (column < 0 || row < 0 || row >= table_->rowCount()) return;
  table_->setCurrentCell(row, column);
  // Open the next cell once the editor that was just closed has gone.
  QTimer::singleShot(0, this, [this, row, column] {
    // When several moves are asked for during one entry, the last one sets the current cell, and
    // the earlier timers find it changed and open nothing.
    if (table_->currentRow() == row && table_->currentColumn() == column)
      table_->editItem(table_->item(row, column));
  });
}

// Searches leftwards from the table's last column for one that is visible, has some width and
// takes entry. Gives -1 when there is none, which no entered column equals.
int LineGrid::lastEntryColumn() const {
  for (int c = edgeColumn(table_, -1); c >= 0; --c)
    if (!table_->isColumnHidden(c) && table_->columnWidth(c) > 0 && s_.grid.value(c).column.isEmpty() &&
        s_.grid.value(c).role != LineRole::Amount && s_.grid.value(c).role != LineRole::Source)
      return c;
  return -1;
}

// Looks to the right of the given column for a count, quantity or price. Amount is passed over
// because it is calculated; -1 means no such column follows.
int LineGrid::nextFigureColumn(int column) const {
  for (int c = column + 1; c < s_.grid.size(); ++c) {
    const LineRole r = s_.grid[c].role;
    if (r == LineRole::Count || r == LineRole::Quantity || r == LineRole::Price) return c;
  }
  return -1;
}

// Checks the text, passes it on by role, then refreshes whatever the outcome. Refusals thrown on
// the way and database errors end up here as message boxes, so the routines it calls can let them
// through.
void LineGrid::enterCell(int row, int column, const QString& text) {
  const qint64 id = idOfRow(row);
  if (!id) return;
  // countEntry takes its row from the table's current row, so this has to come before the switch.
  table_->setCurrentCell(row, column);
  bool taken = false;   // the entry went in: Enter in the last column goes on to the next line
  try {
    const QTableWidgetItem* heading = table_->horizontalHeaderItem(column);
    if (const QString refused = savable::refusalOf(text, heading ? heading->text() : QString()); !refused.isEmpty())
      throw Refusal{refused, kGridTip};
    const Line l = buffer_->line(id);
    // Set once the line has been read, so a failed read does not move the user to the next line.
    taken = true;
    switch (roleOfColumn(column)) {
      case LineRole::Code:
        lookUpTypedGoods(id, text);
        moveToCell(row, nextFigureColumn(column));
        break;
      case LineRole::Process:
        if (processButton) processButton(row);
        break;
      // Text typed into the name or unit is not written; the refresh below brings back the stored
      // text.
      case LineRole::Name:
      case LineRole::Unit:
        moveToCell(row, nextFigureColumn(column));
        break;
      case LineRole::Count:
        countEntry(id, text);
        break;
      case LineRole::Quantity:
        quantityEntry(row, id, text);
        break;
      case LineRole::Price:
        priceEntry(row, id, text);
        break;
      case LineRole::Remark:
        if (!s_.remarkOnAnyLine && !l.hasCode(s_.buffer)) {
          ui::msgBox(QStringLiteral("你没有选择产品！"), kGridTip);
          taken = false;
          break;
        }
        buffer_->set(id, {{s_.buffer.column(LineRole::Remark), text}});
        break;
      default:
        break;
    }
  } catch (const Refusal& r) {
    taken = false;
    ui::msgBox(r.message, r.title);
  } catch (const db::DbError& e) {
    taken = false;
    ui::msgBox(e.text, kGridTip);
  }
  // shown_ is renewed before linesChanged is called, so a total the handler takes from totalText
  // includes this entry.
  refresh();
  if (linesChanged) linesChanged();
  // Comes after the routines' own moves and replaces them: Enter in the last entry column leads to
  // the first column of the next line.
  if (taken && column == lastEntryColumn()) moveToCell(row + 1, edgeColumn(table_, +1));
}

// Fills the line from the goods table by its code. A duplicate is refused by throwing, which
// leaves the line untouched and lets enterCell show the message.
void LineGrid::lookUpTypedGoods(qint64 id, const QString& code) {
  const BufferLayout& b = s_.buffer;
  if (s_.refuseDuplicateCode) {
    // The line being edited counts too: retyping its own code is refused as well.
    for (const Line& l : buffer_->lines())
      if (!code.trimmed().isEmpty() && l.get(b.column(LineRole::Code)).trimmed() == code.trimmed())
        throw Refusal{s_.duplicateCodeMessage, kGridTip};
  }
  // The code is bound; with `codeAsTyped` it is compared as typed with the trimmed stored code.
  QSqlQuery q = app::mainConnection().select(
      QStringLiteral("select 货品编码, 品名规格, 货品类别, 货品属性, 单位, 单价 from kuchun where ") +
          (s_.codeAsTyped ? QStringLiteral("trim(货品编码) = ?") : QStringLiteral("rtrim(货品编码) = rtrim(?)")),
      {code});
  if (!q.next()) return;   // unknown goods: the line stays as it was
  LineValues found(QHash<QString, QString>{{b.column(LineRole::Code), q.value(0).toString().trimmed()},
                                           {b.column(LineRole::Name), q.value(1).toString().trimmed()},
                                           {b.column(LineRole::Category), q.value(2).toString().trimmed()},
                                           {b.column(LineRole::Attribute), q.value(3).toString().trimmed()},
                                           {b.column(LineRole::Unit), q.value(4).toString().trimmed()}});
  // Quantity and amount return to 0 together with the new price, so the amount still equals
  // quantity times price. They are written in the same call as the goods' texts.
  buffer_->set(id, found.set(LineRole::Price, q.value(5).toDouble()).set(LineRole::Quantity, 0).set(LineRole::Amount, 0));
}

// Turns a count into a quantity and an amount. With a factor of 12 and a price of 2.50, a count of
// 3 gives quantity 36 and amount 90.00.
void LineGrid::countEntry(qint64 id, const QString& text) {
  const BufferLayout& b = s_.buffer;
  const Line l = buffer_->line(id);
  const int row = table_->currentRow();
  if (!l.hasCode(b)) {
    ui::msgBox(QStringLiteral("你没有选择产品！"), kGridTip);
    return;
  }
  if (text.trimmed().isEmpty()) {
    // A count is not needed: the quantity is typed next.
    buffer_->set(id, {{b.column(LineRole::Count), QString()}});
    moveToCell(row, columnOf(LineRole::Quantity));
    return;
  }
  const auto count = entryNumber(text);
  if (!count) {
    ui::msgBox(QStringLiteral("请输入数字！"), QStringLiteral("输入"));
    return;
  }
  // Layouts without a process column pass an empty process to the factor lookup.
  const QString process = b.roles.contains(LineRole::Process) ? l.get(b.column(LineRole::Process)).trimmed() : QString();
  const unit::Verdict rate = unit::factor(app::mainConnection(), l.get(b.column(LineRole::Code)).trimmed(), unit(), process);
  if (!rate.converts) {
    // A count that does not convert is refused: the line keeps its quantity and amount.
    ui::msgBox(rate.message, QStringLiteral("单位换算"));
    return;
  }
  // The product is tested as well as the count: 2,000,000,000 is within the limit of ten thousand
  // million, but at a factor of 12 it gives 24,000,000,000, which is not.
  if (!line::storable(*count) || !line::storable(*count * rate.rate)) {
    ui::msgBox(line::tooLarge(), QStringLiteral("输入"));
    return;
  }
  const line::Values v = line::countValues(*count, rate.rate, l.number(LineRole::Price).value_or(0));
  // All three figures go in with one write, so the line does not hold a new count beside an old
  // quantity.
  buffer_->set(id, LineValues().set(LineRole::Count, *v.count).set(LineRole::Quantity, v.quantity).set(LineRole::Amount, v.amount));
  moveToCell(row, columnOf(LineRole::Quantity));
}

// Stores a typed quantity and the amount that follows from it. Goods are recognised here by name,
// whereas countEntry asks for a code.
void LineGrid::quantityEntry(int row, qint64 id, const QString& text) {
  const BufferLayout& b = s_.buffer;
  const Line l = buffer_->line(id);
  if (!l.hasGoods(b)) {
    ui::msgBox(s_.noGoodsMessage, kGridTip);
    return;
  }
  const auto q = entryNumber(text);
  if (!q) {
    ui::msgBox(s_.quantityNotNumber, kGridTip);
    return;   // the cell shows the stored quantity again
  }
  if (!line::storable(*q)) {
    ui::msgBox(line::tooLarge(), kGridTip);
    return;
  }
  // A line without a price is reckoned at 0; otherwise 2.5 at a price of 4.20 gives an amount of
  // 10.50.
  const line::Values v = line::quantityValues(*q, l.number(LineRole::Price).value_or(0));
  buffer_->set(id, LineValues().set(LineRole::Quantity, v.quantity).set(LineRole::Amount, v.amount));
  // On to the next figure, or to the remark where none follows.
  const int next = nextFigureColumn(columnOf(LineRole::Quantity));
  moveToCell(row, next >= 0 ? next : columnOf(LineRole::Remark));
}

// Gives the current line another unit and a price to suit. An empty price text means the present
// price times the factor, so 2.50 with a factor of 12 becomes 30.00; any other text is treated
// like a price typed into the cell.
void LineGrid::changeUnit(const QString& unit, double factor, const QString& price) {
  const int row = table_->currentRow();
  const qint64 id = idOfRow(row);
  if (!id || !buffer_) return;
  const BufferLayout& b = s_.buffer;
  try {
    const Line l = buffer_->line(id);
    if (!l.hasGoods(b)) return;
    buffer_->set(id, {{b.column(LineRole::Unit), unit}});
    if (price.isEmpty()) {
      const double scaled = fmt::roundMoney(l.number(LineRole::Price).value_or(0) * factor);
      // A product that overflowed is passed on as no number, so takePrice refuses it with a
      // message instead of storing it.
      takePrice(row, id, std::isfinite(scaled) ? std::optional<double>(scaled) : std::nullopt);
    } else {
      priceEntry(row, id, price);
    }
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, kGridTip);
  }
  refresh();
}

void LineGrid::priceEntry(int row, qint64 id, const QString& text) { takePrice(row, id, entryNumber(text)); }

// Shared by typed and scaled prices. An absent value stands for something that was not a number;
// the goods check comes first, so a line without goods gets that message instead.
void LineGrid::takePrice(int row, qint64 id, std::optional<double> p) {
  const BufferLayout& b = s_.buffer;
  const Line l = buffer_->line(id);
  if (!l.hasGoods(b)) {
    ui::msgBox(s_.noGoodsMessage, kGridTip);
    return;
  }
  if (!p) {
    // Without a message of its own, the text is built from the column's name, for example
    // "单价不是数字！".
    ui::msgBox(s_.priceNotNumber.isEmpty() ? b.column(LineRole::Price) + QStringLiteral("不是数字！")
                                                  : s_.priceNotNumber,
               kGridTip);
    return;
  }
  if (!line::storable(*p)) {
    ui::msgBox(line::tooLarge(), kGridTip);
    return;
  }
  // The amount is recomputed from the quantity the line already holds; a missing quantity counts
  // as 0.
  const line::Values v = line::quantityValues(l.number(LineRole::Quantity).value_or(0), *p);
  buffer_->set(id, LineValues().set(LineRole::Price, v.price).set(LineRole::Amount, v.amount));
  const int next = nextFigureColumn(columnOf(LineRole::Price));
  moveToCell(row, next >= 0 ? next : columnOf(LineRole::Remark));
}

// Puts goods into the first line without a name, wherever it stands among the lines. The quantity
// may be passed separately when its text must be spelt differently from the usual pattern.
void LineGrid::fillFirstFreeLine(const DocumentLine& line, const std::optional<Figure>& shownQuantity) {
  if (!buffer_) return;
  const BufferLayout& b = s_.buffer;
  LineValues values = lineValues(line, b);
  // Count and remark are left out of the write, so the target line keeps what it has there. Count
  // is taken out of both texts and figures, since lineValues may supply it as a figure.
  values.texts.remove(b.column(LineRole::Count));
  values.texts.remove(b.column(LineRole::Remark));
  values.figures.remove(LineRole::Count);
  if (shownQuantity) values.figures.insert(LineRole::Quantity, *shownQuantity);
  try {
    qint64 target = 0;
    for (const Line& l : buffer_->lines())
      if (!l.hasGoods(b)) {
        target = l.id;
        break;
      }
    if (!target) target = buffer_->addBlank();   // a buffer full of goods grows by one line
    buffer_->set(target, values);
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, kGridTip);
  }
  refresh();
  if (linesChanged) linesChanged();
}

void LineGrid::removeSelected() {
  if (ui::msgBox(QStringLiteral("你确认要删除吗？"), ui::appTitle(), ui::Buttons::OkCancel, ui::Answer::Cancel) != ui::Answer::Ok) return;
  QList<int> rows;
  for (const QTableWidgetSelectionRange& range : table_->selectedRanges())
    for (int r = range.topRow(); r <= range.bottomRow(); ++r) rows << r;
  if (rows.isEmpty() && table_->currentRow() >= 0) rows << table_->currentRow();
  // Sorted so that duplicates become neighbours for unique, and so that the linesPerDelete limit
  // keeps the topmost rows: with a limit of 1 and rows 2 to 5 selected, only row 2 goes.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());   // overlapping selections name a row once
  // Rows are turned into IDs before anything is removed, because the lines below move up
  // afterwards.
  QList<qint64> ids;
  for (int r : rows) {
    if (ids.size() >= s_.linesPerDelete) break;
    if (const qint64 id = idOfRow(r)) ids << id;
  }
  try {
    buffer_->remove(ids, true);   // as many blank lines come back at the end
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, kGridTip);
  }
  refresh();
  // The old selection would otherwise rest on lines that have moved up into the removed places.
  table_->clearSelection();
  if (table_->rowCount() > 0) table_->setCurrentCell(0, 0);
  if (linesChanged) linesChanged();
}

// Takes goods from the picker into the first free line. An empty duplicatePickMessage turns the
// duplicate check off; otherwise goods whose code is already present are refused.
void LineGrid::Addg(const PickedGoods& g) {
  if (!s_.duplicatePickMessage.isEmpty() && buffer_) {
    try {
      for (const Line& l : buffer_->lines()) {
        if (!l.hasGoods(s_.buffer)) break;   // the lines below the first free one are not looked at
        if (l.get(s_.buffer.column(LineRole::Code)).trimmed() == g.code.trimmed()) {
          ui::msgBox(s_.duplicatePickMessage, kGridTip);
          return;
        }
      }
    } catch (const db::DbError& e) {
      ui::msgBox(e.text, kGridTip);
      // When the lines cannot be read, a duplicate cannot be ruled out, so nothing is added.
      return;
    }
  }
  DocumentLine l;
  l.code = g.code;
  l.name = g.name;
  l.category = g.category;
  l.attribute = g.attribute;
  l.unit = g.unit;
  l.price = g.price;
  l.quantity = g.quantity;
  // Uses the same arithmetic as a typed quantity, so picked and typed lines round their amounts
  // alike.
  l.amount = line::quantityValues(g.quantity, g.price).amount;
  // The quantity is kept as it was typed in the picker.
  fillFirstFreeLine(l, Figure{g.quantity, {}, true});
}

}  // namespace docs
