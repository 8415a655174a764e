#pragma once
// The employee list: the staff register in a grid with add, change, delete, print, find, export.
#include "masterdata/Employees.h"
#include "masterdata/ListEdits.h"
#include "masterdata/MasterList.h"

class YgzlD : public lists::EditableList<employees::Values>, public lists::FindTarget<employees::Criteria> {
  Q_OBJECT
public:
  YgzlD();
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

  // What Ygedit hands back: an added employee (the dialog stored it) or a change.
  bool store(lists::EditMode mode, const lists::EditValues<employees::Values>& values) override;
  // What Ygfind hands back.
  bool store(lists::FindMode, const employees::Criteria& criteria) override;

  // Stores a change into the row the dialog was opened for; false when it was refused.
  bool Gmodi(const lists::EditValues<employees::Values>& values);
  void FindYg(const employees::Criteria& criteria);   // runs the search
  void Command3_Click() override;   // 删除
  void Command4_Click() override;   // 关闭
  void Command6_Click() override;   // 查找

private:
  lists::EditDialog<employees::Values>* editor() override;
  void open(const employees::Query& q);
};
