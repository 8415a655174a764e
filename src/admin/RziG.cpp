/*
 * Lists the operation log Rzhi in a grid and lets the user search, export or empty it. The oplog
 * functions only build SQL text and bind values; bind() runs them, so loading, searching and the
 * reload after emptying share one read path. A search goes out through Command1_Click to the
 * RziSea dialog and comes back through SeaRZ with the filters.
 */
#include "admin/RziG.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/ModuleGuard.h"
#include "admin/RziSea.h"
#include "core/Session.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/Question.h"
#include "platform/Transaction.h"
#include "widgets/form/CommandButton.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/FormatString.h"
#include "widgets/form/Forms.h"
#include "widgets/form/QueryModel.h"
#include "widgets/form/ShadowTitle.h"

LORVAN_FORM(RziG, Forms::Kind::Child)

namespace {
const QString kLogTitle = QStringLiteral("日志管理");
const QString listTitle = QStringLiteral("日志明细表");
constexpr int kLogModule = 48;   // the user administration, which alone opens the log
// Shared by both queries, so they return the same six columns that bind() sets widths for.
const QString columns = QStringLiteral("select ID, 操作人, 对象, 属性, 单据, 时间 from Rzhi");
}  // namespace

namespace oplog {

Query all() { return {columns + QStringLiteral(" order by ID"), {}}; }

// Blank filters are left out and the rest joined with "and". With only an operator given, the text
// ends in "where 1=1 and 操作人 = ? order by ID", with one bind.
Query search(const LogFilters& f) {
  // The condition that is always true lets every filter be appended with a leading "and".
  Query q{columns + QStringLiteral(" where 1=1"), {}};
  const QList<std::pair<QString, QString>> texts{{QStringLiteral("操作人"), f.operatorName.trimmed()},
                                                 {QStringLiteral("对象"), f.object.trimmed()},
                                                 {QStringLiteral("属性"), f.action.trimmed()},
                                                 {QStringLiteral("单据"), f.number.trimmed()}};
  bool any = f.dated;
  for (const auto& [column, value] : texts) {
    if (value.isEmpty()) continue;
    any = true;
    // The column name comes from the list above; the typed value travels as a bind, added in the
    // same order as its question mark.
    q.sql += QStringLiteral(" and ") + column + QStringLiteral(" = ?");
    q.binds << value;
  }
  if (!any) return all();
  if (f.dated) {
    // With a last day of 2024/03/05 the upper bind is 2024/03/05 23:59:59, so an entry made at
    // 18:20 that day is found; the bare date would stop at midnight.
    q.sql += QStringLiteral(" and 时间 >= ? and 时间 <= ?");
    q.binds << f.from.toString(QStringLiteral("yyyy/MM/dd"))
            << f.to.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" 23:59:59");
  }
  q.sql += QStringLiteral(" order by ID");
  return q;
}

}  // namespace oplog

RziG::RziG() {
  setWindowTitle(kLogTitle);
  rows_ = new QueryModel(this);
  MSHFlexGrid1 = new QTableView(this);
  MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
  MSHFlexGrid1->setModel(rows_);
  MSHFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSHFlexGrid1->verticalHeader()->setDefaultSectionSize(22);
  MSHFlexGrid1->setMinimumSize(px(8800), px(3600));

  QFont big = font();
  big.setPointSize(16);
  big.setBold(true);
  auto* heading = shadowTitle(this, QStringLiteral("Label1"), QStringLiteral("Label2"), listTitle, big);

  auto* footer = new QLabel(kLogTitle, this);
  footer->setObjectName(QStringLiteral("Label15"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(footer);
  buttons->addStretch();
  buttons->addWidget(commandButton(this, "Command1", QStringLiteral("查找"), &RziG::Command1_Click));
  buttons->addWidget(commandButton(this, "Command2", QStringLiteral("导出Excel"), &RziG::Command2_Click));
  buttons->addWidget(commandButton(this, "Command4", QStringLiteral("清空日志"), &RziG::Command4_Click));
  buttons->addWidget(commandButton(this, "Command3", QStringLiteral("关闭"), &RziG::Command3_Click));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading, 0, Qt::AlignHCenter);
  layout->addWidget(MSHFlexGrid1, 1);
  layout->addLayout(buttons);
}

void RziG::Form_Load() { bind(oplog::all(), QStringLiteral("读取失败："), kLogTitle); }

// SeaRZ asks as well as the buttons, since the dialog calls it directly.
bool RziG::allowed() { return admin::mayUseModule(kLogModule, kLogTitle); }

// Binds the grid to the query; a failed read tells why and leaves the list as it was.
bool RziG::bind(const oplog::Query& query, const QString& failure, const QString& failureTitle) {
  try {
    rows_->setQuery(app::mainConnection(), query.sql, query.binds);
    rows_->fetchAll();
  } catch (const db::DbError& e) {
    ui::msgBox(failure + e.text, failureTitle);
    return false;
  }
  applyColumnWidths(MSHFlexGrid1, {1000, 1300, 1100, 1300, 2000, 2000});
  return true;
}

void RziG::Command1_Click() {
  if (!allowed()) return;
  QStringList users;
  try {
    QSqlQuery q = app::mainConnection().select(QStringLiteral("select 用户名 from ksdl order by ID"));
    while (q.next()) users << q.value(0).toString();
  } catch (const db::DbError& e) {
    // No return here: the search opens with an empty name list, and a name can still be typed.
    ui::msgBox(QStringLiteral("读取失败：") + e.text, kLogTitle);
  }
  if (auto* d = static_cast<LogSearchDialog*>(Forms::show<RziSea>())) d->openFor(this, users);
}

void RziG::SeaRZ(const LogFilters& filters) {
  if (!allowed()) return;
  const QString failed = QStringLiteral("查找失败："), searchTitle = QStringLiteral("查找");
  // Stops when the read failed, which bind() has already reported, or when rows were found.
  if (!bind(oplog::search(filters), failed, searchTitle) || rows_->rowCount() > 0) return;
  // Nothing matched, so the whole log replaces the empty result before the message appears.
  bind(oplog::all(), failed, searchTitle);
  ui::msgBox(QStringLiteral("没找到您所要记录！"), searchTitle);
}

void RziG::Command2_Click() {
  if (!allowed()) return;
  ExportGrid(listTitle, MSHFlexGrid1);
}

void RziG::Command4_Click() {
  if (!allowed()) return;
  // Anything but an explicit yes leaves the log alone.
  if (ui::askDefaultNo(QStringLiteral("您真的要清空日志吗？"), kLogTitle) != ui::Answer::Yes) return;
  try {
    db::Connection& c = app::mainConnection();
    db::Transaction t(c);
    c.execute(QStringLiteral("delete from Rzhi"));
    t.commit();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("删除失败：") + e.text, kLogTitle);
    return;
  }
  // Read again only after the commit, so the grid shows what is stored.
  bind(oplog::all(), QStringLiteral("读取失败："), kLogTitle);
}

void RziG::Command3_Click() { close(); }
