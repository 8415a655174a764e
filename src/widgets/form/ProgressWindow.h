#pragma once
// A window that shows what a long action on the window's thread is doing, with 取消 to stop it. It
// is modal to the main window (to the whole program when none is left) and the watch of the client
// programs the action runs. Escape and the close box are 取消 too.
#include <QDialog>
#include <atomic>

#include "db/ClientPrograms.h"

class QLabel;
class QPushButton;

class ProgressWindow : public QDialog, public db::ProgramWatch {
  Q_OBJECT
public:
  // `what` says the action ("正在备份数据库…"); the window is shown at once.
  explicit ProgressWindow(const QString& what);

  void step(const QString& text) override;
  bool stopAsked() const override { return stopAsked_; }

  void reject() override;   // 取消: asks the action to stop; the action closes the window

private:
  QLabel* detail_;
  QPushButton* cancel_;
  std::atomic<bool> stopAsked_{false};   // read by work beside the window too
};
