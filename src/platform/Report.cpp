#include "platform/Report.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <cmath>
#include <utility>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/PrivateFiles.h"

namespace report {

namespace {

Formatter& formatter() {
  static Formatter f;
  return f;
}

// Paper: A4 with 10 mm margins; the document is laid out at screen resolution and scaled to the
// printer's page by QTextDocument::print.
constexpr double PaperWidthMm = 210, PaperHeightMm = 297, MarginMm = 10;
constexpr double TwipsPerPixel = 15;   // 1440 twips an inch, 96 pixels an inch
constexpr double CellPadding = 2;
constexpr int PagesPerChunk = 8;

double mmToPixels(double mm) { return mm * 96.0 / 25.4; }

QString escaped(const QString& s) { return s.toHtmlEscaped(); }

QString alignAttr(Align a) {
  switch (a) {
    case Align::Center: return QStringLiteral(" align=\"center\"");
    case Align::Right: return QStringLiteral(" align=\"right\"");
    default: return {};
  }
}

QString fieldText(const QVariant& v, const QString& format) {
  if (!v.isValid() || v.isNull()) return {};
  if (!format.isEmpty() && formatter()) return formatter()(v, format);
  return v.toString();
}

int lineCount(const QList<Field>& fields) {
  int n = 0;
  for (const Field& f : fields) n = std::max(n, f.line + 1);
  return n;
}

// One printed line of the line table: a data row, a group header, a subtotal or the total.
struct Line {
  enum Kind { Row, GroupHead, Subtotal, Total } kind = Row;
  int row = -1;              // data row (first row of the group for a group header)
  QList<double> sums;        // per column, for subtotal and total lines
};

struct Page {
  int section = 0;
  int firstLine = 0, lineCount = 0;
  bool sectionEnd = false;   // the section's footer fields print on this page
};

class Renderer {
public:
  Renderer(const Layout& layout, const Data& data) : layout_(layout), data_(data), printedAt_(Clock::now()) {
    font_ = QFont(fontFamily());
    font_.setPointSizeF(10);
    const double w = mmToPixels((layout.landscape ? PaperHeightMm : PaperWidthMm) - 2 * MarginMm);
    const double h = mmToPixels((layout.landscape ? PaperWidthMm : PaperHeightMm) - 2 * MarginMm);
    pageSize_ = QSizeF(w, h);
    double total = 0;
    for (const Column& c : layout.columns) total += std::max(c.width, 1);
    // A card spans the page's width.
    const double tableWidth = layout.card.isEmpty() ? std::min(w - 2, total / TwipsPerPixel) : w - 2;
    // A cell's width is what it holds: its padding and rules come on top, so they are taken off first.
    const double content = tableWidth - layout.columns.size() * (2 * CellPadding + 1) - 1;
    for (const Column& c : layout.columns) widths_ << std::max(c.width, 1) / total * content;
    tableWidth_ = tableWidth;
  }

  std::unique_ptr<QTextDocument> run(const Progress& progress) {
    buildLines();
    measure();
    paginate();
    auto doc = newDocument();
    QTextCursor cursor(doc.get());
    const int total = pages_.size();
    QString chunk;
    for (int p = 0; p < total; ++p) {
      chunk += pageHtml(p);
      if ((p + 1) % PagesPerChunk == 0 || p + 1 == total) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertHtml(chunk);
        chunk.clear();
        // Lay out what is there now, so no single step (the preview's included) lays out it all.
        doc->documentLayout()->documentSize();
        if (progress) progress(p + 1, total);
        if (total > PagesPerChunk) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      }
    }
    return doc;
  }

private:
  std::unique_ptr<QTextDocument> newDocument() const {
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(font_);
    doc->setDocumentMargin(0);
    doc->setPageSize(pageSize_);
    doc->setMetaInformation(QTextDocument::DocumentTitle, layout_.caption);
    return doc;
  }

