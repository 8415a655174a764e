/*
 * Runs the main frame from login to logout. The constructor builds the menus and the status bar
 * without a database; MDIForm_Load then takes over or opens the two connections, attaches them to
 * the session, opens the shared lists and shows the first child windows. Menu items arrive by name
 * at frameAction, which checks the operator's right before calling the handler. Closing runs
 * MDIForm_Unload once: the children close while the connections are still open, the logout is
 * logged, and releaseAll then lets go of lists and connections.
 */
#include "shell/DuvaDe.h"

#include <QAction>
#include <QCloseEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/PgWait.h"
#include "core/Protocols.h"
#include "core/Session.h"
#include "db/ClientPrograms.h"
#include "db/Databases.h"
#include "shell/ModuleRights.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/FormFocus.h"
#include "widgets/form/Forms.h"
#include "shell/MenuTable.h"
#include "shell/ModuleRights.h"
#include "core/Salesmen.h"
#include "core/StatusPanel.h"

#include "core/OperationLog.h"
#include "shell/Help.h"
#include "shell/ALogin.h"
#include "shell/daohan.h"
#include "widgets/form/FormNames.h"

LORVAN_FORM(DuvaDe, Forms::Kind::Window)

namespace {

// The window's icon and the status bar's small picture: drawn here, no files needed.
QPixmap badge(int size, const QColor& colour, const QString& glyph) {
  QPixmap p(size, size);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setBrush(colour);
  g.setPen(Qt::NoPen);
  // Inset by half a pixel on each side, so the antialiased edge stays inside the pixmap. The
  // corner radius is a fifth of the size: 6.4 for the 32 pixel icon.
  g.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
  g.setPen(Qt::white);
  QFont f = g.font();
  f.setPixelSize(size * 2 / 3);
  f.setBold(true);
  g.setFont(f);
  g.drawText(p.rect(), Qt::AlignCenter, glyph);
  return p;
}

// A width of 0 sets no minimum, as for Stb1, which takes the bar's stretch instead.
QLabel* panel(QWidget* parent, const QString& name, int widthTwips) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  if (widthTwips > 0) l->setMinimumWidth(px(widthTwips));
  return l;
}

// Shows or hides a loaded form together with its child-window frame.
void setFormVisible(const QString& name, bool visible) {
  // Showing goes through Forms::load, hiding only through Forms::find, so hiding a form that is
  // not there does nothing instead of loading it first.
  QWidget* w = visible ? Forms::load(name) : Forms::find(name);
  if (!w) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->setVisible(visible);
  w->setVisible(visible);
}

void logEntry(db::Connection& c, const QString& action) {
  try {
    // One unit of work of its own (on PostgreSQL a single statement).
    WriteLog(c, app::operatorName(), QString(), action, QString());
  } catch (const db::DbError& e) {
    // A log that cannot be written never stops a login or a logout, but it is not lost unseen.
    ui::msgBox(QStringLiteral("日志写入失败：") + e.text, QStringLiteral("提示"));
  }
}

}  // namespace

