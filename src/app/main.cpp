#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/RegisterForms.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "widgets/form/Forms.h"
#include "shell/ALogin.h"

int main(int argc, char** argv) {
  ui::Application a(argc, argv);
  QApplication::setApplicationName(QStringLiteral("lorvan"));
  QApplication::setQuitOnLastWindowClosed(false);
  // Qt's own texts (message box buttons, file dialogs) in Chinese, as the rest of the program.
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qt_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);
  // Held for the whole run, so the installer sees for certain that this folder's databases are in use.
  // Without it (a folder that cannot hold the lock file) the program still runs: the installer,
  // which cannot take the lock either, then replaces nothing.
  const files::FolderLock running(files::lorvanDataFolder(), files::FolderLock::Mode::Running);
  registerAllForms();
  if (!Forms::show<ALogin>()) return 1;
  return QApplication::exec();
}
