#include "widgets/form/ColumnWidths.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <array>
#include <cmath>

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

// The widths of texts in one font, each text measured once (texts repeat down a column). A number
// or a date (digits, blanks and ",.-+/:") is the sum of its characters' advances, as fonts set
// figures without kerning; any other text is laid out whole.
struct Advances {
  static constexpr QLatin1StringView figures{"0123456789 ,.-+/:"};
  std::array<qreal, figures.size()> figure{};
  bool figuresKnown = false;
  QHash<QString, qreal> texts;
};

qreal advance(const QString& text, const QFontMetricsF& metrics, Advances& known) {
  if (!known.figuresKnown) {
    for (qsizetype i = 0; i < Advances::figures.size(); ++i) known.figure[i] = metrics.horizontalAdvance(Advances::figures.at(i));
    known.figuresKnown = true;
  }
  qreal sum = 0;
  bool figures = true;
  for (const QChar ch : text) {
    const qsizetype i = ch.unicode() < 128 ? Advances::figures.indexOf(ch) : -1;
    if (i < 0) {
      figures = false;
      break;
    }
    sum += known.figure[i];
  }
  if (figures) return sum;
  auto it = known.texts.constFind(text);
  if (it != known.texts.constEnd()) return *it;
  qreal widest = 0;   // of its lines
  for (const QString& line : QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator).split(QChar::LineSeparator))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  return *known.texts.insert(text, widest);
}

// What each column of a view needs: its heading, and its widest text among the first
// `sampleRows` rows (a tree: among its open branches, indented). A grid's are measured in one pass
// over the rows from the font's metrics and kept until the model's rows, texts or headings change,
// so a fill is measured once however often the view is resized or refitted after it.
class ColumnNeeds : public QObject {
public:
  explicit ColumnNeeds(QAbstractItemView* view) : QObject(view), view_(view) { setObjectName(kName); }

  static ColumnNeeds& of(QAbstractItemView* view) {
    // Found by its name: a class without a meta-object of its own cannot be told apart by type.
    auto* needs = static_cast<ColumnNeeds*>(view->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly));
    return needs ? *needs : *new ColumnNeeds(view);
  }

  int need(const QHeaderView* header, int c, int sampleRows) {
    // A tree opens and closes branches without a word from its model: it is asked every time.
    if (!qobject_cast<QTableView*>(view_.data())) return std::max(header->sectionSizeHint(c), view_->sizeHintForColumn(c));
    QAbstractItemModel* model = view_->model();
    if (model != model_) watch(model);
    // A column hidden when the view was measured was not measured.
    if (sampleRows != sampleRows_ || view_->font() != font_ || (c < measured_.size() && !measured_.at(c))) valid_ = false;
    if (!valid_) measure(header, sampleRows);
    return needs_.value(c);
  }

private:
  void watch(QAbstractItemModel* model) {
    if (model_) disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    valid_ = false;
    if (!model) return;
    const auto forget = [this] { valid_ = false; };
    // Rows past the measured ones (a list read on as it scrolls) change nothing measured.
    const auto forgetFrom = [this](const QModelIndex& parent, int first) {
      if (parent.isValid() || first < sampleRows_) valid_ = false;
    };
    connect(model, &QAbstractItemModel::modelReset, this, forget);
    connect(model, &QAbstractItemModel::layoutChanged, this, forget);
    connect(model, &QAbstractItemModel::columnsInserted, this, forget);
    connect(model, &QAbstractItemModel::columnsRemoved, this, forget);
    connect(model, &QAbstractItemModel::columnsMoved, this, forget);
    connect(model, &QAbstractItemModel::headerDataChanged, this, forget);
    connect(model, &QAbstractItemModel::rowsMoved, this, forget);
    connect(model, &QAbstractItemModel::rowsInserted, this, forgetFrom);
    connect(model, &QAbstractItemModel::rowsRemoved, this, forgetFrom);
    connect(model, &QAbstractItemModel::dataChanged, this,
            [forgetFrom](const QModelIndex& topLeft) { forgetFrom(topLeft.parent(), topLeft.row()); });
  }

  void measure(const QHeaderView* header, int sampleRows) {
    sampleRows_ = sampleRows;
    font_ = view_->font();
    valid_ = true;
    needs_.clear();
    measured_.clear();
    const QAbstractItemModel* model = view_->model();
    if (!model) return;
    const QModelIndex root = view_->rootIndex();
    QList<int> shown;
    for (int c = 0; c < model->columnCount(root); ++c) {
      measured_ << !hiddenByLayout(header, c);
      needs_ << (measured_.last() ? header->sectionSizeHint(c) : 0);
      if (measured_.last()) shown << c;
    }
    auto* table = static_cast<QTableView*>(view_.data());
    const int gridLine = table->showGrid() ? 1 : 0;   // a cell's text has its width less the grid line
    // The style's margins on both sides of a text, and a pixel for the rounding of its advance.
    const int extra = 2 * (view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1) + gridLine + 1;
    const QLocale locale = view_->locale();
    const QFontMetricsF metrics(font_);
    Advances widths;
    const int rows = std::min(model->rowCount(root), sampleRows);
    for (int r = 0; r < rows; ++r) {
      if (table->isRowHidden(r)) continue;
      for (int c : shown) {
        const QModelIndex i = model->index(r, c, root);
        auto* delegate = qobject_cast<QStyledItemDelegate*>(view_->itemDelegateForIndex(i));
        // A cell drawn with more than text in the view's font is asked of its delegate.
        if (!delegate || i.data(Qt::DecorationRole).isValid() || i.data(Qt::CheckStateRole).isValid() ||
            i.data(Qt::FontRole).isValid()) {
          needs_[c] = std::max(needs_[c], view_->sizeHintForIndex(i).width() + gridLine);
          continue;
        }
        const QVariant value = i.data(Qt::DisplayRole);
        if (!value.isValid()) continue;
        const QString text = delegate->displayText(value, locale);
        if (text.isEmpty()) continue;
        needs_[c] = std::max(needs_[c], int(std::ceil(advance(text, metrics, widths))) + extra);
      }
    }
  }

  static inline const QString kName = QStringLiteral("lorvanColumnNeeds");
  QPointer<QAbstractItemView> view_;
  QPointer<QAbstractItemModel> model_;
  QFont font_;
  QList<int> needs_;
  QList<bool> measured_;
  int sampleRows_ = 0;
  bool valid_ = false;
};

int contentWidth(QAbstractItemView* view, const QHeaderView* header, int c, int sampleRows) {
  return ColumnNeeds::of(view).need(header, c, sampleRows);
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
