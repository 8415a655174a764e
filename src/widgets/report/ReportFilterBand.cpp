#include "widgets/report/ReportFilterBand.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

#include "core/Session.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "widgets/report/ReportWindow.h"

namespace {

// A list whose drop-down runs the report's own action in place of showing its entries.
class DropDownCombo : public QComboBox {
public:
  DropDownCombo(std::function<void()> dropped, QWidget* parent) : QComboBox(parent), dropped_(std::move(dropped)) {}
  void showPopup() override { dropped_(); }

private:
  std::function<void()> dropped_;
};

bool isList(const ReportFilter& f) { return f.kind == ReportFilter::Kind::List || f.kind == ReportFilter::Kind::Choice; }

}  // namespace

ReportFilterBand::ReportFilterBand(ReportWindow& window, const QList<ReportFilter>& filters, QHBoxLayout* row)
    : QObject(&window), window_(window) {
  for (const ReportFilter& f : filters) {
    if (f.kind == ReportFilter::Kind::Period) period_ = true;
    if (!isList(f) && f.kind != ReportFilter::Kind::Text) continue;
    if (!f.label.isEmpty()) {
      auto* label = new QLabel(f.label, &window);
      label->setObjectName(f.labelName);
      row->addWidget(label);
    }
    QWidget* box;
    if (isList(f)) {
      QComboBox* combo = f.dropDown ? new DropDownCombo([&window, run = f.dropDown] { run(window); }, &window) : new QComboBox(&window);
      combo->setEditable(f.kind == ReportFilter::Kind::List);
      combo->setMinimumContentsLength(12);
      combo->addItems(f.items);
      box = combo;
    } else {
      box = new QLineEdit(&window);
    }
    box->setObjectName(f.control);
    row->addWidget(box);
    row->addSpacing(12);
    boxes_ << Box{&f, box};
  }
}

void ReportFilterBand::fill() {
  auto& s = app::session();
  for (const Box& b : boxes_) {
    const ReportFilter& f = *b.filter;
    auto* combo = qobject_cast<QComboBox*>(b.widget);
    if (f.kind != ReportFilter::Kind::List) continue;
    if (!f.listFollows.isEmpty()) {
      for (const Box& leader : boxes_)
        if (isList(*leader.filter) && leader.filter->name == f.listFollows) follow(b, leader);
      continue;
    }
    try {
      if (f.fill) {
        f.fill(*combo);
      } else if (!f.listSql.isEmpty() && s.hasBusiness()) {
        QSqlQuery q = s.business().select(f.listSql);
        QStringList names;
        while (q.next()) names << q.value(0).toString();
        if (!names.isEmpty()) {
          if (f.blankFirst) combo->addItem(QString());
          combo->addItems(names);
        }
      }
    } catch (const db::DbError& e) {
      ui::msgBox(QStringLiteral("读取") + f.label + QStringLiteral("失败：") + e.text, window_.windowTitle());
    }
    combo->addItems(f.itemsAfter);
    combo->setEditText(f.preset);
  }
}

// Read again whenever an entry of the list it follows is picked, not before.
void ReportFilterBand::follow(const Box& list, const Box& leader) {
  auto* combo = static_cast<QComboBox*>(list.widget);
  auto* leading = static_cast<QComboBox*>(leader.widget);
  connect(leading, &QComboBox::activated, combo, [this, f = list.filter, combo, leading] {
    if (!app::session().hasBusiness()) return;
    try {
      QSqlQuery q = app::mainConnection().select(f->listSql, {leading->currentText()});
      combo->clear();
      while (q.next()) combo->addItem(q.value(0).toString());
      combo->setEditText(QString());
    } catch (const db::DbError& e) {
      ui::msgBox(QStringLiteral("读取") + f->label + QStringLiteral("失败：") + e.text, window_.windowTitle());
    }
  });
}

void ReportFilterBand::reset() {
  for (const Box& b : boxes_) {
    if (!b.filter->resets) continue;
    if (auto* combo = qobject_cast<QComboBox*>(b.widget))
      combo->setEditText(QString());
    else if (auto* line = qobject_cast<QLineEdit*>(b.widget))
      line->clear();
  }
}

QVariantMap ReportFilterBand::values() const {
  QVariantMap values;
  for (const Box& b : boxes_) {
    if (auto* combo = qobject_cast<QComboBox*>(b.widget))
      values.insert(b.filter->name, combo->currentText());
    else if (auto* line = qobject_cast<QLineEdit*>(b.widget))
      values.insert(b.filter->name, line->text());
  }
  return values;
}
