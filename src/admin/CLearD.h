#pragma once
// The maintenance dialog of the user administration: initialisation of the business database
// (Frame2) and the check and repair of the per-warehouse stock rows (Frame3). The opener shows
// one of the two frames.
#include <functional>

#include "widgets/form/Form.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace db {
class Connection;
}

class CLearD : public Form {
  Q_OBJECT
public:
  CLearD();

  void Form_Load() override;

  // What the opener shows: the initialisation, or the stock check and repair under its own caption.
  void showInitialisation();
  void showStockRepair();

  void Command1_Click();   // "开始" of the initialisation
  void Command2_Click();   // "开始" of the check or the repair

private:
  void runAndReport(const QString& title, const QString& done, const QString& failed,
                    const std::function<QString(db::Connection&)>& job);
  std::function<void(int)> progress();
  void setProgress(int percent);
  void resetProgress();

  QGroupBox* Frame2;
  QRadioButton* Option1;
  QRadioButton* Option2;
  QPushButton* Command1;
  QGroupBox* Frame3;
  QListWidget* List1;
  QRadioButton* Option4;
  QRadioButton* Option3;
  QPushButton* Command2;
  QWidget* Frame1;
  QLabel* Label16;
  QLabel* Label17;
};