DuvaDe::DuvaDe() {
  setWindowIcon(badge(32, QColor(0x2b, 0x5b, 0x9c), QStringLiteral("岱")));
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName(QStringLiteral("MDIClient"));
  mdi_->setBackground(palette().brush(QPalette::Dark));
  setCentralWidget(mdi_);

  buildMenuBar(menuBar(), [this](const QString& name) { frameAction(name); });
  // Open windows are listed in this menu. If it is not found, fillWindowList is never connected,
  // which is why that method can use windowList_ without a test.
  windowList_ = menuBar()->findChild<QMenu*>(QStringLiteral("Wenjian"));
  if (windowList_) connect(windowList_, &QMenu::aboutToShow, this, &DuvaDe::fillWindowList);
  const bool backupThere = Forms::isRegistered(FormName::BeifenSg);
  setItemEnabled(QStringLiteral("Beifen"), backupThere);
  setItemEnabled(QStringLiteral("Huifu"), backupThere);

  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StBar"));
  bar->setSizeGripEnabled(false);
  Stb1 = panel(bar, QStringLiteral("Stb1"), 0);
  Stb1->setText(QStringLiteral("Stb1"));
  auto* stb2 = panel(bar, QStringLiteral("stb2"), 1500);
  stb2->setAlignment(Qt::AlignCenter);
  stb2->setPixmap(badge(16, QColor(0x3c, 0x8d, 0x5a), QStringLiteral("岫")));
  stb3 = panel(bar, QStringLiteral("stb3"), 1440);
  stb3->setAlignment(Qt::AlignCenter);
  stb3->setText(QStringLiteral("岫岷在线"));
  stb3->setToolTip(maker::company());
  stb3->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so eventFilter() turns a left-button release on this label
  // into FuWu_Click.
  stb3->installEventFilter(this);
  Stb4 = panel(bar, QStringLiteral("Stb4"), 800);
  Stb4->setAlignment(Qt::AlignCenter);
  bar->addWidget(Stb1, 1);
  bar->addPermanentWidget(stb2);
  bar->addPermanentWidget(stb3);
  bar->addPermanentWidget(Stb4);
  auto* clock = new QTimer(this);
  auto tick = [this] { Stb4->setText(Clock::now().toString(QStringLiteral("hh:mm"))); };
  connect(clock, &QTimer::timeout, this, tick);
  // Called once by hand, or the panel would stay empty until the first timeout. Ticking each
  // second keeps the shown minute at most about a second late.
  tick();
  clock->start(1000);
}

DuvaDe::~DuvaDe() {
  // Covers a frame destroyed without having been closed; after MDIForm_Unload everything is
  // already released.
  if (!unloaded_) releaseAll();
}

bool DuvaDe::MDIForm_Load(std::unique_ptr<db::Connection> business) {
  auto& s = app::session();
  Forms::setMainWindow(this, mdi_);
  // The QPointer turns null when the label is destroyed, so a text sent through this sink
  // afterwards is dropped instead of reaching a dead label.
  status::setSink([label = QPointer<QLabel>(Stb1)](const QString& text) {
    if (label) label->setText(text);
  });
  status::setText(QString(29, QLatin1Char(' ')));

  // Must be worked out before the move, which leaves business empty. A null or closed connection
  // is not taken over: a new one is made and opened on the session's business target.
  const bool handed = business && business->isOpen();
  mainConn_ = handed ? std::move(business) : std::make_unique<db::Connection>();
  tempConn_ = std::make_unique<db::Connection>();
  loadFailure_ = handed ? QString() : db::openDatabase(*mainConn_, s.businessTarget, false);
  // Tried only when the business database is open, so loadFailure_ keeps the first reason.
  if (loadFailure_.isEmpty()) loadFailure_ = db::openDatabase(*tempConn_, s.workingTarget, false);
  if (!loadFailure_.isEmpty()) {
    releaseAll();
    return false;
  }
  s.attach(*mainConn_, *tempConn_);
  try {
    staff::openSalesmanRs(*mainConn_);
    s.WarehouseRs.open(*mainConn_, QStringLiteral("select * from shop"));
    s.UnitRs.open(*mainConn_, QStringLiteral("select * from danwei order by ID"));
  } catch (const db::DbError& e) {
    loadFailure_ = e.text;
    releaseAll();
    return false;
  }

  if (Forms::isRegistered(Forms::nameOf<daohan>())) Forms::show<daohan>();
  setNavigationItems(this, true);

  if (QWidget* centre = Forms::show(FormName::Gsxxzx)) {
    // The frame around the form is what has to move; moving the form itself would only shift it
    // inside that frame.
    QWidget* frame = qobject_cast<QMdiSubWindow*>(centre->parentWidget());
    (frame ? frame : centre)->move(px(9600), 0);
  }
  // Backup and restore of a server database need its client programs on this workstation.
  const QString noBackup = db::backupUnavailable(s.businessTarget);
  if (!noBackup.isEmpty()) {
    for (const QString& name : {QStringLiteral("Beifen"), QStringLiteral("Huifu")}) {
      QAction* a = menuAction(this, name);
      if (!a) continue;
      a->setEnabled(false);
      a->setToolTip(noBackup);
      // Qt menus show no tooltips by default, so the reason would stay unseen unless each menu
      // holding the action is told to show them.
      for (QObject* o : a->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(o)) menu->setToolTipsVisible(true);
    }
  }
  logEntry(*mainConn_, QStringLiteral("登陆系统"));
  // Set last: a load that failed on the way leaves it false, and closing the frame then neither
  // logs a logout nor ends the program.
  loaded_ = true;
  return true;
}

