#include "widgets/form/ColumnWidths.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace {

// The column heading row of a grid or a tree.
QHeaderView* columnHeader(const QAbstractItemView* view) {
  if (auto* table = qobject_cast<const QTableView*>(view)) return table->horizontalHeader();
  if (auto* tree = qobject_cast<const QTreeView*>(view)) return tree->header();
  return nullptr;
}

// A section a layout hides: hidden, or drawn at (almost) no width.
bool hiddenByLayout(const QHeaderView* header, int c) { return header->isSectionHidden(c) || header->sectionSize(c) <= 1; }

// A window whose grid grew to show its widened columns grows with it, so it is never left
// narrower than what it holds.
void widenFrameToMinimum(QWidget* view) {
  for (QWidget* w = view->parentWidget(); w; w = w->parentWidget()) {
    if (QLayout* l = w->layout()) l->activate();
    if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w)) {
      const int least = w->minimumSizeHint().width();
      if (w->isVisible() && w->width() < least) w->resize(least, w->height());
      return;
    }
  }
}

void (*cutHandler)(QAbstractItemView*) = nullptr;

// Refits its view once the event loop is free after any change of the model's rows or texts, and
// after the view is resized (a window that sets its widths on resize sets them first).
class ColumnFitter : public QObject {
public:
  explicit ColumnFitter(QAbstractItemView* view) : QObject(view), view_(view) {
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
    watch();
    schedule();
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!view_) return false;
    if (watched == view_) {
      if (event->type() == QEvent::Resize) schedule();
      return false;
    }
    // A view shows a new model without a signal of its own: look on every paint.
    if (event->type() == QEvent::Paint && view_->model() != model_) {
      watch();
      schedule();
    }
    return false;
  }

private:
  void watch() {
    if (model_) disconnect(model_, nullptr, this, nullptr);
    model_ = view_->model();
    if (!model_) return;
    connect(model_, &QAbstractItemModel::modelReset, this, &ColumnFitter::schedule);
    connect(model_, &QAbstractItemModel::layoutChanged, this, &ColumnFitter::schedule);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &ColumnFitter::schedule);
    connect(model_, &QAbstractItemModel::columnsInserted, this, &ColumnFitter::schedule);
    connect(model_, &QAbstractItemModel::dataChanged, this, &ColumnFitter::schedule);
    connect(model_, &QAbstractItemModel::headerDataChanged, this, &ColumnFitter::schedule);
  }
  void schedule() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
      pending_ = false;
      if (!view_) return;
      // A view sized to show all its columns keeps showing them all.
      const int before = columnHeader(view_)->length();
      const bool showsAll = view_->minimumWidth() >= before;
      fitColumnsToContents(view_);
      const int grown = columnHeader(view_)->length() - before;
      if (showsAll && grown > 0) {
        view_->setMinimumWidth(view_->minimumWidth() + grown);
        widenFrameToMinimum(view_);
      }
      // A window shows all its columns, also after it has set its own widths.
      if (cutHandler && widthShowingAllColumns(view_) > view_->width()) cutHandler(view_);
    });
  }

  QPointer<QAbstractItemView> view_;
  QPointer<QAbstractItemModel> model_;
  bool pending_ = false;
};

// A grid a registered window shows is kept fitted, also one the window made or filled after it had loaded.
class ShownGrids : public QObject {
protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    auto* view = qobject_cast<QAbstractItemView*>(watched);
    if (!view || !columnHeader(view) || view->property("lorvanColumnsFitted").toBool()) return false;
    for (QWidget* w = view->parentWidget(); w; w = w->parentWidget()) {
      if (w->property("lorvanFitsGrids").toBool()) {
        keepColumnsFitted(view);
        break;
      }
      if (w->isWindow()) break;
    }
    return false;
  }
};

}  // namespace

