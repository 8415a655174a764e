#include "support/XlsxCells.h"

#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

namespace testing {

namespace {
QByteArray unzipped(const QString& path, const QString& member) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
  p.waitForFinished();
  return p.readAllStandardOutput();
}
}  // namespace

QMap<QString, Cell> readCells(const QString& path) {
  QStringList shared;
  QXmlStreamReader strings(unzipped(path, QStringLiteral("xl/sharedStrings.xml")));
  while (!strings.atEnd())
    if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == QLatin1String("si"))
      shared << strings.readElementText(QXmlStreamReader::IncludeChildElements);
  QMap<QString, Cell> cells;
  QXmlStreamReader sheet(unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml")));
  QString ref, type;
  while (!sheet.atEnd()) {
    sheet.readNext();
    if (!sheet.isStartElement()) continue;
    if (sheet.name() == QLatin1String("c")) {
      ref = sheet.attributes().value(QLatin1String("r")).toString();
      type = sheet.attributes().value(QLatin1String("t")).toString();
      cells[ref].number = type.isEmpty() || type == QLatin1String("n");
    } else if (sheet.name() == QLatin1String("f")) {
      cells[ref].formula = true;
    } else if (sheet.name() == QLatin1String("v")) {
      const QString v = sheet.readElementText();
      cells[ref].value = type == QLatin1String("s") ? shared.value(v.toInt()) : v;
    }
  }
  return cells;
}

}  // namespace testing
