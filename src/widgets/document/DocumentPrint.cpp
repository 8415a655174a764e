/*
 * Turns a document's list of printed columns and fields into the report layout that its print is
 * drawn from. documentPrint passes the column list through printColumns, which settles the caption
 * and alignment left open in each entry; the remaining values go into the layout unchanged.
 */
#include "widgets/document/DocumentPrint.h"

#include "widgets/document/DocumentForm.h"

namespace docs {

namespace {
report::Align alignOf(const QString& field) {
  static const QStringList figures{QStringLiteral("件数"),         QStringLiteral("数量"),     QStringLiteral("单价"),
                                   QStringLiteral("成本价格"),     QStringLiteral("金额"),     QStringLiteral("盈亏数量"),
                                   QStringLiteral("参考单价"),     QStringLiteral("参考金额"), QStringLiteral("生产计划数量"),
                                   QStringLiteral("计划用料数量")};
  if (field == QStringLiteral("单位")) return report::Align::Center;
  return figures.contains(field) ? report::Align::Right : report::Align::Left;
}
}  // namespace

QList<report::Column> printColumns(const QList<PrintColumn>& columns) {
  QList<report::Column> out;
  for (const PrintColumn& c : columns) {
    QString caption = c.caption;
    if (caption.isEmpty()) caption = c.field == QStringLiteral("件数") ? printedUnit() : c.field;
    // The alignment follows the field and not the caption, so a 数量 column printed under another
    // heading still stands to the right. An alignment given with the column wins over both
    // defaults.
    out << report::column(caption, c.field, c.width, c.align.value_or(alignOf(c.field)));
  }
  return out;
}

report::Layout documentPrint(const QString& name, const QString& caption, const QString& title,
                             const QList<report::Field>& header, const QList<PrintColumn>& columns,
                             const QList<report::Field>& footer) {
  report::Layout l;
  l.name = name;
  l.caption = caption;
  l.title = title;
  // standardPrint supplies the company under this same column name; the two have to agree.
  l.titleField = QStringLiteral("Gs");
  l.headerFields = header;
  l.columns = printColumns(columns);
  l.footerFields = footer;
  l.pageFooter = false;
  return l;
}

}  // namespace docs
