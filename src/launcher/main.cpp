// Pellago: installs lorvan's databases from the distribution medium it was started from.
#include <QApplication>
#include <QStorageInfo>

#include "launcher/Setup_.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Pellago"));
  const QString folder = QCoreApplication::applicationDirPath();
  Setup_ window({folder, QStorageInfo(folder).rootPath()});
  window.show();
  return app.exec();
}