  void buildLines() {
    lines_.resize(data_.size());
    for (int s = 0; s < data_.size(); ++s) {
      const Table& t = data_.at(s).lines;
      QList<Line>& out = lines_[s];
      QList<double> grand(layout_.columns.size(), 0.0);
      auto addTo = [&](QList<double>& sums, int row) {
        for (int c = 0; c < layout_.columns.size(); ++c)
          if (layout_.columns.at(c).total && !layout_.columns.at(c).field.isEmpty())
            sums[c] += t.value(row, layout_.columns.at(c).field).toDouble();
      };
      if (layout_.groupBy.isEmpty()) {
        for (int r = 0; r < t.rows.size(); ++r) {
          out << Line{Line::Row, r, {}};
          addTo(grand, r);
        }
      } else {
        // Rows with the same key print together, groups in the order they first appear.
        QStringList keys;
        QHash<QString, QList<int>> members;
        for (int r = 0; r < t.rows.size(); ++r) {
          QStringList k;
          for (const QString& g : layout_.groupBy) k << t.value(r, g).toString();
          const QString key = k.join(QChar(0x1f));
          if (!members.contains(key)) keys << key;
          members[key] << r;
        }
        for (const QString& key : keys) {
          const QList<int>& rows = members.value(key);
          out << Line{Line::GroupHead, rows.first(), {}};
          QList<double> sums(layout_.columns.size(), 0.0);
          for (int r : rows) {
            out << Line{Line::Row, r, {}};
            addTo(sums, r);
            addTo(grand, r);
          }
          if (!layout_.groupTotalCaption.isEmpty()) out << Line{Line::Subtotal, -1, sums};
        }
      }
      if (!layout_.totalCaption.isEmpty()) out << Line{Line::Total, -1, grand};
    }
    if (data_.isEmpty()) lines_.resize(1);
  }

  // Every printed line is one text line high, so a page's height is known before it is laid out.
  void layOut(QTextDocument& d, const QString& html) const {
    d.setDefaultFont(font_);
    d.setDocumentMargin(0);
    d.setTextWidth(pageSize_.width());
    d.setHtml(html);
  }

  double heightOf(const QString& html) const {
    QTextDocument d;
    layOut(d, html);
    return d.documentLayout()->documentSize().height();
  }

  // Where the line table's right rule falls once laid out: past the last cell's text by its padding.
  double tableRight() const {
    QTextDocument d;
    layOut(d, tableHtml(sampleRowHtml()));
    for (QTextFrame* f : d.rootFrame()->childFrames())
      if (auto* t = qobject_cast<QTextTable*>(f)) {
        const QTextBlock last = t->cellAt(0, t->columns() - 1).firstCursorPosition().block();
        return d.documentLayout()->blockBoundingRect(last).right() + CellPadding;
      }
    return tableWidth_;
  }

  void measure() {
    tableRight_ = tableRight();
    const Table sample{{QStringLiteral("x")}, {{QStringLiteral("汉字Ag")}}};
    Section probe{sample, {}};
    const QString top = topHtml(probe, false);
    auto withRows = [&](int n) {
      QString rows;
      for (int i = 0; i < n; ++i) rows += sampleRowHtml();
      return top + tableHtml(rows) + pageFooterHtml(1, 1, 0);
    };
    const double h0 = heightOf(withRows(0));
    const double h1 = heightOf(withRows(1));
    const double h3 = heightOf(withRows(3));
    rowHeight_ = (h3 - h1) / 2;
    baseHeight_ = h0;
    footerFieldsHeight_ = heightOf(withRows(0) + footerFieldsHtml(probe)) - h0;
    // A little room for rounding in the layout.
    const double room = pageSize_.height() - baseHeight_ - 12;
    rowsPerPage_ = std::max(1, int(std::floor(room / rowHeight_)));
  }

  void paginate() {
    for (int s = 0; s < lines_.size(); ++s) {
      const int n = lines_.at(s).size();
      const int footerRows =
          layout_.footerFields.isEmpty() ? 0 : int(std::ceil(footerFieldsHeight_ / rowHeight_));
      int first = 0;
      do {
        int take = std::min(rowsPerPage_, n - first);
        const bool last = first + take == n;
        if (last && take + footerRows > rowsPerPage_ && take > 0 && footerRows < rowsPerPage_) {
          // The footer fields do not fit under the last lines: they go on with a line or more.
          take = std::max(1, rowsPerPage_ - footerRows);
          if (first + take == n) take = n - first - 1;
          if (take < 1) take = 1;
        }
        const bool end = first + take == n;
        pages_ << Page{s, first, take, end};
        first += take;
      } while (first < n);
    }
  }

  QString sampleRowHtml() const {
    if (!layout_.card.isEmpty()) {
      Table sample;
      QVariantList values;
      for (const Field& f : layout_.card) {
        sample.fields << f.field;
        values << QStringLiteral("汉字Ag");
      }
      sample.rows << values;
      return cardHtml(sample, 0);
    }
    QString h = QStringLiteral("<tr>");
    for (int c = 0; c < layout_.columns.size(); ++c) h += cellHtml(c, QStringLiteral("汉字Ag"), Align::Left);
    return h + QStringLiteral("</tr>");
  }

