#include "shell/ALogin.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include "db/Databases.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/TextCheck.h"
#include "core/Session.h"
#include "core/MessageCentre.h"
#include "shell/DuvaDe.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "shell/ModuleRights.h"
#include "core/Password.h"
#include "widgets/form/FormNames.h"

LORVAN_FORM(ALogin, Forms::Kind::Window)

namespace login {

QString mainCaption(const QString& userName) {
  return QStringLiteral("岱屿　　       [操作员:") + userName + QStringLiteral("]   ") + app::companyName();
}

QString onlineText(const QString& userName, const QString& computer) {
  return userName + QStringLiteral("　来自　") + computer;
}

int addOnlineUser(db::Connection& business, const QString& text) {
  // One statement: atomic by itself, and one round trip.
  return business.scalar(QStringLiteral("insert into Zxyh (用户名) values (?) returning ID"), {text}).toInt();
}

}  // namespace login

namespace {
const QString titleLogin = QStringLiteral("登录提示");
}  // namespace

ALogin::ALogin() {
  setWindowTitle(QStringLiteral("登录"));
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  Combo2 = new QComboBox(this);
  Combo2->setObjectName(QStringLiteral("Combo2"));
  Combo2->setEditable(true);
  Combo2->setInsertPolicy(QComboBox::NoInsert);
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEditable(true);
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  txt = new QLineEdit(this);
  txt->setObjectName(QStringLiteral("txt"));
  txt->setEchoMode(QLineEdit::Password);
  txt->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));   // shows "*"
  cmdO = new QPushButton(QStringLiteral("确定"), this);
  cmdO->setObjectName(QStringLiteral("cmdO"));
  cmdO->setDefault(true);
  cmdCa = new QPushButton(QStringLiteral("取消"), this);
  cmdCa->setObjectName(QStringLiteral("cmdCa"));

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(28, 24, 28, 20);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(12);
  grid->addWidget(controls::label(this, QStringLiteral("Labels(1)"), QStringLiteral("服务器名:")), 0, 0);
  grid->addWidget(Combo2, 0, 1, 1, 2);
  grid->addWidget(controls::label(this, QStringLiteral("Labels(0)"), QStringLiteral("用户名称:")), 1, 0);
  grid->addWidget(Combo1, 1, 1, 1, 2);
  grid->addWidget(controls::label(this, QStringLiteral("abels(1)"), QStringLiteral("密    码:")), 2, 0);
  grid->addWidget(txt, 2, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdO);
  buttons->addWidget(cmdCa);
  grid->addLayout(buttons, 3, 0, 1, 3);
  grid->setColumnMinimumWidth(1, 220);
  grid->setRowMinimumHeight(3, 40);

  connect(cmdO, &QPushButton::clicked, this, &ALogin::cmdO_Click);
  connect(cmdCa, &QPushButton::clicked, this, &ALogin::cmdCa_Click);
  connect(Combo2, &QComboBox::activated, this, &ALogin::Combo2_Click);
  connect(Combo1, &QComboBox::activated, this, &ALogin::Combo1_Click);
  connect(txt, &QLineEdit::returnPressed, this, &ALogin::cmdO_Click);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &ALogin::cmdCa_Click);
}

ALogin::~ALogin() = default;

void ALogin::Form_Load() {
  auto& s = app::session();
  ComputerName = db::computerName();
  s.workingTarget = db::workTarget();
  s.serverDrive = QStringLiteral("C:");
  s.businessTarget = db::localBusinessTarget();
  QString defaultHost = ComputerName;

  LoginTempConn = std::make_unique<db::Connection>();
  QString failure = db::openAndPrepare(*LoginTempConn, s.workingTarget, db::Store::Work);
  QStringList hosts;
  if (failure.isEmpty()) {
    try {
      QSqlQuery q = LoginTempConn->select(QStringLiteral("select 主机名, 默认主机 from LoginM order by ID"));
      while (q.next()) {
        const QString host = q.value(0).toString().trimmed();
        if (q.value(1).toString().trimmed() == QStringLiteral("√")) defaultHost = host;
        hosts << host;
      }
    } catch (const db::DbError& e) {
      failure = e.text;
    }
  }
  if (!failure.isEmpty()) {
    // Without the working database there is no host list, no line buffer and no print header.
    ui::msgBox(QStringLiteral("无法打开本机的工作数据库：") + failure + QStringLiteral("\n程序将退出。"), titleLogin);
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return;
  }
  Combo2->addItems(hosts);
  Combo2->setEditText(defaultHost);
  SelectServer(defaultHost);

  adjustSize();
  setFixedSize(sizeHint());
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  txt->setFocus();
}

void ALogin::Form_Unload(bool& cancel) {
  (void)cancel;
  users_.clear();
  if (LoginMainConn) LoginMainConn->close();
  if (LoginTempConn) LoginTempConn->close();
  // At start-up, and after a change of operator, nothing else is open: the program ends.
  if (!loggedIn_ && !Forms::mainWindow()) EndProgram(this);
}

void ALogin::cmdCa_Click() { close(); }

void ALogin::Combo2_Click() { SelectServer(Combo2->currentText().trimmed()); }

void ALogin::Combo1_Click() { txt->setFocus(); }

void ALogin::SelectServer(const QString& name) {
  auto& s = app::session();
  hostRefused_ = hostRefused(name);
  if (hostRefused_) {
    Combo1->clear();
    users_.clear();
    usersLoaded_ = false;
    if (LoginMainConn) LoginMainConn->close();
    return;
  }
  if (name == ComputerName) {
    s.businessTarget = db::localBusinessTarget();
    s.serverDrive = QStringLiteral("C:");
  } else {
    s.businessTarget = db::businessTarget(name, ComputerName);
    s.serverDrive = QStringLiteral("\\\\") + name + QStringLiteral("\\C");
  }
  LoadUsers();
}

