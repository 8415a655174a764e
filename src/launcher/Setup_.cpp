#include "launcher/Setup_.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>

#include "launcher/Background.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/Question.h"
#include "widgets/form/FormUtils.h"

namespace {

// The captions sit at the right end of their labels: ideographic spaces before them.
QString padded(int spaces, const QString& text) { return QString(spaces, QChar(0x3000)) + text; }

QLabel* label(QWidget* parent, const QString& name, const QString& caption, const QColor& colour, QRect twips) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(name);
  l->setGeometry(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height()));
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, colour);
  l->setPalette(pal);
  l->setMouseTracking(true);
  return l;
}

// A marker beside a button: a small arrow pointing at it.
QPixmap markerPicture(const QSize& size) {
  QPixmap pm(size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 214, 130));
  const qreal h = size.height();
  QPolygonF arrow{{2, h * 0.25}, {h * 0.55, h * 0.5}, {2, h * 0.75}};
  p.drawPolygon(arrow);
  return pm;
}

const QString kInUse = QStringLiteral("lorvan 正在使用 %1，请先退出 lorvan 再安装！");

}  // namespace

Setup_::Setup_(const install::Medium& medium, QWidget* parent) : QWidget(parent), medium_(medium) {
  setObjectName(QStringLiteral("Setup_"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setFixedSize(px(8895), px(5835));
  setMouseTracking(true);

  const QColor white(Qt::white);
  Js1 = label(this, QStringLiteral("Js1"), padded(10, QStringLiteral(" 安装软件")), white, {6360, 1560, 2175, 735});
  Js = label(this, QStringLiteral("Js"), padded(10, QStringLiteral("安装数据库")), white, {6360, 2400, 2175, 735});
  Js3 = label(this, QStringLiteral("Js3"), padded(11, QStringLiteral("帮助")), white, {6360, 3240, 2175, 735});
  Js2 = label(this, QStringLiteral("Js2"), padded(10, QStringLiteral("安装客户端")), white, {2520, 5040, 2175, 735});
  Js2->setVisible(false);   // the client part runs as the last step of 安装软件
  Label1 = label(this, QStringLiteral("Label1"), QStringLiteral("退出"), Qt::black, {7920, 5160, 600, 300});
  Label4 = label(this, QStringLiteral("Label4"), QStringLiteral("单机版"), Qt::green, {4320, 360, 1095, 255});
  Ree = label(this, QStringLiteral("Ree"), QString(), QColor(255, 255, 192), {2400, 1200, 2655, 1815});
  Ree->setWordWrap(true);
  Ree->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont big = font();
  big.setPointSize(14);
  big.setBold(true);
  for (QLabel* b : {Js1, Js, Js3, Js2}) {
    b->setFont(big);
    b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  for (QLabel* b : {Js1, Js, Js3, Js2, Label1}) {
    b->setCursor(Qt::PointingHandCursor);
    b->installEventFilter(this);
  }
  const QRect markers[3] = {{6615, 2565, 1695, 450}, {6615, 1725, 1695, 450}, {6600, 3380, 1695, 450}};
  for (int i = 0; i < 3; ++i) {
    Label2[i] = label(this, QStringLiteral("Label2(%1)").arg(i), QString(), white, markers[i]);
    Label2[i]->setPixmap(markerPicture(Label2[i]->size()));
    Label2[i]->setVisible(false);
    Label2[i]->lower();   // under the buttons, so a click always reaches them
  }

  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

void Setup_::paintEvent(QPaintEvent*) {
  if (picture_.size() != size()) picture_ = launcher::background(size());
  QPainter(this).drawPixmap(0, 0, picture_);
}

// The text buttons take their own mouse events: a move over one shows its hint, a release clicks
// it, and neither reaches the background behind.
bool Setup_::eventFilter(QObject* watched, QEvent* event) {
  struct Button {
    QLabel* label;
    void (Setup_::*move)();
    void (Setup_::*click)();
  };
  const Button buttons[] = {{Js, &Setup_::Js_MouseMove, &Setup_::Js_Click},
                            {Js1, &Setup_::Js1_MouseMove, &Setup_::Js1_Click},
                            {Js2, &Setup_::Js2_MouseMove, &Setup_::Js2_Click},
                            {Js3, &Setup_::Js3_MouseMove, &Setup_::Js3_Click},
                            {Label1, &Setup_::Label1_MouseMove, &Setup_::Label1_Click}};
  for (const Button& b : buttons) {
    if (b.label != watched) continue;
    switch (event->type()) {
      case QEvent::MouseMove:
        (this->*b.move)();
        return true;
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) (this->*b.click)();
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Dragging the background moves the window.
void Setup_::mousePressEvent(QMouseEvent* event) {
  pressedAt_ = event->globalPosition().toPoint();
  windowAt_ = pos();
}

void Setup_::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton)
    move(windowAt_ + event->globalPosition().toPoint() - pressedAt_);
  Form_MouseMove();
}

void Setup_::showHint(int marker, const QString& text) {
  for (int i = 0; i < 3; ++i) Label2[i]->setVisible(i == marker);
  Ree->clear();
  Ree->setText(text);
}

void Setup_::Js_MouseMove() {
  showHint(0, QStringLiteral("☆ 请安装SQL SERVER数据库    ☆ 装多个工作站需连通网络"));
}

void Setup_::Js1_MouseMove() { showHint(1, QStringLiteral("☆ 安装岱屿单机版程序。☆ 无须安装客户端程序。")); }

void Setup_::Js2_MouseMove() {
  Ree->clear();
  Ree->setText(QStringLiteral("☆ 安装岱屿网络客户　      端程序"));
}

void Setup_::Js3_MouseMove() {
  showHint(2, QStringLiteral("☆ 岱屿企业综合管理系统    单机版详细安装说明　     ☆ 岱屿企业综合管理系统    版权说明　"
                             "                 ☆ 关于岫岷信息工程有限公司"));
}

void Setup_::Label1_MouseMove() {
  QPalette pal = Label1->palette();
  pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
  Label1->setPalette(pal);
}

void Setup_::Form_MouseMove() {
  showHint(-1, QString());
  QPalette pal = Label1->palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  Label1->setPalette(pal);
}

void Setup_::Js_Click() {
  if (!install::start(medium_.installer()))
    ui::msgBox(QStringLiteral("请另行安装SQL SERVER！"), QStringLiteral("提示"));
}

void Setup_::Js1_Click() {
  if (installOne(install::databases().at(0))) Js2_Click();
}

void Setup_::Js2_Click() {
  if (!installOne(install::databases().at(1))) return;
  install::start(medium_.setup());   // a client setup that does not start reports nothing
}

void Setup_::Js3_Click() {
  const QString page = medium_.readMe();
  if (!QFileInfo(page).isFile()) {
    ui::msgBox(QStringLiteral("没找到！"), QStringLiteral("帮助"));
    return;
  }
  ui::openExternal(QUrl::fromLocalFile(page));
}

void Setup_::Label1_Click() { close(); }

// One database into lorvan's data folder; false when the install must stop here.
bool Setup_::installOne(const install::Database& database) {
  const QString folder = files::lorvanDataFolder();
  const QString target = folder + QLatin1Char('/') + database.name;
  if (QFileInfo::exists(target) &&
      ui::askDefaultNo(QStringLiteral("文件已存在，是否覆盖？")) != ui::Answer::Yes)
    return true;   // kept as it is
  // Held until the file is in place: no lorvan runs on the folder now, and none starts meanwhile.
  const files::FolderLock replacing(folder, files::FolderLock::Mode::Replacing);
  if (!replacing.held()) {
    ui::msgBox(replacing.busy() ? kInUse.arg(database.name) : QStringLiteral("安装失败！\n") + replacing.reason());
    return false;
  }
  bool refused = false;
  const QString reason = install::installDatabase(medium_.database(database.name), target, database.store, &refused);
  if (reason.isEmpty()) return true;
  ui::msgBox((refused ? QStringLiteral("安装失败！") : QStringLiteral("安装失败！请偿试终止其它程序再安装！")) +
             QLatin1Char('\n') + reason);
  return false;
}
