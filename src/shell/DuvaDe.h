#pragma once
// The main window: the frame every child window opens in, with the menu tree and the status bar.
// It owns the two database connections and the three shared lists while the operator is logged in.
#include <QMainWindow>
#include <memory>

class QLabel;
class QMdiArea;
class QMenu;
namespace db {
class Connection;
}

// The backup and restore form takes over once the main window has closed.
class BackupRestoreForm {
public:
  virtual ~BackupRestoreForm() = default;
  virtual void Command2_Click() = 0;   // backup
  virtual void Command3_Click() = 0;   // restore
};

class DuvaDe : public QMainWindow {
  Q_OBJECT
public:
  DuvaDe();
  ~DuvaDe() override;

  // Opens the connections and the shared lists, shows the message centre and the navigation panel
  // and logs the login. False when a connection or a shared list could not be opened; then nothing
  // is left open and the caller closes the frame with discard().
  // `business`: the login's open connection to the business database, taken over so the program
  // keeps one; without it the frame opens its own.
  bool MDIForm_Load(std::unique_ptr<db::Connection> business = nullptr);
  // Why the last MDIForm_Load failed.
  const QString& loadFailure() const { return loadFailure_; }
  // Closes a frame whose load failed, writing nothing.
  void discard();

  void Teichu_Click();     // exit; also the message centre's remote log-off
  void SetChao_Click();    // change of operator
  void Beifen_Click();
  void Huifu_Click();
  void BaobiaoZX_Click();  // message centre
  void XDaohan_Click();    // show the navigation panel
  void Cdaohan_Click();    // hide the navigation panel
  void Xiao_Click();       // minimise
  void ban_Click();        // help
  void Lianxi_Click();     // mail
  void FuWu_Click();       // the maker's site


protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void MDIForm_Unload();
  void frameAction(const QString& name);
  void backupHandover(bool restore);
  void fillWindowList();
  void releaseAll();
  void setItemEnabled(const QString& name, bool enabled);

  std::unique_ptr<db::Connection> mainConn_, tempConn_;
  bool loaded_ = false;
  bool unloaded_ = false;
  bool discarded_ = false;
  QString loadFailure_;
  QMdiArea* mdi_;
  QMenu* windowList_ = nullptr;
  QList<QAction*> windowActions_;
  QLabel* Stb1;
  QLabel* stb3;
  QLabel* Stb4;
};
