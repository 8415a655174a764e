#include "widgets/form/ColumnWidths.h"

#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace {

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

// Refits its view once the event loop is free after any change of the model's rows or texts.
class ColumnFitter : public QObject {
public:
  explicit ColumnFitter(QTableView* view) : QObject(view), view_(view) {
    view->viewport()->installEventFilter(this);
    watch();
    schedule();
  }

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // A view shows a new model without a signal of its own: look on every paint.
    if (event->type() == QEvent::Paint && view_ && view_->model() != model_) {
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
      const int before = view_->horizontalHeader()->length();
      const bool showsAll = view_->minimumWidth() >= before;
      fitColumnsToContents(view_);
      const int grown = view_->horizontalHeader()->length() - before;
      if (showsAll && grown > 0) {
        view_->setMinimumWidth(view_->minimumWidth() + grown);
        widenFrameToMinimum(view_);
      }
    });
  }

  QPointer<QTableView> view_;
  QPointer<QAbstractItemModel> model_;
  bool pending_ = false;
};

}  // namespace

void fitColumnsToContents(QTableView* view, int sampleRows) {
  QAbstractItemModel* model = view->model();
  if (!model) return;
  QHeaderView* header = view->horizontalHeader();
  const int rows = std::min(model->rowCount(view->rootIndex()), sampleRows);
  for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
    if (hiddenByLayout(header, c)) continue;
    int width = header->sectionSizeHint(c);
    for (int r = 0; r < rows; ++r) {
      if (view->isRowHidden(r)) continue;
      width = std::max(width, view->sizeHintForIndex(model->index(r, c, view->rootIndex())).width());
    }
    if (width > header->sectionSize(c)) header->resizeSection(c, width);
  }
}

int widthShowingAllColumns(const QTableView* view) {
  const QFontMetrics fm(view->verticalHeader()->font());
  const int rowNumbers = view->verticalHeader()->isHidden()
                             ? 0
                             : std::max(view->verticalHeader()->sizeHint().width(), fm.horizontalAdvance(QStringLiteral("000")) + 8);
  return view->horizontalHeader()->length() + rowNumbers + 2 * view->frameWidth() +
         view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
}

void keepColumnsFitted(QTableView* view) {
  if (!view || view->property("lorvanColumnsFitted").toBool()) return;
  view->setProperty("lorvanColumnsFitted", true);
  new ColumnFitter(view);
}

void keepColumnsFitted(QWidget* form) {
  if (!form) return;
  for (QTableView* view : form->findChildren<QTableView*>())
    if (view->window() == form->window()) keepColumnsFitted(view);
}
