#pragma once
// The supplier or customer list: the table in a grid with add, change, delete, print, find and
// export. Gysziliao and KeHuziliao are this list configured for their table.
#include "masterdata/MasterList.h"
#include "masterdata/PartnerService.h"

namespace partners {

class PartnerList : public lists::MasterList {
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

  void Command1_Click() override;   // 新增
  void Command2_Click() override;   // 修改
  void Command3_Click() override;   // 删除
  void Command4_Click() override;   // 关闭
  void Command5_Click() override;   // 打印
  void Command6_Click() override;   // 查找
  void Command7_Click() override;   // 导出Excel

protected:
  const PartnerKind& kind_;

private:
  void open(const Query& q);
};

}  // namespace partners
