#include "masterdata/GoodsCommon.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSqlQuery>
#include <QTableView>

#include "platform/Connection.h"

namespace goods {

void fillCategoryCombo(QComboBox* combo, db::Connection& c) {
  QSqlQuery q = c.select(QStringLiteral("select 货品类别, tree from leibie order by tree"));
  while (q.next()) {
    const int depth = q.value(1).toString().trimmed().size() - 4;
    combo->addItem(QString(qMax(0, depth), QLatin1Char(' ')) + q.value(0).toString().trimmed());
  }
}

QTableView* makeListGrid(QWidget* parent, const QString& name) {
  auto* g = new QTableView(parent);
  g->setObjectName(name);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->verticalHeader()->setDefaultSectionSize(20);
  return g;
}

int currentRow(QTableView* grid) {
  const QModelIndex i = grid->currentIndex();
  return i.isValid() ? i.row() : -1;
}


}  // namespace goods

namespace goods {

namespace {
class Watcher : public QObject {
public:
  Watcher(QObject* parent, std::function<bool(QEvent*)> h) : QObject(parent), h_(std::move(h)) {}
  bool eventFilter(QObject*, QEvent* e) override { return h_(e); }

private:
  std::function<bool(QEvent*)> h_;
};
}  // namespace

void watch(QWidget* target, std::function<bool(QEvent*)> handler) {
  target->installEventFilter(new Watcher(target, std::move(handler)));
}

void onEnter(QWidget* target, std::function<void()> action) {
  watch(target, [action](QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    action();
    return true;
  });
}

void onFocusOut(QWidget* target, std::function<void()> action) {
  watch(target, [action](QEvent* e) {
    if (e->type() == QEvent::FocusOut) action();
    return false;
  });
}

}  // namespace goods
