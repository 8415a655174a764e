#pragma once
// The chooser of an earlier document (an order, a receipt, a sale) whose lines are copied into the
// document that opened it: a period, the caller's partner's documents of the configured types, the
// lines of the one looked at, and on "确定" one typed AddG_O per line with something left to offer.
// Enter in a date lists the documents of the dates shown; a list of other dates is never taken
// from, so no document outside the dates shown is copied.
// Each chooser is a configuration of this one window.
#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <utility>

#include "core/Protocols.h"
#include "widgets/form/Form.h"

class DateBox;
class QPushButton;
class QTableView;
class QueryModel;

namespace choosers {

// A column shown by name; every other column is hidden.
struct ShownColumn {
  QString name;
  int width = 1000;      // twips
  bool money = false;    // shown in the money style, "#,##0.00"
  QString heading = {};  // empty: the column's name
  bool right = false;    // right-aligned
};

// A document type listed and the table holding its lines.
struct ListedKind {
  QString kind;        // 业务类型: "采购订单"
  QString lineTable;   // "CgddB"
};

// Which line column fills which part of a copied line.
struct LineFields {
  QString code = QStringLiteral("货品编码");
  QString name = QStringLiteral("品名规格");
  QString category = QStringLiteral("货品类别");
  QString attribute = QStringLiteral("货品属性");
  QString unit = QStringLiteral("单位");
  QString price = QStringLiteral("单价");
  QString salesman = QStringLiteral("业务员");   // the first line's gives the copy its salesman
  QString quantity = QStringLiteral("数量");
  QString taken;   // the quantity already taken by later documents ("完成数量"); empty: none
  QString warehouse;   // the line's warehouse, handed over with it; empty: none
};

struct ChooserSettings {
  QString caption;                 // "选择采购订单"
  QString targetForm;              // the form served when the chooser opens without a caller
  QList<ListedKind> kinds;
  QString listOrder;               // the list's order over the index row: "单号 desc", "ID"
  QList<ShownColumn> listColumns;  // index columns shown
  QString lineOrder = QStringLiteral("ID");
  QList<ShownColumn> lineColumns;  // line columns shown
  LineFields fields;
  // A document looked at with lines of which none has anything left to offer is marked 执行完毕
  // "是" and leaves the list.
  bool markDoneWhenNothingLeft = false;
  QDate periodStart = QDate(2002, 1, 1);
};

// What a line still offers: its quantity less what is taken, to four decimals, never below 0.
double offeredQuantity(double quantity, double taken);

class SourceChooser : public Form, public SourceChooserDialog {
  Q_OBJECT
public:
  explicit SourceChooser(ChooserSettings settings);
  void Form_Load() override;
  // SourceChooserDialog: lists the caller's partner's documents and hands the chosen lines to it.
  void chooseFor(SourceDocumentChooser* caller) override;

  void Command1_Click();   // 刷新
  void Command2_Click();   // 确定: copy what the current document offers, then close
  void Command3_Click();   // 取消
  void Command4_Click();   // 查看单据
  void Command5_Click();   // ▼
  void MSHFlexGrid1_Click(int row);

  const ChooserSettings& settings() const { return settings_; }

private:
  SourceDocumentChooser* caller() const;   // nullptr once the caller has closed
  bool loadList();                         // false: the read failed and was told; the list stays
  bool viewCurrent();                      // false: nothing to view or the read failed
  QString currentValue(const QString& column) const;
  void showColumns(QTableView* view, QueryModel* model, const QList<ShownColumn>& shown);

  ChooserSettings settings_;
  DateBox *DTPicker1 = nullptr, *DTPicker2 = nullptr;
  QTableView *MSHFlexGrid1 = nullptr, *MSHFlexGrid2 = nullptr;
  QueryModel *list_ = nullptr, *lines_ = nullptr;
  QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr;
  SourceDocumentChooser* caller_ = nullptr;
  QPointer<QObject> callerObject_;
  QString shownNumber_;   // the document whose lines are shown, as stored
  std::pair<QDate, QDate> listed_;   // the dates the list was read for
};

}  // namespace choosers
