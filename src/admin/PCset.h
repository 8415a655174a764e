#pragma once
// This workstation's database hosts offered at login (LoginM): add, modify and delete through the
// host dialog PcEdit, at most one marked as the default.
#include "admin/AdminProtocols.h"
#include "widgets/form/Form.h"

class QTableView;
class QPushButton;
class QueryModel;

class PCset : public Form, public HostEditTarget {
  Q_OBJECT
public:
  PCset();
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

  bool store(HostEditMode mode, const HostEditValues& values) override { return AddC(mode, values); }
  bool AddC(HostEditMode mode, const HostEditValues& values);

  void Command1_Click();   // 添加
  void Command2_Click();   // 删除
  void Command3_Click();   // 修改
  void Command4_Click();   // 关闭

private:
  void requery();
  int currentRow() const;   // -1 when no row is current
  QString cell(int row, const QString& column) const;

  qlonglong editingId_ = 0;
  QTableView* MSHFlexGrid1;
  QueryModel* rows_;
};
