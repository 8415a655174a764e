#pragma once
// The user administration: the users in a tree (ID order), add, rename, delete, clear a password,
// open a user's rights, and the maintenance windows. Every handler needs module 48.
#include "admin/AdminProtocols.h"
#include "widgets/form/Form.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class Asouquan : public Form, public UserEditTarget {
  Q_OBJECT
public:
  Asouquan();
  void Form_Load() override;

  bool store(UserEditMode mode, const UserEditValues& values) override {
    return mode == UserEditMode::Add ? add1(values) : Edt1(values);
  }
  bool add1(const UserEditValues& values);
  bool Edt1(const UserEditValues& values);   // renames values.user

  void TreeView1_NodeClick(QTreeWidgetItem* node);
  void Command1_Click();    // 新增
  void Command2_Click();    // 更改用户名
  void Command3_Click();    // 删除
  void Command4_Click();    // 授权
  void Command5_Click();    // 撤消口令
  void Command6_Click();    // 关闭
  void Command7_Click();    // 初始化数据
  void Command8_Click();    // 导入导出
  void Command9_Click();    // 主机设置
  void Command10_Click();   // 库存修复
  void Command11_Click();   // 日志管理

  // The user the buttons act on: the node last clicked, else the first.
  ChosenUser chosen() const;

private:
  bool allowed() const;
  // Reads the users again and selects `selectId` (the first node when it is gone).
  void loadTree(int selectId);
  // Shows a maintenance form, for a user holding the grant module's right.
  template <class T>
  T* showMaintenance();

  QTreeWidget* TreeView1;
  QLineEdit* Text1;
};