  QString cellHtml(int c, const QString& text, Align align, bool bold = false) const {
    const QFontMetricsF fm(font_);
    const double room = widths_.at(c) - 2;
    QString shown = fm.elidedText(text, Qt::ElideRight, std::max(room, 1.0));
    QString body = shown.isEmpty() ? QStringLiteral("&nbsp;") : escaped(shown);
    if (bold) body = QStringLiteral("<b>") + body + QStringLiteral("</b>");
    return QStringLiteral("<td width=\"%1\"%2>%3</td>").arg(qRound(widths_.at(c))).arg(alignAttr(align), body);
  }

  QString spanHtml(const QString& text, bool bold) const {
    const QFontMetricsF fm(font_);
    QString shown = fm.elidedText(text, Qt::ElideRight, std::max(tableWidth_ - 2 * CellPadding - 2, 1.0));
    QString body = shown.isEmpty() ? QStringLiteral("&nbsp;") : escaped(shown);
    if (bold) body = QStringLiteral("<b>") + body + QStringLiteral("</b>");
    return QStringLiteral("<tr><td colspan=\"%1\">%2</td></tr>").arg(std::max<qsizetype>(1, layout_.columns.size())).arg(body);
  }

  // One row as a ruled card: a label cell and a value cell per field, one table row per card line.
  // A line with fewer fields than the widest line stretches its last value to the right edge.
  QString cardHtml(const Table& t, int row) const {
    const int lines = lineCount(layout_.card);
    QList<QList<int>> shown(lines);
    for (int i = 0; i < layout_.card.size(); ++i)
      if (!layout_.card.at(i).bracketed) shown[layout_.card.at(i).line] << i;
    qsizetype across = 1;
    for (const QList<int>& l : shown) across = std::max(across, l.size());
    // Widths in percent of the page, so cells and their padding always fit across it; values are
    // cut to what their cell holds once the padding and rules are taken off.
    const double labelPercent = std::min(11.0, 50.0 / across), valuePercent = 100.0 / across - labelPercent;
    const double room = tableWidth_ - 2 * across * (2 * CellPadding + 1) - 1;
    const QFontMetricsF fm(font_);
    auto valueOf = [&](const Field& f) { return fieldText(t.value(row, f.field), {}).trimmed(); };
    QString h = QStringLiteral(
                    "<table border=\"1\" cellspacing=\"0\" cellpadding=\"%1\" width=\"%2\" "
                    "style=\"border-collapse:collapse; border-color:#000000; white-space:pre\">")
                    .arg(CellPadding)
                    .arg(qRound(room));
    for (const QList<int>& line : shown) {
      if (line.isEmpty()) continue;
      h += QStringLiteral("<tr>");
      for (int k = 0; k < line.size(); ++k) {
        const int i = line.at(k);
        QString value = valueOf(layout_.card.at(i));
        for (int j = i + 1; j < layout_.card.size() && layout_.card.at(j).bracketed; ++j)
          value += QStringLiteral("[") + valueOf(layout_.card.at(j)) + QStringLiteral("]");
        const bool last = k + 1 == line.size();
        const int spare = last ? int(across - line.size()) : 0;
        const double percent = valuePercent + spare * (labelPercent + valuePercent);
        const double width = room * percent / 100 + 2 * spare * (2 * CellPadding + 1);
        const QString text = fm.elidedText(value, Qt::ElideRight, std::max(width - 2, 1.0));
        h += QStringLiteral("<td width=\"%1%\"><b>%2</b></td><td width=\"%3%\" colspan=\"%4\">%5</td>")
                 .arg(QString::number(labelPercent, 'f', 2), escaped(layout_.card.at(i).caption),
                      QString::number(percent, 'f', 2), QString::number(1 + 2 * spare),
                      text.isEmpty() ? QStringLiteral("&nbsp;") : escaped(text));
      }
      h += QStringLiteral("</tr>");
    }
    return h + QStringLiteral("</table><p style=\"margin:0; font-size:4pt\">&nbsp;</p>");
  }

  QString tableHtml(const QString& rows) const {
    if (!layout_.card.isEmpty()) return rows;
    QString h = QStringLiteral(
                    "<table border=\"1\" cellspacing=\"0\" cellpadding=\"%1\" width=\"%2\" "
                    "style=\"border-collapse:collapse; border-color:#000000; white-space:pre\"><tr>")
                    .arg(CellPadding)
                    .arg(qRound(tableWidth_));
    for (int c = 0; c < layout_.columns.size(); ++c) {
      const Column& col = layout_.columns.at(c);
      h += cellHtml(c, col.caption, col.align == Align::Right ? Align::Center : col.align, true);
    }
    return h + QStringLiteral("</tr>") + rows + QStringLiteral("</table>");
  }

