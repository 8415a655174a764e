#pragma once
// The wage lines of one kind in a period (JiJianGz for piece work, JishiGz for time work) on the
// payroll list frame: added and overwritten through the kind's line dialog, deleted, printed
// over exactly the rows listed, and exported.
#include "payroll/PayrollEdits.h"
#include "payroll/PayrollListFrame.h"

class WageList : public PayrollListFrame, public WageEntryInterface {
  Q_OBJECT
public:
  explicit WageList(PayKind kind);
  PayKind kind() const { return kind_; }

  std::optional<QStringList> Sxinmin(const QString& department) override;
  bool store(WageWrite mode, const WageLineValues& values) override { return JJgzAddR(values.line, mode); }
  // Writes the line; false when nothing was written (the user has been told).
  bool JJgzAddR(const wages::WageLine& line, WageWrite mode);

  void Command2_Click();   // 增加
  void Command5_Click();   // 修改
  void Command6_Click();   // 删除
  void Command1_Click();   // 打印
  void Command7_Click();   // 导出Excel

protected:
  payroll::ListSql refreshQuery() const override;
  payroll::ListSql emptyQuery() const override;

private:
  QString dialogName() const;
  void openDialog(WageWrite mode, const wages::WageLine& line);
  QString title() const;
  PayKind kind_;
};

// The two registered lists.
using JiJianGz = PayKindForm<WageList, PayKind::Piece>;
using JishiGz = PayKindForm<WageList, PayKind::Time>;
