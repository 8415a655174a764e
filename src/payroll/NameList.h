#pragma once
// The frame of the job-type and operation lists: one kind of work at a time, handed over by the
// menu item or tile that opens the list; the rows in a grid, an empty grid with the table's
// column names over it when there is none, a button row, and the entry dialog that closes with
// the list. The current row is the grid's selection.
#include <QList>

#include "core/Protocols.h"
#include "payroll/PayrollEdits.h"
#include "payroll/PayrollNames.h"
#include "widgets/form/Form.h"

class QHBoxLayout;
namespace db {
class Connection;
}
class QTableView;
class QueryModel;

class NameList : public Form, public PayrollKindList, public PayrollEntryTarget {
  Q_OBJECT
public:
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;
  void openKind(PayKind kind) override;
  PayKind kind() const { return kind_; }
  const QueryModel& rows() const { return *rows_; }

  // What the entry dialog collected, to the list's named procedures.
  bool store(PayrollEntryMode mode, const PayrollEntry& entry) override;
  virtual bool AddGz(const PayrollEntry& entry) = 0;
  virtual bool EdiTGz(const PayrollEntry& entry) = 0;
  // Every row of the kind, or those equal to the entry's non-blank texts.
  virtual void SeaGz(const PayrollEntry& entry) = 0;

protected:
  // `dialog`: the entry dialog's form name; `widths`: twips by column, 0 hidden.
  NameList(const QString& dialog, const QList<int>& widths, int widthTwips, int heightTwips);
  virtual payroll::ListSql fullList() const = 0;

  void addButton(const QString& name, const QString& caption, void (NameList::*handler)());
  template <class T>
  void addButton(const QString& name, const QString& caption, void (T::*handler)()) {
    addButton(name, caption, static_cast<void (NameList::*)()>(handler));
  }

  // Reads the rows; a failure says "读取失败：" with the reason and keeps the rows shown.
  bool showList(const payroll::ListSql& list);
  bool requery() { return showList(last_); }
  // The rows again, the same grid row current.
  void requeryAt(int row);
  // Asks `question`; on OK removes the current row by its ID and lists the rows again.
  void deleteCurrent(const QString& question, QString (*remove)(db::Connection&, qlonglong));
  int currentRow() const;   // -1 for none
  QVariant current(const QString& column) const;
  // The entry dialog, closed first so it always starts afresh, in `mode` with `shown`.
  void openDialog(PayrollEntryMode mode, const PayrollEntry& shown = {});
  // What a failed or refused change tells the user; true when it was stored.
  bool told(const payroll::Result& r, const QString& duplicateText, const QString& duplicateTitle) const;

  QTableView *MSHFlexGrid1, *MSHFlexGrid2;

private:
  QString dialog_;
  QList<int> widths_;
  PayKind kind_ = PayKind::Piece;
  payroll::ListSql last_;
  QueryModel* rows_;
  QHBoxLayout* buttons_;
};