void DuvaDe::discard() { close(); }

void DuvaDe::closeEvent(QCloseEvent* event) {
  if (!unloaded_) MDIForm_Unload();
  event->accept();
}

void DuvaDe::MDIForm_Unload() {
  // Set before anything closes, so a further close() arriving meanwhile is just accepted and does
  // not unload a second time.
  unloaded_ = true;
  // A server gone silent or away is given up once: logout ends within the limit on silence.
  db::pg::NoRetry once;
  // Child windows go first: the message centre removes its online row while the business database is open.
  mdi_->closeAllSubWindows();
  // Windows owned by the frame but lying outside the MDI area are not reached by
  // closeAllSubWindows(), so they are closed here.
  for (QObject* o : children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w && w->isWindow()) w->close();
  }
  // Needs the business connection, so it comes before releaseAll().
  if (loaded_ && mainConn_) logEntry(*mainConn_, QStringLiteral("退出系统"));
  releaseAll();
  Forms::forget(this);
  // Exit and remote log-off end the program; a change of operator or a backup goes on in its form.
  if (loaded_ && !Forms::loaded<ALogin>() && !Forms::find(FormName::BeifenSg))
    EndProgram(this);
}

// The lists close before the connections they were opened on, and the session is detached before
// those close. It must cope with a half-finished load, hence the pointer tests, and it runs again
// when a frame whose load failed is closed.
void DuvaDe::releaseAll() {
  auto& s = app::session();
  s.SalesmanRs.close();
  s.WarehouseRs.close();
  s.UnitRs.close();
  if (mainConn_ && tempConn_) s.detach(*mainConn_, *tempConn_);
  if (mainConn_) mainConn_->close();
  if (tempConn_) tempConn_->close();
  // A frame that is no longer the registered main window leaves the present registration and
  // status sink alone.
  if (Forms::mainWindow() == this) {
    Forms::setMainWindow(nullptr, nullptr);
    status::setSink({});
  }
}

void DuvaDe::setItemEnabled(const QString& name, bool enabled) {
  if (QAction* a = menuAction(this, name)) a->setEnabled(enabled);
}

void DuvaDe::frameAction(const QString& name) {
  static const QHash<QString, void (DuvaDe::*)()> handlers{
      {QStringLiteral("Teichu"), &DuvaDe::Teichu_Click},       {QStringLiteral("SetChao"), &DuvaDe::SetChao_Click},
      {QStringLiteral("Beifen"), &DuvaDe::Beifen_Click},       {QStringLiteral("Huifu"), &DuvaDe::Huifu_Click},
      {QStringLiteral("BaobiaoZX"), &DuvaDe::BaobiaoZX_Click}, {QStringLiteral("XDaohan"), &DuvaDe::XDaohan_Click},
      {QStringLiteral("Cdaohan"), &DuvaDe::Cdaohan_Click},     {QStringLiteral("Xiao"), &DuvaDe::Xiao_Click},
      {QStringLiteral("ban"), &DuvaDe::ban_Click},             {QStringLiteral("Lianxi"), &DuvaDe::Lianxi_Click},
      {QStringLiteral("FuWu"), &DuvaDe::FuWu_Click},
  };
  // value() gives a null member pointer for a name not in the table.
  auto h = handlers.value(name);
  if (!h) return;   // "风格切换(&F)" has no action
  // Backup, restore, change of operator and the message centre answer to their modules whatever
  // runs them, not only through the item's enabled state.
  if (!rights::mayUseMenuItem(name)) {
    rights::tellNoRight();
    return;
  }
  (this->*h)();
}