void ALogin::serverFailed(const QString& reason) {
  if (app::session().businessTarget.engine == db::Engine::Sqlite)
    ui::msgBox(QStringLiteral("无法打开本机的数据库：") + reason, titleLogin);
  else
    // The system's own reason follows, so a refused login, an unknown host and a silent one differ.
    ui::msgBox(QStringLiteral("访问") + Combo2->currentText() + QStringLiteral("服务器失败！") +
               (reason.trimmed().isEmpty() ? QString() : u'\n' + reason.trimmed()));
}

bool ALogin::hostRefused(const QString& name) {
  if (textcheck::firstUnsavable(name, textcheck::Lines::Single) < 0) return false;
  // Refused before any connection: libpq would read the name only up to a NUL.
  ui::msgBox(textcheck::unusableHostMessage(), titleLogin);
  return true;
}

void ALogin::LoadUsers() {
  Combo1->clear();
  users_.clear();
  usersLoaded_ = false;
  LoginMainConn = std::make_unique<db::Connection>();
  const QString failure = db::openAndPrepare(*LoginMainConn, app::session().businessTarget, db::Store::Business);
  if (!failure.isEmpty()) {
    LoginMainConn->close();
    serverFailed(failure);
    return;
  }
  QList<User> users;
  try {
    // A new database gets its administrator: no password, ID 1. One statement, checked and
    // written at once.
    LoginMainConn->execute(QStringLiteral("insert into ksdl (用户名, 密码, ID) select ?, ?, cast(? as integer) "
                                          "where not exists (select 1 from ksdl)"),
                           {QStringLiteral("高级管理员"), QString(""), 1});
    QSqlQuery q = LoginMainConn->select(QStringLiteral("select 用户名, 密码, ID from ksdl order by ID"));
    while (q.next()) users << User{q.value(0).toString(), q.value(1), q.value(2).toInt()};
  } catch (const db::DbError& e) {
    serverFailed(e.text);
    return;
  }
  users_ = users;
  usersLoaded_ = true;
  for (const User& u : users_) Combo1->addItem(u.name);
  if (!users_.isEmpty()) Combo1->setEditText(users_.first().name);
}

void ALogin::cmdO_Click() {
  if (!usersLoaded_) {
    // The failed list was told when it failed: OK tries the host again instead of telling that
    // failure a second time, and a new failure is told by the try. A refused host name is looked at
    // again as the box shows it now.
    const QString typed = Combo1->currentText();
    if (hostRefused_)
      SelectServer(Combo2->currentText().trimmed());
    else
      LoadUsers();
    if (!usersLoaded_) return;
    if (!typed.isEmpty()) Combo1->setEditText(typed);
  }
  ++LoginTries;
  auto& s = app::session();
  s.company = app::companyName();
  s.user = Combo1->currentText();

  const QString typedName = Combo1->currentText();
  const QString typedPassword = txt->text();
  const User* match = nullptr;
  for (const User& u : users_) {
    if (u.name == typedName && password::matches(typedPassword, u.password)) {
      match = &u;
      break;
    }
  }
  if (!match) {
    ui::msgBox(QStringLiteral("登录错误！"), titleLogin);
    if (LoginTries >= 3) {
      ui::msgBox(QStringLiteral("你不是合法用户！按确定退出！"), titleLogin);
      close();
      return;
    }
    txt->setFocus();
    return;
  }
  const User user = *match;
  rehashPassword(user, typedPassword);
  if (!openMainWindow(user)) return;
  loggedIn_ = true;
  close();
}

// A digest from before the present work factor is written anew now that the typed password is
// known to be right. Only the row that still holds the old digest changes; should the write fail,
// the old digest stays valid and the next login tries again, so the login goes on either way.
void ALogin::rehashPassword(const User& user, const QString& typed) {
  if (!password::needsRehash(user.password) || !LoginMainConn) return;
  try {
    LoginMainConn->execute(QStringLiteral("update ksdl set 密码 = ? where ID = ? and 用户名 = ? and 密码 = ?"),
                           {password::hash(typed), user.id, user.name, user.password});
  } catch (const db::DbError&) {
    return;   // the old digest still opens, and the next login tries again
  }
}

bool ALogin::openMainWindow(const User& user) {
  auto* main = Forms::get<DuvaDe>();
  if (!main) return false;
  // The frame takes over the login's connection: the program holds one to the business database.
  if (!main->MDIForm_Load(std::move(LoginMainConn))) {
    // A frame without its connections would fail at every step: back to the login, which reads
    // the users again at the next OK.
    main->discard();
    usersLoaded_ = false;
    serverFailed(main->loadFailure());
    return false;
  }
  main->showMaximized();
  main->setWindowTitle(login::mainCaption(user.name));
  app::session().userId = user.id;

  const QString online = login::onlineText(user.name, db::computerName());
  int id = 0;
  try {
    id = login::addOnlineUser(app::mainConnection(), online);
  } catch (const db::DbError& e) {
    // Without its online row the message centre would log this login off at once.
    ui::msgBox(QStringLiteral("登录失败：") + e.text, titleLogin);
    main->close();
    return false;
  }
  if (auto* centre = dynamic_cast<MessageCentre*>(Forms::find(FormName::Gsxxzx))) centre->setOnline(id, online);
  rights::applyAtLogin(user.name, user.id);
  return true;
}
