/*
 * Reads three XML members of a workbook through the unzip command and joins them into one map of
 * cells. The style formats and the shared texts are read before the sheet, because a cell there
 * holds only indexes into those two lists. When unzip gives no output the matching list or map
 * stays empty, and a lookup by a missing index gives an empty string.
 */
#include "support/XlsxCells.h"

#include <QHash>
#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

namespace testing {

namespace {
// Blocks until unzip ends, at most Qt's default 30 seconds.
QByteArray unzipped(const QString& path, const QString& member) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
  p.waitForFinished();
  return p.readAllStandardOutput();
}
// The number format code of every cell style, by the style's index.
QStringList styleFormats(const QString& path) {
  QHash<QString, QString> codes;   // numFmtId -> formatCode
  QStringList formats;
  bool inCellXfs = false;
  QXmlStreamReader styles(unzipped(path, QStringLiteral("xl/styles.xml")));
  while (!styles.atEnd()) {
    styles.readNext();
    // Other parts of the style sheet hold xf elements too, but a cell's style index counts only
    // those inside cellXfs.
    if (styles.isEndElement() && styles.name() == QLatin1String("cellXfs")) inCellXfs = false;
    if (!styles.isStartElement()) continue;
    const auto a = styles.attributes();
    if (styles.name() == QLatin1String("numFmt"))
      codes.insert(a.value(QLatin1String("numFmtId")).toString(), a.value(QLatin1String("formatCode")).toString());
    else if (styles.name() == QLatin1String("cellXfs"))
      inCellXfs = true;
    else if (inCellXfs && styles.name() == QLatin1String("xf"))
      formats << codes.value(a.value(QLatin1String("numFmtId")).toString());
  }
  return formats;
}
}  // namespace

QMap<QString, Cell> readCells(const QString& path) {
  const QStringList formats = styleFormats(path);
  QStringList shared;
  QXmlStreamReader strings(unzipped(path, QStringLiteral("xl/sharedStrings.xml")));
  while (!strings.atEnd())
    if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == QLatin1String("si"))
      shared << strings.readElementText(QXmlStreamReader::IncludeChildElements);
  QMap<QString, Cell> cells;
  QXmlStreamReader sheet(unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml")));
  // Both outlive the c element's start tag, since f and v follow as its children.
  QString ref, type;
  while (!sheet.atEnd()) {
    sheet.readNext();
    if (!sheet.isStartElement()) continue;
    if (sheet.name() == QLatin1String("c")) {
      ref = sheet.attributes().value(QLatin1String("r")).toString();
      type = sheet.attributes().value(QLatin1String("t")).toString();
      cells[ref].number = type.isEmpty() || type == QLatin1String("n");
      // A cell without a style attribute converts to 0 and so takes the first style.
      cells[ref].format = formats.value(sheet.attributes().value(QLatin1String("s")).toInt());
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
