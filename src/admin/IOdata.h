#pragma once
// Export of the master data to the holding database and import back into the business database
// the user logged in to, with a bar that shows how far the copy has come.
#include <functional>

#include "widgets/form/Form.h"

class QLabel;
class QPushButton;
namespace db {
class Connection;
}

class IOdata : public Form {
  Q_OBJECT
public:
  IOdata();

  void Form_Load() override;
  void Command2_Click();   // 导出到临时库
  void Command1_Click();   // 导入到主库

private:
  using Copy = QString (*)(db::Connection&, const QString&, const std::function<void(int)>&);
  void runCopy(const QString& title, const QString& question, const QString& failed, Copy copy);
  void ShowProgress(double fraction);

  QLabel* Label3;
  QPushButton* Command2;
  QPushButton* Command1;
  QLabel* Label1;
  QLabel* Label2;
};
