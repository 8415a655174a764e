#pragma once
// The supplier or customer list: the table in a grid with add, change, delete, print, find and
// export. Gysziliao and KeHuziliao are this list configured for their table.
#include "masterdata/MasterList.h"
#include "masterdata/ListEdits.h"
#include "masterdata/PartnerService.h"

namespace partners {

class PartnerList : public lists::EditableList<Values>, public lists::FindTarget<Criteria> {
  Q_OBJECT
public:
  explicit PartnerList(const PartnerKind& kind);
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

  // What the edit dialog hands back: an added partner (the dialog stored it) or a change.
  bool store(lists::EditMode mode, const lists::EditValues<Values>& values) override;
  // What the find dialog hands back.
  bool store(lists::FindMode, const Criteria& criteria) override;

  // Stores a change into the row the dialog was opened for; false when it was refused.
  bool Gmodi(const lists::EditValues<Values>& values);
  // Runs the search of the find dialog's fields; false when it failed.
  bool findFromDialog(const Criteria& criteria);

  void Command3_Click() override;   // 删除
  void Command4_Click() override;   // 关闭
  void Command6_Click() override;   // 查找

protected:
  const PartnerKind& kind_;

private:
  lists::EditDialog<Values>* editor() override;
  void open(const Query& q);
};

}  // namespace partners
