#include <QApplication>

#include "app/RegisterForms.h"
#include "widgets/Forms.h"

int main(int argc, char** argv) {
  QApplication a(argc, argv);
  QApplication::setApplicationName(QStringLiteral("lorvan"));
  QApplication::setQuitOnLastWindowClosed(false);
  registerAllForms();
  if (!Forms::show(QStringLiteral("ALogin"))) return 1;
  return QApplication::exec();
}
