#pragma once
// The supplier or customer list: the table in a grid with add, change, delete, print, find and
// export. Gysziliao and KeHuziliao are this list configured for their table.
#include "masterdata/PartnerService.h"
#include "platform/Recordset.h"
#include "shell/Form.h"

class QTableWidget;
class QPushButton;

namespace partners {

class PartnerList : public Form {
  Q_OBJECT
public:
  explicit PartnerList(const PartnerKind& kind);
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

  // Called back by the edit dialog: re-read with the current query (a search stays in force).
  void Loa();
  // Stores the edit dialog's change into the row it was opened for; false when it was refused.
  bool Gmodi();
  // Runs the search of the find dialog's fields.
  void findFromDialog();
  void search(const Criteria& criteria);

  const db::Recordset& rows() const { return list_; }

  void Command1_Click();   // 新增
  void Command2_Click();   // 修改
  void Command3_Click();   // 删除
  void Command4_Click();   // 关闭
  void Command5_Click();   // 打印
  void Command6_Click();   // 查找
  void Command7_Click();   // 导出Excel
  void MSHFlexGrid1_Click(int row);

protected:
  const PartnerKind& kind_;

private:
  void open(const Query& q);
  void showCaption();
  void bindList();
  QTableWidget *grid1_, *grid2_;
  db::Recordset list_;
};

}  // namespace partners