namespace {

// What column `c` needs: its heading, and its widest text among the first `sampleRows` rows (a
// tree: among its open branches, indented).
int contentWidth(QAbstractItemView* view, const QHeaderView* header, int c, int sampleRows) {
  int width = header->sectionSizeHint(c);
  auto* table = qobject_cast<QTableView*>(view);
  if (!table) return std::max(width, view->sizeHintForColumn(c));
  const int gridLine = table->showGrid() ? 1 : 0;   // a cell's text has its width less the grid line
  const QAbstractItemModel* model = view->model();
  const int rows = std::min(model->rowCount(view->rootIndex()), sampleRows);
  for (int r = 0; r < rows; ++r) {
    if (table->isRowHidden(r)) continue;
    width = std::max(width, view->sizeHintForIndex(model->index(r, c, view->rootIndex())).width() + gridLine);
  }
  return width;
}

// What a view takes beside its columns: row numbers, frame and a vertical scroll bar.
int besideColumns(const QAbstractItemView* view) {
  int rowNumbers = 0;
  if (auto* table = qobject_cast<const QTableView*>(view); table && !table->verticalHeader()->isHidden()) {
    const QFontMetrics fm(table->verticalHeader()->font());
    rowNumbers = std::max(table->verticalHeader()->sizeHint().width(), fm.horizontalAdvance(QStringLiteral("000")) + 8);
  }
  return rowNumbers + 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
}

}  // namespace

void fitColumnsToContents(QAbstractItemView* view, int sampleRows) {
  QHeaderView* header = columnHeader(view);
  if (!view->model() || !header) return;
  for (int c = 0; c < view->model()->columnCount(view->rootIndex()); ++c) {
    if (hiddenByLayout(header, c)) continue;
    const int width = contentWidth(view, header, c, sampleRows);
    if (width > header->sectionSize(c)) header->resizeSection(c, width);
  }
}

void narrowColumnsToFit(QAbstractItemView* view) {
  QHeaderView* header = columnHeader(view);
  if (!view->model() || !header) return;
  QList<int> columns, wanted, needs;
  for (int c = 0; c < view->model()->columnCount(view->rootIndex()); ++c) {
    if (hiddenByLayout(header, c)) continue;
    columns << c;
    wanted << header->sectionSize(c);
    needs << contentWidth(view, header, c, 200);
  }
  const int room = view->width() - besideColumns(view);
  // Water-filling: a column whose scaled width would cut its text keeps what it needs, the others
  // share what is left in proportion to their widths.
  QList<bool> atNeed(columns.size(), false);
  double scale = 1.0;
  for (bool changed = true; changed;) {
    changed = false;
    double free = room, shares = 0;
    for (int i = 0; i < columns.size(); ++i) {
      if (atNeed.at(i))
        free -= needs.at(i);
      else
        shares += wanted.at(i);
    }
    scale = shares > 0 ? std::clamp(free / shares, 0.0, 1.0) : 1.0;
    for (int i = 0; i < columns.size(); ++i)
      if (!atNeed.at(i) && scale * wanted.at(i) < needs.at(i)) atNeed[i] = changed = true;
  }
  for (int i = 0; i < columns.size(); ++i)
    header->resizeSection(columns.at(i), std::max(needs.at(i), int(scale * wanted.at(i))));
}

int widthShowingAllColumns(const QAbstractItemView* view) {
  const QHeaderView* header = columnHeader(view);
  int length = header ? header->length() : 0;
  // A last section stretched to the edge needs only what it shows.
  if (header && header->stretchLastSection())
    for (int c = header->count() - 1; c >= 0; --c)
      if (const int section = header->logicalIndex(c); !hiddenByLayout(header, section)) {
        const int needs = std::max(header->sectionSizeHint(section), view->sizeHintForColumn(section));
        length -= std::max(0, header->sectionSize(section) - needs);
        break;
      }
  return length + besideColumns(view);
}

void keepColumnsFitted(QAbstractItemView* view) {
  if (!view || !columnHeader(view) || view->property("lorvanColumnsFitted").toBool()) return;
  view->setProperty("lorvanColumnsFitted", true);
  new ColumnFitter(view);
}

void keepColumnsFitted(QWidget* form) {
  if (!form) return;
  static ShownGrids* shown = nullptr;
  if (!shown && qApp) {
    shown = new ShownGrids;
    shown->setParent(qApp);
    qApp->installEventFilter(shown);
  }
  form->setProperty("lorvanFitsGrids", true);
  for (QAbstractItemView* view : form->findChildren<QAbstractItemView*>())
    if (view->window() == form->window()) keepColumnsFitted(view);
}

void onColumnsCut(void (*handler)(QAbstractItemView*)) { cutHandler = handler; }
