/*
 * Stores conversion rules in table DwHS and builds the part of the unit window that lists them.
 * The storing functions return an empty string on success and otherwise the message to show. The
 * list widget passes itself to the entry dialog as its target; the dialog's answer comes back
 * through store, which either writes a rule or turns the entry into a filter. After a successful
 * write or a new filter the list is read again with the filter in force, so both grids follow from
 * the one shared model.
 */
#include "masterdata/UnitRules.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "masterdata/CydwE.h"
#include "masterdata/GoodsCommon.h"
#include "db/RowWrite.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Dialogs.h"
#include "platform/Question.h"
#include "platform/Transaction.h"
#include "core/Session.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "core/NumberFormat.h"
#include "widgets/form/QueryModel.h"
#include "widgets/form/ColumnWidths.h"

namespace unitrules {

namespace {
using db::dialect::rtrimEquals;
// Returned alone when no suitable row was there to change, and followed by the database's text
// when a statement failed.
const QString Failed = QStringLiteral("单位设置失败！");

// The one mapping from a rule to its columns, used for both adding and changing. Texts are stored
// trimmed, in the same form in which add and searchCondition bind them for comparison.
db::Row ruleRow(const Rule& r) {
  return {{QStringLiteral("默认数量"), fmt::toNumber(r.baseQuantity)},
          {QStringLiteral("默认单位"), r.baseUnit.trimmed()},
          {QStringLiteral("货品编码"), r.code.trimmed()},
          {QStringLiteral("货品名称"), r.name.trimmed()},
          {QStringLiteral("换算工序"), r.process.trimmed()},
          {QStringLiteral("换算数量"), fmt::toNumber(r.quantity)},
          {QStringLiteral("换算单位"), r.unit.trimmed()}};
}
}  // namespace

// A rule counts as present when both units, goods code, goods name and process agree; the
// quantities are not compared. With 1 箱 = 12 个 stored, 1 箱 = 10 个 for the same goods and process
// is therefore refused. The test and the insert share one transaction, which commits only after
// the insert.
QString add(db::Connection& c, const Rule& r) {
  try {
    db::Transaction tx(c);
    const QVariant same = c.scalar(QStringLiteral("select count(*) from DwHS where ") + rtrimEquals(QStringLiteral("默认单位")) +
                                       QStringLiteral(" and ") + rtrimEquals(QStringLiteral("货品编码")) + QStringLiteral(" and ") +
                                       rtrimEquals(QStringLiteral("货品名称")) + QStringLiteral(" and ") +
                                       rtrimEquals(QStringLiteral("换算工序")) + QStringLiteral(" and ") +
                                       rtrimEquals(QStringLiteral("换算单位")),
                                   {r.baseUnit.trimmed(), r.code.trimmed(), r.name.trimmed(), r.process.trimmed(), r.unit.trimmed()});
    if (same.toInt() > 0) return QStringLiteral("您所要设置的已有！");
    db::insertRow(c, QStringLiteral("DwHS"), ruleRow(r));
    tx.commit();
  } catch (const db::DbError& e) {
    return Failed + e.text;
  }
  return {};
}

// Writes all seven columns of the row with this ID, so `r` has to be the complete rule and not
// just the fields that differ.
QString change(db::Connection& c, qlonglong id, const Rule& r) {
  try {
    // No row changed: the rule is gone, and nothing else is written in its place.
    if (db::updateRow(c, QStringLiteral("DwHS"), id, ruleRow(r)) != 1) return Failed;
  } catch (const db::DbError& e) {
    return Failed + e.text;
  }
  return {};
}

QString remove(db::Connection& c, qlonglong id) {
  const QString failed = QStringLiteral("删除失败您可能没有选择记录！");
  try {
    // No row deleted: the rule was gone already (another workstation deleted it).
    return c.execute(QStringLiteral("delete from DwHS where ID = ?"), {id}) == 1 ? QString() : failed;
  } catch (const db::DbError& e) {
    return failed + e.text;
  }
}

// Builds the filter from the fields that are filled in, joined by "and"; with none filled it
// returns an empty string, which selects every rule. Values are appended to `binds`, so the caller
// passes it empty. Quantity "1" and default unit "个" give two conditions and the binds 1 and "个".
QString searchCondition(const Rule& r, QVariantList& binds) {
  QStringList parts;
  const QPair<QString, QString> numbers[] = {{QStringLiteral("默认数量"), r.baseQuantity}, {QStringLiteral("换算数量"), r.quantity}};
  const QPair<QString, QString> texts[] = {{QStringLiteral("默认单位"), r.baseUnit},
                                           {QStringLiteral("货品编码"), r.code},
                                           {QStringLiteral("货品名称"), r.name},
                                           {QStringLiteral("换算工序"), r.process},
                                           {QStringLiteral("换算单位"), r.unit}};
  // Each condition and its value are added together, which keeps the binds in the order of the
  // placeholders. The "1=0" case has no placeholder and so adds no value.
  for (const auto& [column, text] : numbers) {
    if (text.trimmed().isEmpty()) continue;
    const auto n = fmt::parse(text);
    if (!n) {
      parts << QStringLiteral("1=0");   // a quantity that is no number matches no rule
      continue;
    }
    parts << column + QStringLiteral(" = ?");
    binds << *n;
  }
  for (const auto& [column, text] : texts) {
    if (text.trimmed().isEmpty()) continue;
    parts << rtrimEquals(column);
    binds << text.trimmed();
  }
  return parts.isEmpty() ? QString() : QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
}

namespace {

// The rule half of the unit window: the rule grids and the four rule buttons. It opens the entry
// dialog with itself and stores what the dialog's rule face collected.
class RuleList : public QWidget, public Target {
public:
  RuleList(QWidget* parent, QWidget* window, QHBoxLayout* buttons);
  // A search writes nothing and reports true whether or not any rule matches; the other modes
  // report whether the rule was written.
  bool store(EditMode mode, const Entry& entry) override {
    if (mode != EditMode::Find) return Ad_dwhs(mode, entry);
    ChaDW(entry.rule);
    return true;
  }
  bool Ad_dwhs(EditMode how, const Entry& entry);   // whether the rule was written
  void ChaDW(const Rule& filter);

private:
  void openDialog(EditMode mode, const Entry& entry = {});
  void bind();
  int currentRow() const;
  // Both grids show the same model, and only one is visible at a time: the first when there are
  // rows, the second when there are none.
  QTableView *MSHFlexGrid1, *MSHFlexGrid2;
  QueryModel* rules;
  // The last search, kept so that bind can repeat it after a change. Empty until the first search,
  // which lists all rules; the condition and its values always have to be replaced together.
  QString where_;
  QVariantList binds_;
};

QPushButton* ruleButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

RuleList::RuleList(QWidget* parent, QWidget* window, QHBoxLayout* buttons) : QWidget(parent) {
  setObjectName(QStringLiteral("UnitRules"));
  rules = new QueryModel(this);
  MSHFlexGrid1 = goods::makeListGrid(this, QStringLiteral("MSHFlexGrid1"));
  MSHFlexGrid2 = goods::makeListGrid(this, QStringLiteral("MSHFlexGrid2"));
  MSHFlexGrid1->setModel(rules);
  MSHFlexGrid2->setModel(rules);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(MSHFlexGrid1);
  v->addWidget(MSHFlexGrid2);

  auto* Command7 = ruleButton(window, "Command7", QStringLiteral("查找"));
  auto* Command5 = ruleButton(window, "Command5", QStringLiteral("添加"));
  auto* Command6 = ruleButton(window, "Command6", QStringLiteral("修改"));
  auto* Command4 = ruleButton(window, "Command4", QStringLiteral("删除"));
  int at = 0;
  // Inserted from position 0 on, so the four buttons stand in this order ahead of whatever the row
  // already holds.
  for (QPushButton* b : {Command7, Command5, Command6, Command4}) buttons->insertWidget(at++, b);

  connect(Command5, &QPushButton::clicked, this, [this] { openDialog(EditMode::Add); });
  connect(Command7, &QPushButton::clicked, this, [this] { openDialog(EditMode::Find); });
  connect(Command6, &QPushButton::clicked, this, [this] {
    const int row = currentRow();
    if (row < 0) return;
    // Fields are fetched by column name, so these names have to stay in the select of bind.
    auto t = [&](const char* column) { return rules->value(row, QString::fromUtf8(column)).toString(); };
    openDialog(EditMode::Change, {{t("默认数量"), t("默认单位"), t("货品编码"), t("货品名称"), t("换算工序"), t("换算数量"), t("换算单位")},
                                  rules->value(row, QStringLiteral("ID")).toLongLong()});
  });
  connect(Command4, &QPushButton::clicked, this, [this] {
    const int row = currentRow();
    if (row < 0) return;
    // No is the default answer, so a hasty Enter deletes nothing.
    if (ui::msgBox(QStringLiteral("您真的要删除吗？"), QStringLiteral("删除"), ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes) return;
    const QString verdict = remove(app::mainConnection(), rules->value(row, QStringLiteral("ID")).toLongLong());
    if (!verdict.isEmpty()) ui::msgBox(verdict, QStringLiteral("删除"));
    // Also runs after a failed deletion, so that a rule already deleted elsewhere disappears from
    // the list.
    bind();
  });
  // Comes last, since it needs the model and both grids in place.
  bind();
}

// Asks the first grid only, because the second one is shown just when there are no rows to choose.
// The callers treat -1 as nothing chosen and do nothing.
int RuleList::currentRow() const {
  if (!rules->hasRows()) return -1;
  const int r = goods::currentRow(MSHFlexGrid1);
  return r < rules->rowCount() ? r : -1;
}

void RuleList::bind() {
  try {
    rules->setQuery(app::mainConnection(),
                    QStringLiteral("select 默认数量, 默认单位, 货品编码, 货品名称, 换算工序, 换算数量, 换算单位, ID from DwHS") + where_ +
                        QStringLiteral(" order by 默认单位, ID"),
                    binds_);
  } catch (const db::DbError& e) {
    // Empties the model, so that rows of an earlier query are not left standing as if they were
    // the answer; the empty grid is then shown.
    rules->clear();
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("单位换算"));
  }
  MSHFlexGrid1->setVisible(rules->hasRows());
  MSHFlexGrid2->setVisible(!rules->hasRows());
  rules->setHeader(3, QStringLiteral("品名规格"));
  // One width in twips for each of the first seven selected columns. ID has to stay the eighth,
  // index 7: it is hidden below but still read for changing and deleting.
  const int widths[] = {800, 800, 900, 2000, 1000, 800, 800};
  for (QTableView* g : {MSHFlexGrid1, MSHFlexGrid2}) {
    for (int i = 0; i < 7; ++i) g->setColumnWidth(i, px(widths[i]));
    g->setColumnHidden(7, true);
    fitColumnsToContents(g);
  }
}

void RuleList::openDialog(EditMode mode, const Entry& entry) {
  // When no dialog is handed back, nothing is opened and the request is dropped.
  if (Dialog* dialog = Forms::show<CydwE>()) dialog->openFor(this, mode, entry);
}

// Adding ignores the entry's ID. For a change, a negative ID means that no stored rule is behind
// the entry, so it fails without touching the database. After a failure the list is not read
// again.
bool RuleList::Ad_dwhs(EditMode how, const Entry& entry) {
  const QString verdict = how == EditMode::Add ? add(app::mainConnection(), entry.rule)
                          : entry.id < 0       ? Failed
                                               : change(app::mainConnection(), entry.id, entry.rule);
  if (!verdict.isEmpty()) {
    ui::msgBox(verdict, QStringLiteral("单位换算"));
    return false;
  }
  // The current filter still applies, so a rule just written appears only if it matches the last
  // search.
  bind();
  return true;
}

void RuleList::ChaDW(const Rule& filter) {
  // searchCondition only appends, so values left from the previous search would no longer fit the
  // placeholders.
  binds_.clear();
  where_ = searchCondition(filter, binds_);
  bind();
}

}  // namespace

// Uses the frame's layout if it has one, as a widget can hold only one. The list becomes a child
// of `frame`, while its buttons become children of `window` and go into `buttons`.
void buildRulesHalf(QWidget* window, QGroupBox* frame, QHBoxLayout* buttons) {
  auto* layout = frame->layout() ? frame->layout() : new QVBoxLayout(frame);
  layout->addWidget(new RuleList(frame, window, buttons));
}

}  // namespace unitrules
