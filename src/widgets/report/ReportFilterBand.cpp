/*
 * Builds a report window's filter boxes and turns them into named values for the query. The band
 * makes one box per list, choice or text filter, and boxes_ ties each to its filter; fill, reset,
 * replace and values all work through that list. The two parts below add to a finished band: one
 * refills a list when another list is picked from, the other adds buttons after the refresh
 * button.
 */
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

bool isList(const ReportFilter& f) { return f.kind == ReportFilter::Kind::List || f.kind == ReportFilter::Kind::Choice; }

}  // namespace

ReportFilterBand::ReportFilterBand(ReportWindow& window, const QList<ReportFilter>& filters, QHBoxLayout* row)
    : QObject(&window), window_(window), row_(row) {
  for (const ReportFilter& f : filters) {
    // A period gets no box here; the band only notes that there is one, for hasPeriod().
    if (f.kind == ReportFilter::Kind::Period) period_ = true;
    if (!isList(f) && f.kind != ReportFilter::Kind::Text) continue;
    if (!f.label.isEmpty()) {
      auto* label = new QLabel(f.label, &window);
      label->setObjectName(f.labelName);
      row->addWidget(label);
    }
    QWidget* box;
    if (isList(f)) {
      auto* combo = new QComboBox(&window);
      // A List takes typed text as well as its entries; a Choice allows its entries only.
      combo->setEditable(f.kind == ReportFilter::Kind::List);
      combo->setInsertPolicy(QComboBox::NoInsert);   // a name typed filters; it joins no list
      combo->setMinimumContentsLength(12);
      combo->addItems(f.items);
      box = combo;
    } else {
      box = new QLineEdit(&window);
    }
    box->setObjectName(f.control);
    row->addWidget(box);
    row->addSpacing(12);
    // The box points into `filters`, so that list must neither be changed nor go away while the
    // band lives.
    boxes_ << Box{&f, box};
  }
}

// Fills the List boxes only: a Choice has had its fixed items since construction. Entries are
// added to those already there, so a second call would repeat them.
void ReportFilterBand::fill() {
  auto& s = app::session();
  for (const Box& b : boxes_) {
    const ReportFilter& f = *b.filter;
    auto* combo = qobject_cast<QComboBox*>(b.widget);
    if (f.kind != ReportFilter::Kind::List) continue;
    // Caught per box, so one list that cannot be read does not keep the others from being filled.
    try {
      // A filter's own fill function goes before its statement; listSql is not run when both are
      // given.
      if (f.fill) {
        f.fill(*combo);
      } else if (!f.listSql.isEmpty() && s.hasBusiness()) {
        QSqlQuery q = s.business().select(f.listSql);
        QStringList names;
        while (q.next()) names << q.value(0).toString();
        // A statement without rows adds nothing, not even the blank entry.
        if (!names.isEmpty()) {
          if (f.blankFirst) combo->addItem(QString());
          combo->addItems(names);
        }
      }
    } catch (const db::DbError& e) {
      ui::msgBox(QStringLiteral("读取") + f.label + QStringLiteral("失败：") + e.text, window_.windowTitle());
    }
    // Adding entries to an empty combo box selects the first one; the preset, often empty,
    // replaces that text. It is set after a failed read too.
    combo->setEditText(f.preset);
  }
}

void ReportFilterBand::replace(const QString& control, QWidget* box) {
  for (Box& b : boxes_) {
    if (b.widget->objectName() != control) continue;
    box->setObjectName(control);
    // replaceWidget hands back the old layout item, which is then the caller's to delete. The old
    // widget is not deleted with it, hence the next line.
    delete row_->replaceWidget(b.widget, box);
    delete b.widget;
    b.widget = box;
  }
}

void ReportFilterBand::reset() {
  for (const Box& b : boxes_) {
    // Only the text is emptied; the entries of a list stay.
    if (!b.filter->resets) continue;
    if (auto* combo = qobject_cast<QComboBox*>(b.widget))
      combo->setEditText(QString());
    else if (auto* line = qobject_cast<QLineEdit*>(b.widget))
      line->clear();
  }
}

// The casts accept subclasses too. A box put in by replace() that is neither a combo box nor a
// line edit adds no value to the map.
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

ReportFollowingList::ReportFollowingList(ReportWindow& window, const QString& list, const QString& leader, const QString& sql)
    : ReportPart(window) {
  // Both boxes are looked up by object name, so the band must already have built them; if either
  // is missing, nothing is connected.
  auto* combo = window.findChild<QComboBox*>(list);
  auto* leading = window.findChild<QComboBox*>(leader);
  if (!combo || !leading) return;
  QString label;
  for (const ReportFilter& f : window.definition().filters)
    if (f.control == list) label = f.label;
  // `activated` comes from a user's pick, not from a change made in code, so loading or resetting
  // the leader does not refill this list. With `combo` as context, the connection ends when that
  // box is deleted, as replace() does.
  connect(leading, &QComboBox::activated, combo, [&window, combo, leading, sql, label] {
    if (!app::session().hasBusiness()) return;
    try {
      QSqlQuery q = app::mainConnection().select(sql, {leading->currentText()});
      // Cleared only after the select has gone through, so a statement that fails there leaves the
      // old entries in place.
      combo->clear();
      while (q.next()) combo->addItem(q.value(0).toString());
      // The first entry added became the current one; clearing the text keeps it from filtering
      // before anyone picks it.
      combo->setEditText(QString());
    } catch (const db::DbError& e) {
      ui::msgBox(QStringLiteral("读取") + label + QStringLiteral("失败：") + e.text, window.windowTitle());
    }
  });
}

ReportPartMaker ReportFollowingList::part(const QString& list, const QString& leader, const QString& sql) {
  return {[list, leader, sql](ReportWindow& w) { return new ReportFollowingList(w, list, leader, sql); }};
}

ReportFilterButtons::ReportFilterButtons(ReportWindow& window, const QList<ReportButton>& buttons) : ReportPart(window) {
  for (const ReportButton& b : buttons) window.addAfterQuery(b);
}

ReportPartMaker ReportFilterButtons::part(const QList<ReportButton>& buttons) {
  return {[buttons](ReportWindow& w) { return new ReportFilterButtons(w, buttons); }};
}
