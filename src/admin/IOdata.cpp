/*
 * Lets the user copy the master data to the holding file or back, after a rights check and a
 * confirmation. Loading the form first makes sure that both databases are there and closes it
 * again if not. Both buttons go through runCopy, which differs only in its texts and in the
 * mastercopy function handed to it; that function reports percentages back to ShowProgress while
 * it runs.
 */
#include "admin/IOdata.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "admin/MasterCopy.h"
#include "admin/ModuleGuard.h"
#include "core/Session.h"
#include "platform/Connection.h"
#include "platform/Question.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(IOdata, Forms::Kind::Dialog)

namespace {
constexpr int kIOdataModule = 48;   // the user administration, this form's opener
constexpr int kBarTwips = 4935;

QPushButton* bigButton(QWidget* parent, const QString& name, const QString& caption, int widthTwips) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  QFont f(QStringLiteral("宋体"));
  f.setPointSizeF(15.75);
  f.setBold(true);
  b->setFont(f);
  b->setFixedSize(px(widthTwips), px(615));
  return b;
}
}  // namespace

IOdata::IOdata() {
  setWindowTitle(QStringLiteral("导入导出"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  Label3 = new QLabel(QStringLiteral("导出到临时库是把数据库的导入到一个临时数据库中,以备恢复用导入到主库是把临时库中的数据导入到主数据库中"), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setWordWrap(true);
  Label3->setFixedWidth(px(5295));
  Command2 = bigButton(this, QStringLiteral("Command2"), QStringLiteral("导出到临时库"), 2295);
  Command1 = bigButton(this, QStringLiteral("Command1"), QStringLiteral("导入到主库"), 2055);

  // The bar: the fill grows over its background and shows the percentage.
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFixedSize(px(kBarTwips), px(375));
  Label1->setAutoFillBackground(true);
  // A child of the bar, so its geometry counts from the bar's own corner.
  Label2 = new QLabel(Label1);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setStyleSheet(QStringLiteral("QLabel { background: rgb(0, 0, 255); color: rgb(0, 255, 0); }"));
  QFont barFont(QStringLiteral("宋体"));
  barFont.setPointSize(15);
  barFont.setBold(true);
  Label2->setFont(barFont);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label3, 0, 0, 1, 2);
  grid->addWidget(Command2, 1, 0);
  grid->addWidget(Command1, 1, 1);
  grid->addWidget(Label1, 2, 0, 1, 2);
  // Command2 was created first and would otherwise come first in the tab order.
  setTabOrder(Command1, Command2);

  connect(Command2, &QPushButton::clicked, this, &IOdata::Command2_Click);
  connect(Command1, &QPushButton::clicked, this, &IOdata::Command1_Click);
}

void IOdata::Form_Load() {
  ShowProgress(0);
  Command1->setFocus();
  QString reason;
  try {
    if (!app::mainConnection().isOpen()) reason = QStringLiteral("数据库未连接");
  } catch (const db::DbError& e) {
    reason = e.text;
  }
  // Reached with an empty reason only when the business connection is open. A missing holding file
  // is created here with empty tables; an existing one is left as it is.
  if (reason.isEmpty()) reason = mastercopy::ensureHolding(mastercopy::holdingPath());
  if (reason.isEmpty()) return;
  ui::msgBox(QStringLiteral("无法连接数据库！\n") + reason, QStringLiteral("导入导出"));
  // The registry is still showing the form: it closes once that is done.
  QTimer::singleShot(0, this, [] { Forms::unload<IOdata>(); });
}

// Takes 0 to 1: with a bar 300 pixels wide, 0.25 fills 75 pixels and shows 25.
void IOdata::ShowProgress(double fraction) {
  Label2->setGeometry(0, 0, int(std::lround(Label1->width() * fraction)), Label1->height());
  Label2->setText(QString::number(int(std::nearbyint(fraction * 100))));   // halves to the even one
  // The copy runs inside the click handler, so a merely scheduled update could wait until it is
  // over; repaint draws at once.
  Label2->repaint();
}

void IOdata::Command2_Click() {
  runCopy(QStringLiteral("导出临时库"), QStringLiteral("你真的要导出到临时库中吗？如果是则临时库中的数据将被覆盖！"),
          QStringLiteral("数据导出失败！"), &mastercopy::exportTo);
}

void IOdata::Command1_Click() {
  runCopy(QStringLiteral("导入到主库"), QStringLiteral("你真的要导出到主库中吗？如果是则主库中的数据将被覆盖！"),
          QStringLiteral("数据导入失败！"), &mastercopy::importFrom);
}

// Both directions: the question, the copy with the bar, and its verdict once it has committed.
void IOdata::runCopy(const QString& title, const QString& question, const QString& failed, Copy copy) {
  // Rights come before the question, and any answer but Yes leaves both databases untouched.
  if (!admin::mayUseModule(kIOdataModule, title)) return;
  if (ui::askDefaultNo(question, title) != ui::Answer::Yes) return;
  QString reason;
  try {
    // The percentages come from the steps of mastercopy::plan(), so they jump from table to table.
    // 100 is reported before the commit, so a full bar does not yet mean success; only an empty
    // reason does.
    reason = copy(app::mainConnection(), mastercopy::holdingPath(), [this](int percent) { ShowProgress(percent / 100.0); });
  } catch (const db::DbError& e) {
    // A failure arrives either as returned text or as an exception; both end in reason, so one
    // message box serves for them.
    reason = e.text;
  }
  ui::msgBox(reason.isEmpty() ? QStringLiteral("数据导出完成!") : failed + QLatin1Char('\n') + reason, QStringLiteral("导出"));
  // Emptied only after the box is closed, so the bar shows how far the copy came while the verdict
  // is read.
  ShowProgress(0);
}
