#pragma once
// The process list "工序定义": add, rename and delete production processes.
#include "masterdata/NameEdits.h"
#include "widgets/form/Form.h"

class QTableView;

class Gonxudy : public Form, public ProcessEditTarget {
  Q_OBJECT
public:
  Gonxudy();
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

  // What the name dialog GonxuEdit collected. False when the database failed: nothing was stored
  // and the dialog keeps the name as typed (a refused name is answered true and so emptied).
  bool store(ProcessEditMode mode, const NameEntry& entry) override {
    return mode == ProcessEditMode::Add ? AddGX(entry) : EditGX(entry);
  }
  bool AddGX(const NameEntry& entry);
  bool EditGX(const NameEntry& entry);

  void Command1_Click();   // 添加
  void Command4_Click();   // 修改
  void Command3_Click();   // 删除
  void Command2_Click();   // 关闭

private:
  int slotAt(int row) const;        // the process slot of a listed row
  QString nameAt(int row) const;
  void Loa();
  QTableView* grid_;
};