void DuvaDe::Teichu_Click() { close(); }

void DuvaDe::SetChao_Click() {
  // The login must be loaded before close(): MDIForm_Unload looks for it and would otherwise end
  // the program.
  Forms::showOn(Forms::nameOf<ALogin>(), QStringLiteral("txt"));
  close();
}

void DuvaDe::Beifen_Click() { backupHandover(false); }

void DuvaDe::Huifu_Click() { backupHandover(true); }

void DuvaDe::backupHandover(bool restore) {
  // Checked here as well as in frameAction(), because the two click methods are public and can be
  // called without the menu.
  if (!rights::hasModule(restore ? 47 : 46) || !db::backupUnavailable(app::session().businessTarget).isEmpty()) return;
  // A document with unsaved lines asks, as when it is closed by hand; its 否 keeps the program
  // running and nothing is copied.
  for (QMdiSubWindow* sub : mdi_->subWindowList()) {
    const auto* document = dynamic_cast<const DocumentFormInterface*>(sub->widget());
    // A refused close stops the whole handover, but documents closed earlier in the loop stay
    // closed: with two unsaved ones, a refusal at the second leaves the first gone.
    if (document && document->holdsUnsavedLines() && !sub->close()) return;
  }
  QPointer<QWidget> w = Forms::show(FormName::BeifenSg);
  auto* form = dynamic_cast<BackupRestoreForm*>(w.data());
  if (!form) return;
  w->setVisible(false);
  // It outlives the frame: the copy starts only once every connection is closed.
  if (w->parentWidget()) w->setParent(nullptr, Qt::Window);
  // Runs MDIForm_Unload within this call, so the connections are closed when it returns; the
  // backup form still being found there keeps the program running. The lines below use only
  // locals, and test w again in case the form went too.
  close();
  if (!w) return;
  if (restore)
    form->Command3_Click();
  else
    form->Command2_Click();
}

void DuvaDe::BaobiaoZX_Click() { setFormVisible(FormName::Gsxxzx, true); }

void DuvaDe::XDaohan_Click() {
  setNavigationItems(this, true);
  if (Forms::isRegistered(Forms::nameOf<daohan>())) setFormVisible(Forms::nameOf<daohan>(), true);
}

void DuvaDe::Cdaohan_Click() {
  setFormVisible(Forms::nameOf<daohan>(), false);
  setNavigationItems(this, false);
}

// The flag is added to the present state, so a maximised frame is still maximised when it is
// restored.
void DuvaDe::Xiao_Click() { setWindowState(windowState() | Qt::WindowMinimized); }

void DuvaDe::ban_Click() { openHelp(); }

void DuvaDe::Lianxi_Click() { openMail(); }

void DuvaDe::FuWu_Click() { openMakerSite(); }

bool DuvaDe::eventFilter(QObject* watched, QEvent* event) {
  if (watched == stb3 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    FuWu_Click();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void DuvaDe::fillWindowList() {
  // windowActions_ holds just what the last call added, separator included, so the menu's fixed
  // items stay.
  for (QAction* a : std::as_const(windowActions_)) {
    windowList_->removeAction(a);
    a->deleteLater();
  }
  windowActions_.clear();
  const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
  int n = 0;
  for (QMdiSubWindow* sub : windows) {
    // Hidden windows use up no number: with three windows and the second hidden, the third is
    // listed as 2.
    if (!sub->isVisible() || !sub->widget()) continue;
    if (n == 0) windowActions_ << windowList_->addSeparator();
    // A window is listed by its caption, never by its form's internal name.
    QAction* a = windowList_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(sub->widget()->windowTitle()));
    a->setCheckable(true);
    a->setChecked(sub == mdi_->activeSubWindow());
    // The window may be closed while its entry still exists; the QPointer is then null and the
    // click does nothing.
    connect(a, &QAction::triggered, this, [this, target = QPointer<QMdiSubWindow>(sub)] {
      if (target) mdi_->setActiveSubWindow(target);
    });
    windowActions_ << a;
  }
}
