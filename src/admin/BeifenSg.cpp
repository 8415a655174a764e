/*
 * Lets the user copy the business database into a folder or bring a copy back, through two pairs
 * of buttons that end in the same two handlers. Command1 and Command4 take the folder from Combo1
 * as it stands; Command2 and Command3 go through withChosenFolder, which asks for a folder, writes
 * it into Combo1 and then calls the same handler. The handlers put the questions and show the
 * result, while the functions in namespace backup do the copying and answer with an empty string
 * or a reason. The folder-dialog route also ends in finish, which closes the form and may end the
 * program.
 */
#include "admin/BeifenSg.h"

#include <QComboBox>
#include <functional>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "admin/Backup.h"
#include "core/Session.h"
#include "platform/Question.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "widgets/form/ProgressWindow.h"

LORVAN_FORM(BeifenSg, Forms::Kind::Dialog)

namespace {
QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}
}  // namespace

BeifenSg::BeifenSg() {
  setWindowTitle(QStringLiteral("备份"));
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEditable(true);
  Combo1->setMinimumWidth(px(4200));
  Command1 = button(this, QStringLiteral("Command1"), QStringLiteral("备　份"));
  Command4 = button(this, QStringLiteral("Command4"), QStringLiteral("恢　复"));
  Command2 = button(this, QStringLiteral("Command2"), QStringLiteral("备　份"));
  Command3 = button(this, QStringLiteral("Command3"), QStringLiteral("恢  复"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(Combo1, 0, 0, 1, 4);
  grid->addWidget(Command1, 1, 0);
  grid->addWidget(Command4, 1, 1);
  grid->addWidget(Command2, 1, 2);
  grid->addWidget(Command3, 1, 3);

  connect(Command1, &QPushButton::clicked, this, &BeifenSg::Command1_Click);
  connect(Command4, &QPushButton::clicked, this, &BeifenSg::Command4_Click);
  connect(Command2, &QPushButton::clicked, this, &BeifenSg::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &BeifenSg::Command3_Click);
  connect(Combo1, &QComboBox::activated, this, &BeifenSg::Combo1_Click);
  // lineEdit() is null on a combo box that is not editable, so setEditable(true) has to come
  // before this line. This signal covers a typed path, the one above a picked entry.
  connect(Combo1->lineEdit(), &QLineEdit::editingFinished, this, &BeifenSg::Combo1_Click);
}

void BeifenSg::Combo1_Click() { Combo1->setToolTip(Combo1->currentText()); }

void BeifenSg::Command2_Click() { withChosenFolder(QStringLiteral("备份－－请选择您要备份到哪个目录！"), &BeifenSg::Command1_Click); }

void BeifenSg::Command3_Click() { withChosenFolder(QStringLiteral("恢复－－请选择您要恢复的目录！"), &BeifenSg::Command4_Click); }

// The folder dialog, the copy into or out of the chosen folder, and the end in every case.
void BeifenSg::withChosenFolder(const QString& prompt, void (BeifenSg::*copy)()) {
  // The old text goes first, so a cancelled dialog leaves Combo1 empty and no copy is run.
  Combo1->clearEditText();
  const QString folder = ui::chooseFolder(prompt).trimmed();
  if (!folder.isEmpty()) {
    // The handler reads its folder from Combo1, not from a parameter, so the text must be set
    // before the call.
    Combo1->setEditText(folder);
    (this->*copy)();
  }
  finish();
}

namespace {
// Runs a backup or restore under a progress window; a run the person stopped is said as `stopped`.
QString withProgress(const QString& doing, const QString& stopped, const std::function<QString(ProgressWindow*)>& run) {
  ProgressWindow progress(doing);
  const QString reason = run(&progress);
  // A stop that came too late to prevent success still gives an empty reason, and the run is then
  // reported as done, not as cancelled.
  return !reason.isEmpty() && progress.stopAsked() ? stopped : reason;
}
}  // namespace

void BeifenSg::Command1_Click() {
  const QString folder = Combo1->currentText().trimmed();
  if (folder.isEmpty()) return;
  const db::Target& business = app::session().businessTarget;
  if (QFile::exists(QDir(folder).filePath(backup::fileName(business))) &&
      ui::askDefaultNo(QStringLiteral("文件已存在，是否覆盖？")) != ui::Answer::Yes)
    return;
  // The lambda may hold its locals by reference because withProgress runs it before returning.
  const QString reason = withProgress(QStringLiteral("正在备份数据库…"), QStringLiteral("备份已取消，没有写入备份文件"),
                                      [&](ProgressWindow* p) { return backup::backup(business, folder, p); });
  ui::msgBox(reason.isEmpty() ? QStringLiteral("备份成功！") : QStringLiteral("备份不成功\n") + reason);
}

void BeifenSg::Command4_Click() {
  const QString folder = Combo1->currentText().trimmed();
  if (folder.isEmpty()) return;
  const db::Target& business = app::session().businessTarget;
  // The live database is replaced whole: the user sees first which backup takes its place.
  const QFileInfo file(QDir(folder).filePath(backup::fileName(business)));
  // Without such a file there is no path or date to show, so the question is left out and
  // restore() gives the answer.
  if (file.isFile() &&
      ui::msgBox(QStringLiteral("确实要用备份文件 %1（备份于 %2）替换当前的数据库吗？当前数据库中的数据将被覆盖！")
                     .arg(QDir::toNativeSeparators(file.absoluteFilePath()),
                          file.lastModified().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"))),
                 QStringLiteral("恢复"), ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
    return;
  const QString reason = withProgress(QStringLiteral("正在恢复数据库…"), QStringLiteral("恢复已取消，当前的数据库没有改动"),
                                      [&](ProgressWindow* p) { return backup::restore(business, folder, p); });
  ui::msgBox(reason.isEmpty() ? QStringLiteral("恢复成功！") : QStringLiteral("恢复失败！\n") + reason);
}

// The form goes in every case; once the main window has gone, so does the program.
void BeifenSg::finish() {
  close();
  if (!Forms::mainWindow()) EndProgram();
}
