#pragma once
// The warehouse list "仓库资料": add, change and delete warehouses through the dialog lorvan_edit.
#include "masterdata/lorvan_edit.h"
#include "widgets/form/Form.h"

class QTableView;

class lorvan_ziliao : public Form, public warehouses::EditTarget {
  Q_OBJECT
public:
  lorvan_ziliao();
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

  bool store(warehouses::EditMode mode, const warehouses::EditValues& values) override {
    return mode == warehouses::EditMode::Add ? AddC(values) : EditC(values);
  }
  // Store what the dialog's OK handed over; EditC changes the current warehouse. False when the
  // database failed: nothing was stored and the dialog stays open with what was typed.
  bool AddC(const warehouses::EditValues& values);
  bool EditC(const warehouses::EditValues& values);

  void Command1_Click();   // 添加
  void Command3_Click();   // 修改
  void Command2_Click();   // 删除
  void Command4_Click();   // 关闭

private:
  void Loa(const QString& current);
  QString currentName();
  QTableView* grid_;
};
