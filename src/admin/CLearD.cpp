/*
 * Runs two maintenance jobs from one dialog: emptying the business tables, and checking or
 * repairing the total stock against the warehouse rows. Both frames start hidden, so the opener
 * has to call showInitialisation or showStockRepair before there is anything to press. The start
 * buttons test the user's right, let cleardata work on the main connection, show the result and
 * set the progress strip back. The check puts its entries into List1 and the repair takes them
 * from there, so a check must have filled the list before a repair finds work.
 */
#include "admin/CLearD.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "admin/ClearData.h"
#include "core/Session.h"
#include "platform/Question.h"
#include "shell/ModuleRights.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(CLearD, Forms::Kind::Dialog)

namespace {
constexpr int kAdministration = 48;   // the module of the user administration, this dialog's opener

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption) {
  auto* o = new QRadioButton(caption, parent);
  o->setObjectName(name);
  return o;
}

QPushButton* startButton(QWidget* parent, const QString& name) {
  auto* b = new QPushButton(QStringLiteral("开始"), parent);
  b->setObjectName(name);
  return b;
}

// The user may still use the administration; otherwise he is told, under the frame's title.
bool allowed(const QString& title) {
  if (rights::hasModule(kAdministration)) return true;
  ui::msgBox(QStringLiteral("您没有使用此功能的权限！"), title);
  return false;
}
}  // namespace

