#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/RegisterForms.h"
#include "app/Start.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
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
  // The working database holds this program's line buffers and work tables: one program per data
  // folder, held for the whole run so that neither a second lorvan nor the installer touches it.
  const auto running = app::holdDataFolder();
  if (!running) return 1;
  try {
    registerAllForms();
  } catch (const Forms::RefusedDefinition& refused) {
    // A form defined wrongly is a fault of this build: the program does not start with it.
    const QString problems = refused.problems.join(QLatin1Char('\n'));
    qCritical("%s refused: %s", qUtf8Printable(refused.form), qUtf8Printable(problems));
    ui::msgBox(QStringLiteral("程序的窗口定义有误，无法启动：") + refused.form + QLatin1Char('\n') + problems);
    return 1;
  }
  if (!Forms::show<ALogin>()) return 1;
  return QApplication::exec();
}