  // Every line of the fields, one paragraph each, filled from the first row of `t`; `firstStyle`
  // opens the first paragraph's style. Flush-right lines end where the line table ends.
  QString fieldLinesHtml(const QList<Field>& fields, const Table& t, const QString& firstStyle = {}) const {
    QString h;
    const int n = lineCount(fields);
    for (int line = 0; line < n; ++line) {
      QStringList parts;
      Align align = Align::Left;
      for (const Field& f : fields) {
        if (f.line != line) continue;
        if (parts.isEmpty()) align = f.align;
        QString s = f.caption;
        if (!f.field.isEmpty() && !t.rows.isEmpty()) s += t.value(0, f.field).toString();
        parts << (f.colour.isValid() && !s.isEmpty()
                      ? QStringLiteral("<span style=\"color:%1\">%2</span>").arg(f.colour.name(), escaped(s))
                      : escaped(s));
      }
      QString text = parts.join(QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"));
      // The space keeps an empty line a line high; it would hold flush-right text off the edge.
      QString inset;
      if (align != Align::Right || text.isEmpty())
        text += QStringLiteral("&nbsp;");
      else
        inset = QStringLiteral("margin-right:%1px; ").arg(std::max(0, int(std::floor(pageSize_.width() - tableRight_))));
      h += QStringLiteral("<p%1 style=\"%2margin:0; %3white-space:pre\">%4</p>")
               .arg(alignAttr(align), line == 0 ? firstStyle : QString(), inset, text);
    }
    return h;
  }

  QString topHtml(const Section& s, bool breakBefore) const {
    // The page break goes with the page's first paragraph.
    QString brk = breakBefore ? QStringLiteral("page-break-before:always; ") : QString();
    QString h;
    if (!layout_.titleField.isEmpty())
      h += QStringLiteral("<p align=\"center\" style=\"%1margin:0; font-size:13pt; white-space:pre\">%2</p>")
               .arg(std::exchange(brk, QString()),
                    escaped(s.header.rows.isEmpty() ? QString() : s.header.value(0, layout_.titleField).toString()) +
                        QStringLiteral("&nbsp;"));
    if (!layout_.topFields.isEmpty()) h += fieldLinesHtml(layout_.topFields, s.header, std::exchange(brk, QString()));
    h += QStringLiteral("<p align=\"center\" style=\"%1margin:0; font-size:16pt; font-weight:bold; white-space:pre\">%2&nbsp;</p>")
             .arg(brk, escaped(layout_.title));
    h += fieldLinesHtml(layout_.headerFields, s.header);
    h += QStringLiteral("<p style=\"margin:0; font-size:4pt\">&nbsp;</p>");
    return h;
  }

  QString footerFieldsHtml(const Section& s) const { return fieldLinesHtml(layout_.footerFields, s.header); }

  QString pageFooterHtml(int page, int pages, double spaceAbove) const {
    if (!layout_.pageFooter) return {};
    // An empty line of fixed height pushes the footer down (table margins are not kept by the layout).
    const int space = std::max(0, int(std::floor(spaceAbove)));
    return QStringLiteral(
               "<p style=\"margin:0; line-height:%1px; -qt-line-height-type:fixed\">&nbsp;</p>"
               "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">"
               "<tr><td>%2</td><td align=\"right\">%3</td></tr></table>")
        .arg(space)
        .arg(escaped(layout_.pageFooterTime ? Clock::stamp(printedAt_) : Clock::dateText(printedAt_.date())),
             QStringLiteral("第%1页，共%2页").arg(page).arg(pages));
  }

  QString lineHtml(const Section& s, const Line& line) const {
    const Table& t = s.lines;
    switch (line.kind) {
      case Line::GroupHead: {
        QString text;
        if (layout_.groupHeader.isEmpty()) {
          QStringList parts;
          for (const QString& g : layout_.groupBy) parts << t.value(line.row, g).toString();
          text = parts.join(QStringLiteral("  "));
        } else {
          QStringList parts;
          for (const Field& f : layout_.groupHeader)
            parts << f.caption + (f.field.isEmpty() ? QString() : t.value(line.row, f.field).toString());
          text = parts.join(QStringLiteral("    "));
        }
        return spanHtml(text, true);
      }
      case Line::Subtotal:
      case Line::Total: {
        QString h = QStringLiteral("<tr>");
        const QString caption = line.kind == Line::Total ? layout_.totalCaption : layout_.groupTotalCaption;
        for (int c = 0; c < layout_.columns.size(); ++c) {
          const Column& col = layout_.columns.at(c);
          QString text;
          if (c == 0) text = caption;
          if (col.total) text = fieldText(line.sums.at(c), col.format);
          h += cellHtml(c, text, col.total ? col.align : Align::Left, true);
        }
        return h + QStringLiteral("</tr>");
      }
      case Line::Row:
      default: {
        if (!layout_.card.isEmpty()) return cardHtml(t, line.row);
        QString h = QStringLiteral("<tr>");
        for (int c = 0; c < layout_.columns.size(); ++c) {
          const Column& col = layout_.columns.at(c);
          const QString text = col.field.isEmpty() ? QString() : fieldText(t.value(line.row, col.field), col.format);
          h += cellHtml(c, text, col.align);
        }
        return h + QStringLiteral("</tr>");
      }
    }
  }

  QString pageHtml(int p) const {
    static const Section emptySection;
    const Page& page = pages_.at(p);
    const Section& s = page.section < data_.size() ? data_.at(page.section) : emptySection;
    QString rows;
    for (int i = 0; i < page.lineCount; ++i) rows += lineHtml(s, lines_.at(page.section).at(page.firstLine + i));
    QString h = topHtml(s, p > 0) + tableHtml(rows);
    double used = baseHeight_ + page.lineCount * rowHeight_;
    if (page.sectionEnd && !layout_.footerFields.isEmpty()) {
      h += footerFieldsHtml(s);
      used += footerFieldsHeight_;
    }
    // The page footer sits at the foot of the page, however full the page is.
    return h + pageFooterHtml(p + 1, pages_.size(), pageSize_.height() - used - 12);
  }

  const Layout& layout_;
  const Data& data_;
  const QDateTime printedAt_;   // one moment for every page
  QFont font_;
  QSizeF pageSize_;
  QList<double> widths_;
  double tableWidth_ = 0, tableRight_ = 0;
  QList<QList<Line>> lines_;
  QList<Page> pages_;
  double rowHeight_ = 20, baseHeight_ = 100, footerFieldsHeight_ = 0;
  int rowsPerPage_ = 40;
};

}  // namespace

int Table::indexOf(const QString& field) const {
  for (int i = 0; i < fields.size(); ++i)
    if (fields.at(i).compare(field, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant Table::value(int row, const QString& field) const {
  const int c = indexOf(field);
  if (c < 0 || row < 0 || row >= rows.size() || c >= rows.at(row).size()) return {};
  return rows.at(row).at(c);
}

void setFormatter(Formatter f) { formatter() = std::move(f); }

QString fontFamily() {
  static const QString family = [] {
    const QStringList wanted{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC"),
                             QStringLiteral("WenQuanYi Micro Hei")};
    const QStringList have = QFontDatabase::families();
    for (const QString& w : wanted)
      if (have.contains(w)) return w;
    return wanted.first();
  }();
  return family;
}

namespace {
int busyDepth = 0;
QList<std::function<void()>> waiting;
}  // namespace

Running::Running() { ++busyDepth; }

// The last report to return hands the waiting actions to the event loop, so they run once the
// handler that started the report has returned too.
Running::~Running() {
  if (--busyDepth > 0 || waiting.isEmpty()) return;
  const QList<std::function<void()>> actions = std::exchange(waiting, {});
  for (const auto& action : actions) QTimer::singleShot(0, qApp, action);
}

bool running() { return busyDepth > 0; }

void whenIdle(std::function<void()> action) {
  if (busyDepth > 0)
    waiting << std::move(action);
  else
    action();
}

std::unique_ptr<QTextDocument> render(const Layout& layout, const Data& data, const Progress& progress) {
  const Running running;
  return Renderer(layout, data).run(progress);
}

void show(const Layout& layout, const Data& data, const Progress& progress) {
  const Running running;   // the preview waits for the user, and events run meanwhile
  const auto doc = render(layout, data, progress);
  ui::showReport(layout.caption, *doc);
}

QString savePdf(const QTextDocument& document, const QString& path) {
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&pdf);
    const QSizeF page = document.pageSize();
    const bool landscape = page.width() > page.height();
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter));
    writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
    writer.setCreator(QStringLiteral("lorvan"));
    document.print(&writer);
  }
  if (pdf.data().isEmpty()) return QStringLiteral("无法写入文件：") + path;
  const QString error = files::writePrivateFile(path, pdf.data(), true);
  return error.isEmpty() ? QString() : QStringLiteral("无法写入文件：") + error;
}

}  // namespace report
