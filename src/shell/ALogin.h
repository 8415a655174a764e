#pragma once
// The login: choose the server host, pick the user, check the password, register the online user
// and open the main window.
#include <QList>
#include <QVariant>
#include <memory>

#include "widgets/form/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
namespace db {
class Connection;
}

namespace login {
// The main window's caption for an operator.
QString mainCaption(const QString& userName);
// The online-user text of a login: user name, "　来自　", computer name.
QString onlineText(const QString& userName, const QString& computer);
// Adds the login's row to the online users and returns the ID the database gave it; an ID is
// never given twice, so a log-off meant for an earlier login cannot end this one. Throws
// db::DbError.
int addOnlineUser(db::Connection& business, const QString& text);
}  // namespace login

class ALogin : public Form {
  Q_OBJECT
public:
  ALogin();
  ~ALogin() override;

  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

  void cmdO_Click();
  void cmdCa_Click();
  void Combo2_Click();
  void Combo1_Click();

  int loginTries() const { return LoginTries; }

private:
  struct User {
    QString name;
    QVariant password;
    int id = 0;
  };
  void SelectServer(const QString& name);
  void LoadUsers();
  // The business database could not be opened or read: this computer's says why, a server's is named.
  void serverFailed(const QString& reason);
  // A host name a box cannot show is told and never connected to.
  bool hostRefused(const QString& name);
  bool openMainWindow(const User& user);
  void rehashPassword(const User& user, const QString& typed);

  QString ComputerName;
  int LoginTries = 0;
  std::unique_ptr<db::Connection> LoginTempConn, LoginMainConn;
  QList<User> users_;
  bool usersLoaded_ = false;
  bool loggedIn_ = false;
  bool hostRefused_ = false;

  QComboBox* Combo2;
  QComboBox* Combo1;
  QLineEdit* txt;
  QPushButton* cmdO;
  QPushButton* cmdCa;
};
