// Pellago: installs lorvan's databases from the distribution medium it was started from.
#include <QStorageInfo>

#include "launcher/Setup_.h"
#include "platform/Application.h"

int main(int argc, char** argv) {
  ui::Application app(argc, argv);   // a database past the size limit is told, as lorvan tells it
  QCoreApplication::setApplicationName(QStringLiteral("Pellago"));
  const QString folder = QCoreApplication::applicationDirPath();
  Setup_ window({folder, QStorageInfo(folder).rootPath()});
  window.show();
  return app.exec();
}