CLearD::CLearD() {
  setWindowTitle(QStringLiteral("初始化数据库"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  Frame2 = new QGroupBox(QStringLiteral("初始化方式"), this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  Option1 = option(Frame2, QStringLiteral("Option1"), QStringLiteral("保留原有的基础资料，初始化其它数据"));
  Option2 = option(Frame2, QStringLiteral("Option2"), QStringLiteral("初始化所有数据"));
  Command1 = startButton(Frame2, QStringLiteral("Command1"));
  auto* initLayout = new QVBoxLayout(Frame2);
  initLayout->addWidget(Option1);
  initLayout->addWidget(Option2);
  initLayout->addWidget(Command1, 0, Qt::AlignRight);
  auto* initGroup = new QButtonGroup(Frame2);
  initGroup->addButton(Option1);
  initGroup->addButton(Option2);

  Frame3 = new QGroupBox(QStringLiteral("库存修复"), this);
  Frame3->setObjectName(QStringLiteral("Frame3"));
  List1 = new QListWidget(Frame3);
  List1->setObjectName(QStringLiteral("List1"));
  Option4 = option(Frame3, QStringLiteral("Option4"), QStringLiteral("库存检测－检测总库存与分仓库是否对应"));
  Option3 = option(Frame3, QStringLiteral("Option3"), QStringLiteral("库存修复－修复总库存与分仓库"));
  Command2 = startButton(Frame3, QStringLiteral("Command2"));
  auto* stockLayout = new QVBoxLayout(Frame3);
  stockLayout->addWidget(List1, 1);
  stockLayout->addWidget(Option4);
  stockLayout->addWidget(Option3);
  stockLayout->addWidget(Command2, 0, Qt::AlignRight);
  auto* stockGroup = new QButtonGroup(Frame3);
  stockGroup->addButton(Option4);
  stockGroup->addButton(Option3);

  // The progress strip: the fill grows over its background and shows the percentage.
  Frame1 = new QWidget(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Label16 = new QLabel(Frame1);
  Label16->setObjectName(QStringLiteral("Label16"));
  Label16->setFixedSize(px(5400), px(255));
  Label16->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid gray; }"));
  // The fill is a child of the background label: its geometry counts from that label's corner and
  // it is clipped to that label's area.
  Label17 = new QLabel(Label16);
  Label17->setObjectName(QStringLiteral("Label17"));
  Label17->setAlignment(Qt::AlignCenter);
  Label17->setStyleSheet(QStringLiteral("QLabel { background: #3c78c8; color: white; }"));
  auto* strip = new QHBoxLayout(Frame1);
  strip->setContentsMargins(0, 0, 0, 0);
  strip->addWidget(Label16);

  auto* layout = new QGridLayout(this);
  layout->addWidget(Frame2, 0, 0);   // both frames lie at the same place
  layout->addWidget(Frame3, 0, 0);
  layout->addWidget(Frame1, 1, 0);
  Frame2->setVisible(false);
  Frame3->setVisible(false);
  setMinimumSize(px(5800), px(4200));

  // Both pairs start with a choice made. In the stock frame it is the check, so a first press
  // without touching the options changes no stock.
  Option1->setChecked(true);
  Option4->setChecked(true);
  connect(Command1, &QPushButton::clicked, this, &CLearD::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &CLearD::Command2_Click);
}

// The fill gets its empty starting size here; Label16 already has its fixed height from the
// constructor.
void CLearD::Form_Load() { resetProgress(); }

void CLearD::showInitialisation() {
  Frame3->setVisible(false);
  Frame2->setVisible(true);
}

void CLearD::showStockRepair() {
  Frame2->setVisible(false);
  Frame3->setVisible(true);
  setWindowTitle(QStringLiteral("库存修复"));
}

void CLearD::setProgress(int percent) {
  // Multiplying before dividing matters in whole numbers: a strip 360 pixels wide at 25 percent
  // gives 9000 / 100 = 90, while 25 / 100 taken first would give 0.
  Label17->setGeometry(0, 0, Label16->width() * percent / 100, Label16->height());
  Label17->setText(QString::number(percent) + QLatin1Char('%'));
  // The job runs inside the click handler, so the event loop does not get to paint between two
  // steps; repaint() draws at once where update() would wait until the job is over.
  Label17->repaint();
}

void CLearD::resetProgress() {
  Label17->setGeometry(0, 0, 0, Label16->height());
  Label17->setText(QStringLiteral("0%"));
}

void CLearD::Command1_Click() {
  const QString title = QStringLiteral("初始化");
  if (!Option1->isChecked() && !Option2->isChecked()) return;
  if (!allowed(title)) return;
  const auto scope = Option1->isChecked() ? cleardata::Scope::KeepMasterData : cleardata::Scope::Everything;
  // Asked after the option and the right have been tested, so the warning appears only when a Yes
  // really starts the deletion.
  if (ui::askDefaultNo(QStringLiteral("初始化将清除业务数据，是否继续？"), title) != ui::Answer::Yes) return;
  runAndReport(title, QStringLiteral("初始化数据成功！"), QStringLiteral("初始化数据失败！"),
               [&](db::Connection& c) { return cleardata::initialise(c, scope, progress()); });
}

void CLearD::Command2_Click() {
  if (Option4->isChecked()) {
    const QString title = QStringLiteral("检测");
    if (!allowed(title)) return;
    // The old entries go before the check runs. If it fails, the list stays empty and a repair
    // after it stops at the empty-list message instead of working on outdated entries.
    List1->clear();
    cleardata::CheckResult r;
    try {
      r = cleardata::check(app::mainConnection(), progress());
    } catch (const db::DbError& e) {
      // cleardata::check turns its own database errors into r.error; this catch is for one thrown
      // outside it, while the connection is fetched, and reports it the same way.
      r.error = e.text;
    }
    if (!r.error.isEmpty()) {
      ui::msgBox(QStringLiteral("检测失败！\n") + r.error, title);
    } else {
      // A missing warehouse is a notice and not an error: the entries found are still listed after
      // it.
      if (r.noWarehouse) ui::msgBox(QStringLiteral("您没有建立仓库！"), title);
      List1->addItems(r.entries);
      if (r.complete) ui::msgBox(QStringLiteral("检测完成！"), title);
    }
    resetProgress();
    return;
  }
  const QString title = QStringLiteral("修复");
  if (!allowed(title)) return;
  if (List1->count() <= 0) {
    ui::msgBox(QStringLiteral("修复框中没有您所要修复的数据！"), title);
    return;
  }
  QStringList entries;
  // The whole list is repaired, whatever row is selected. The list is not emptied afterwards, so
  // another press hands over the same entries again.
  for (int i = 0; i < List1->count(); ++i) entries << List1->item(i)->text();
  runAndReport(title, QStringLiteral("修复成功！"), QStringLiteral("修复失败！"),
               [&](db::Connection& c) { return cleardata::repair(c, entries, progress()); });
}

// One job on the business database, reported under `title` once it has committed or failed.
void CLearD::runAndReport(const QString& title, const QString& done, const QString& failed,
                          const std::function<QString(db::Connection&)>& job) {
  // A job can fail in two ways, by returning a reason or by throwing; both end in this one string,
  // and empty means success.
  QString reason;
  try {
    reason = job(app::mainConnection());
  } catch (const db::DbError& e) {
    reason = e.text;
  }
  ui::msgBox(reason.isEmpty() ? done : failed + QLatin1Char('\n') + reason, title);
  // Set back only after the message has been answered, so the strip keeps its last percentage
  // while the message is open.
  resetProgress();
}

std::function<void(int)> CLearD::progress() {
  // The callback holds a bare pointer to the dialog. That holds good because the jobs here call it
  // while they run and are over before the click handler returns.
  return [this](int percent) { setProgress(percent); };
}
