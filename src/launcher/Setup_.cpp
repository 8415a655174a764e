#include "launcher/Setup_.h"

#include <QApplication>
#include <QDir>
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

// 退出 in light text on the dark band: white, and a light red under the pointer.
const QColor kQuit(Qt::white), kQuitHovered(255, 120, 120);

// What a database is to the person installing it.
QString described(const install::Database& d) {
  return (d.store == db::Store::Business ? QStringLiteral("业务数据库 ") : QStringLiteral("工作数据库 ")) + d.name;
}

}  // namespace

const QString Setup_::kTitle = QStringLiteral("Pellago 安装程序");

Setup_::Setup_(const install::Medium& medium, QWidget* parent) : QWidget(parent), medium_(medium) {
  setObjectName(QStringLiteral("Setup_"));
  setWindowTitle(kTitle);
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setFixedSize(px(8895), px(5835));
  setMouseTracking(true);

  const QColor white(Qt::white);
  Js1 = label(this, QStringLiteral("Js1"), padded(10, QStringLiteral(" 安装软件")), white, {6360, 1560, 2175, 735});
  Js = label(this, QStringLiteral("Js"), padded(10, QStringLiteral("安装数据库")), white, {6360, 2400, 2175, 735});
  Js3 = label(this, QStringLiteral("Js3"), padded(11, QStringLiteral("帮助")), white, {6360, 3240, 2175, 735});
  Js2 = label(this, QStringLiteral("Js2"), padded(10, QStringLiteral("安装客户端")), white, {2520, 5040, 2175, 735});
  Js2->setVisible(false);   // the client part runs as the last step of 安装软件
  Label1 = label(this, QStringLiteral("Label1"), QStringLiteral("退出"), kQuit, {7920, 5160, 600, 300});
  Label4 = label(this, QStringLiteral("Label4"), QStringLiteral("单机版"), Qt::green, {4320, 360, 1095, 255});
  Ree = label(this, QStringLiteral("Ree"), QString(), QColor(255, 255, 192), {2400, 1200, 2655, 1815});
  Ree->setWordWrap(true);
  Ree->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Ree->setMargin(px(90));   // inside the pane the window draws behind a hint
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
  QPainter p(this);
  p.drawPixmap(0, 0, picture_);
  // A hint stands over the sky and the sun's glow: a dark pane keeps its light text readable.
  if (!Ree->text().isEmpty()) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 20, 40, 200));
    p.drawRoundedRect(QRectF(Ree->geometry()), px(90), px(90));
  }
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
  update();
}

void Setup_::setQuitColour(const QColor& colour) {
  QPalette pal = Label1->palette();
  pal.setColor(QPalette::WindowText, colour);
  Label1->setPalette(pal);
}

void Setup_::Js_MouseMove() {
  showHint(0, QStringLiteral("☆ 请安装PostgreSQL数据库    ☆ 装多个工作站需连通网络"));
}

void Setup_::Js1_MouseMove() { showHint(1, QStringLiteral("☆ 安装岱屿单机版程序。☆ 无须安装客户端程序。")); }

void Setup_::Js2_MouseMove() {
  Ree->clear();
  Ree->setText(QStringLiteral("☆ 安装岱屿网络客户　      端程序"));
  update();
}

void Setup_::Js3_MouseMove() {
  showHint(2, QStringLiteral("☆ 岱屿企业综合管理系统    单机版详细安装说明　     ☆ 岱屿企业综合管理系统    版权说明　"
                             "                 ☆ 关于岫岷信息工程有限公司"));
}

void Setup_::Label1_MouseMove() { setQuitColour(kQuitHovered); }

void Setup_::Form_MouseMove() {
  showHint(-1, QString());
  setQuitColour(kQuit);
}

// This system's database server is PostgreSQL: without its installer on the medium, the user is
// told where it was looked for and which server to install.
void Setup_::Js_Click() {
  if (!install::start(medium_.installer()))
    ui::msgBox(QStringLiteral("没有找到数据库服务器的安装程序：\n%1\n请另行安装PostgreSQL！").arg(QDir::toNativeSeparators(medium_.installer())),
               kTitle);
}

void Setup_::Js1_Click() { installFrom(0); }

void Setup_::Js2_Click() { installFrom(1); }

void Setup_::Js3_Click() {
  const QString page = QDir::toNativeSeparators(medium_.readMe());
  if (!QFileInfo(medium_.readMe()).isFile()) {
    ui::msgBox(QStringLiteral("没有找到帮助页：\n") + page, kTitle);
    return;
  }
  if (!ui::openExternal(QUrl::fromLocalFile(medium_.readMe())))
    ui::msgBox(QStringLiteral("没有可以打开帮助页的浏览器。\n帮助页在：\n%1\n请用浏览器打开它。").arg(page), kTitle);
}

void Setup_::Label1_Click() { close(); }

void Setup_::installFrom(int first) {
  const QList<install::Database>& all = install::databases();
  const QString folder = files::lorvanDataFolderPath();
  // Held from before the first question until the last file is in place: no lorvan runs on the
  // folder now, and none starts meanwhile (one that starts waits for the installer).
  const files::FolderLock replacing(folder, files::FolderLock::Mode::Replacing);
  if (!replacing.held()) {
    ui::msgBox(replacing.busy() ? kInUse.arg(all.value(first).name) : QStringLiteral("安装失败！\n") + replacing.reason(), kTitle);
    return;
  }
  QStringList installed, kept;
  for (int i = first; i < all.size(); ++i) {
    switch (installOne(folder, all.at(i))) {
      case Outcome::Failed: return;
      case Outcome::Installed: installed << all.at(i).name; break;
      case Outcome::Kept: kept << all.at(i).name; break;
    }
  }
  const bool setup = install::start(medium_.setup());   // a client setup that does not start is not missed
  QStringList lines{QStringLiteral("安装完成！")};
  if (!installed.isEmpty()) lines << QStringLiteral("已安装：") + installed.join(QStringLiteral("、"));
  if (!kept.isEmpty()) lines << QStringLiteral("已保留原有的：") + kept.join(QStringLiteral("、"));
  lines << QStringLiteral("数据文件夹：") + QDir::toNativeSeparators(folder);
  if (setup) lines << QStringLiteral("客户端安装程序已启动。");
  ui::msgBox(lines.join(QLatin1Char('\n')), kTitle);
}

// One database into lorvan's data folder, which the caller holds.
Setup_::Outcome Setup_::installOne(const QString& folder, const install::Database& database) {
  const QString target = folder + QLatin1Char('/') + database.name;
  const QString source = medium_.database(database.name);
  if (QFileInfo::exists(target) &&
      ui::askDefaultNo(QStringLiteral("%1 已存在：\n%2\n是否用%3覆盖它？\n覆盖后其中原有的数据不能恢复；选“否”保留它。")
                           .arg(described(database), QDir::toNativeSeparators(target),
                                QFileInfo::exists(source) ? QStringLiteral("安装盘上的 ") + database.name
                                                          : QStringLiteral("新建的空数据库")),
                       kTitle) != ui::Answer::Yes)
    return Outcome::Kept;
  const QString reason = install::installDatabase(source, target, database.store);
  if (reason.isEmpty()) return Outcome::Installed;
  ui::msgBox(QStringLiteral("安装失败！\n") + reason, kTitle);
  return Outcome::Failed;
}
