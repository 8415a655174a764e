#include "platform/Report.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSet>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <cmath>
#include <utility>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/PrivateFiles.h"
#include "platform/Twips.h"

namespace report {

namespace {

Formatter& formatter() {
  static Formatter f;
  return f;
}

// Paper: A4 with 10 mm margins; the document is laid out at screen resolution and scaled to the
// printer's page by QTextDocument::print.
constexpr double PaperWidthMm = 210, PaperHeightMm = 297, MarginMm = 10;
constexpr double CellPadding = 2;
constexpr int PagesPerChunk = 8;
constexpr double FontPoints = 10, LeastFontPoints = 5, SlipPoints = 10.5;   // a report too wide for its paper prints smaller

// Whether a text may go onto more lines: names and other words may, a date, a number, a code or an
// amount (no blank, no CJK character) may not.
bool breakable(const QString& text) {
  for (const QChar ch : text)
    if (ch.isSpace() || ch.unicode() >= 0x2E80) return true;
  return false;
}

// The text laid into lines no wider than `width`, broken between words or, where a word is too
// long, anywhere.
QStringList wrapped(const QString& text, const QFont& font, double width) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    QString part = text.mid(line.textStart(), line.textLength());
    while (part.size() > 1 && part.back().isSpace()) part.chop(1);
    lines << part;
  }
  layout.endLayout();
  if (lines.isEmpty()) lines << text;
  return lines;
}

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
  enum Kind { Row, GroupHead, Subtotal, Total, Captions, SubHead, SubCaptions } kind = Row;
  int row = -1;              // data row (first row of the group for a group header)
  QList<double> sums;        // per column, for subtotal and total lines
};

struct Page {
  int section = 0;
  int firstLine = 0, lineCount = 0;
  bool sectionEnd = false;   // the section's footer fields print on this page
  double linesHeight = 0;    // what its lines take
};

class Renderer {
public:
  Renderer(const Layout& layout, const Data& data) : layout_(layout), data_(data), printedAt_(Clock::now()) {
    setFontPoints(FontPoints);
    const double w = mmToPixels((layout.landscape ? PaperHeightMm : PaperWidthMm) - 2 * MarginMm);
    const double h = mmToPixels((layout.landscape ? PaperWidthMm : PaperHeightMm) - 2 * MarginMm);
    pageSize_ = QSizeF(w, h);
  }

  std::unique_ptr<QTextDocument> run(const Progress& progress) {
    buildLines();
    fitColumns();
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
          if (layout_.captionsPerGroup) out << Line{Line::Captions, -1, {}};
          QList<double> sums(layout_.columns.size(), 0.0);
          QString lastSub;
          for (int r : rows) {
            if (!layout_.subGroupBy.isEmpty()) {
              QStringList k;
              bool any = false;
              for (const QString& g : layout_.subGroupBy) {
                const QVariant v = t.value(r, g);
                any = any || !(v.isNull() || !v.isValid());
                k << v.toString();
              }
              const QString sub = k.join(QChar(0x1f));
              if (any && (r == rows.first() || sub != lastSub)) {
                out << Line{Line::SubHead, r, {}};
                if (!layout_.subGroupCaptions.isEmpty()) out << Line{Line::SubCaptions, -1, {}};
              }
              lastSub = sub;
            }
            if (!layout_.rowWhen.isEmpty() && t.indexOf(layout_.rowWhen) >= 0) {
              const QVariant v = t.value(r, layout_.rowWhen);
              if (v.isNull() || !v.isValid()) continue;
            }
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

  const Section& sectionAt(int s) const {
    static const Section emptySection;
    return s < data_.size() ? data_.at(s) : emptySection;
  }

  void setFontPoints(double points) {
    font_ = QFont(fontFamily());
    font_.setPointSizeF(points);
    boldFont_ = font_;
    boldFont_.setBold(true);
  }

  // The text a cell of a line prints, and whether in bold.
  QString cellText(const Section& s, const Line& line, int c, bool* bold = nullptr) const {
    const Column& col = layout_.columns.at(c);
    if (bold) *bold = line.kind != Line::Row;
    if (line.kind == Line::Row) return col.field.isEmpty() ? QString() : fieldText(s.lines.value(line.row, col.field), col.format);
    if (line.kind == Line::Captions) return col.caption;
    if (line.kind == Line::SubCaptions) return layout_.subGroupCaptions.value(c);
    if (line.kind == Line::SubHead) {
      if (bold) *bold = false;
      const QString field = layout_.subGroupFields.value(c);
      return field.isEmpty() ? QString() : fieldText(s.lines.value(line.row, field), col.format);
    }
    if (col.total) return fieldText(line.sums.at(c), col.format);
    return c == 0 ? (line.kind == Line::Total ? layout_.totalCaption : layout_.groupTotalCaption) : QString();
  }

  // Column widths from what the columns print. A column is at least as wide as its widest date,
  // number, code or amount, and as its widest text up to a few characters (longer texts go onto
  // more lines); the layout's widths share out what is left. The table grows up to the paper's
  // width before the font shrinks.
  void fitColumns() {
    const int n = layout_.columns.size();
    const double rules = n * (2 * CellPadding + 1) + 1;
    const double pageContent = pageSize_.width() - 2 - rules;
    double total = 0;
    for (const Column& c : layout_.columns) total += std::max(c.width, 1);
    // A card spans the page's width.
    if (!layout_.card.isEmpty() || n == 0) {
      tableWidth_ = pageSize_.width() - 2;
      for (const Column& c : layout_.columns) widths_ << std::max(c.width, 1) / total * pageContent;
      if (!layout_.slip.isEmpty()) fitSlips();
      return;
    }
    const double layoutContent = std::min(pageSize_.width() - 2, total / twips::perPixel) - rules;
    QList<double> least(n, 0.0), widest(n, 0.0);
    for (;;) {
      const QFontMetricsF fm(font_), bold(boldFont_);
      const double fewChars = fm.horizontalAdvance(QStringLiteral("汉字汉字"));
      least.fill(0);
      widest.fill(0);
      auto take = [&](int c, const QString& text, bool isBold) {
        if (text.isEmpty()) return;
        const double width = (isBold ? bold : fm).horizontalAdvance(text) + 2;
        widest[c] = std::max(widest[c], width);
        least[c] = std::max(least[c], breakable(text) ? std::min(width, fewChars + 2) : width);
      };
      for (int c = 0; c < n; ++c) take(c, layout_.columns.at(c).caption, true);
      for (int s = 0; s < lines_.size(); ++s) {
        const Section& section = sectionAt(s);
        for (const Line& line : lines_.at(s)) {
          if (line.kind == Line::GroupHead) continue;
          for (int c = 0; c < n; ++c) {
            bool isBold = false;
            const QString text = cellText(section, line, c, &isBold);
            take(c, text, isBold);
          }
        }
      }
      double needed = 0;
      for (double l : least) needed += l;
      if (needed <= pageContent || font_.pointSizeF() <= LeastFontPoints) break;
      // Text laid out in a smaller font runs a little wider than its measure: some room is kept.
      setFontPoints(std::max(LeastFontPoints, std::floor(font_.pointSizeF() * pageContent / needed * 0.92 * 10) / 10));
    }
    widths_.clear();
    double sum = 0;
    for (int c = 0; c < n; ++c) {
      widths_ << std::max(std::max(layout_.columns.at(c).width, 1) / total * layoutContent, least[c]);
      sum += widths_[c];
    }
    // Past the paper's width, columns give back first what they hold nothing in, then down to their least.
    double excess = sum - pageContent;
    for (int stage = 0; stage < 2 && excess > 0; ++stage) {
      QList<double> spare(n, 0.0);
      double spareSum = 0;
      for (int c = 0; c < n; ++c) {
        spare[c] = std::max(0.0, widths_[c] - (stage == 0 ? std::max(least[c], widest[c]) : least[c]));
        spareSum += spare[c];
      }
      if (spareSum <= 0) continue;
      const double given = std::min(excess, spareSum);
      for (int c = 0; c < n; ++c) widths_[c] -= spare[c] / spareSum * given;
      excess -= given;
    }
    sum = 0;
    for (double w : widths_) sum += w;
    tableWidth_ = sum + rules;
  }

  // Every printed line is one text line high or, where a cell wraps, some more; a page's height
  // is known before it is laid out.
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
    // A two-line sample adds a line to every card line of a card, to the one line of a table row.
    QSet<int> cardLines;
    for (const Field& f : layout_.card)
      if (!f.bracketed) cardLines << f.line;
    lineStep_ = (heightOf(top + tableHtml(sampleRowHtml(2)) + pageFooterHtml(1, 1, 0)) - h1) / std::max<qsizetype>(1, cardLines.size());
    baseHeight_ = h0;
    footerFieldsHeight_ = heightOf(withRows(0) + footerFieldsHtml(probe)) - h0;
    heights_.resize(lines_.size());
    for (int s = 0; s < lines_.size(); ++s) {
      heights_[s].clear();
      for (const Line& line : lines_.at(s))
        heights_[s] << (layout_.slip.isEmpty() || line.kind != Line::Row
                            ? rowHeight_ + (textLines(sectionAt(s), line) - 1) * lineStep_
                            : heightOf(slipHtml(sectionAt(s).lines, line.row)));
    }
  }

  // How many text lines a printed line takes: its tallest cell's.
  int textLines(const Section& s, const Line& line) const {
    if (line.kind == Line::GroupHead) return int(spanLines(groupHeadText(s.lines, line)).size());
    if (!layout_.card.isEmpty()) return line.kind == Line::Row ? cardLines(s.lines, line.row) : 1;
    qsizetype most = 1;
    for (int c = 0; c < layout_.columns.size(); ++c) {
      bool bold = false;
      const QString text = cellText(s, line, c, &bold);
      most = std::max(most, cellLines(c, text, bold).size());
    }
    return int(most);
  }

  void paginate() {
    // A little room for rounding in the layout.
    const double room = pageSize_.height() - baseHeight_ - 12;
    const double footer = layout_.footerFields.isEmpty() ? 0 : footerFieldsHeight_;
    for (int s = 0; s < lines_.size(); ++s) {
      const QList<double>& h = heights_.at(s);
      const int n = h.size();
      int first = 0;
      do {
        int take = 0;
        double used = 0;
        while (first + take < n && (take == 0 || used + h.at(first + take) <= room)) used += h.at(first + take++);
        // The footer fields do not fit under the last lines: they go on with a line or more.
        if (first + take == n && footer > 0 && footer < room)
          while (take > 1 && used + footer > room) used -= h.at(first + --take);
        pages_ << Page{s, first, take, first + take == n, used};
        first += take;
      } while (first < n);
    }
  }

  // A line of the line table (or a card) whose every cell holds `lines` lines of sample text.
  QString sampleRowHtml(int lines = 1) const {
    const QString sample = QStringList(lines, QStringLiteral("汉字Ag")).join(QChar::LineSeparator);
    if (!layout_.card.isEmpty()) {
      Table t;
      QVariantList values;
      for (const Field& f : layout_.card) {
        t.fields << f.field;
        values << sample;
      }
      t.rows << values;
      return cardHtml(t, 0);
    }
    // Laid in as it stands: the sample measures a line's height, whatever a column's width.
    QString h = QStringLiteral("<tr>");
    for (int c = 0; c < layout_.columns.size(); ++c)
      h += QStringLiteral("<td width=\"%1\">%2</td>").arg(qRound(widths_.at(c))).arg(linesHtml(sample.split(QChar::LineSeparator), false));
    return h + QStringLiteral("</tr>");
  }

  // A text as the lines it prints in `width`: whole where it fits, else wrapped, names between
  // words. Columns are sized so that a date, number, code or amount fits; only a card's value or a
  // value too wide for the paper even in the least font goes onto a second line.
  QStringList linesIn(const QString& text, double width, const QFont& font) const {
    const QFontMetricsF fm(font);
    const double room = std::max(width, 1.0);
    if (text.contains(QChar::LineSeparator)) return text.split(QChar::LineSeparator);
    if (fm.horizontalAdvance(text) <= room) return {text};
    return wrapped(text, font, room);
  }
  QStringList cellLines(int c, const QString& text, bool bold) const {
    return linesIn(text, widths_.at(c) - 2, bold ? boldFont_ : font_);
  }
  // A group header spans the table; bold text laid out in a table cell takes a little more room
  // than its measure.
  QStringList spanLines(const QString& text) const {
    return linesIn(text, (tableWidth_ - 2 * CellPadding - 2) * 0.9, boldFont_);
  }

  static QString linesHtml(const QStringList& lines, bool bold) {
    QStringList parts;
    for (const QString& l : lines) parts << escaped(l);
    QString body = parts.join(QStringLiteral("<br/>"));
    if (body.isEmpty()) body = QStringLiteral("&nbsp;");
    return bold ? QStringLiteral("<b>") + body + QStringLiteral("</b>") : body;
  }

  QString cellHtml(int c, const QString& text, Align align, bool bold = false) const {
    return QStringLiteral("<td width=\"%1\"%2>%3</td>")
        .arg(qRound(widths_.at(c)))
        .arg(alignAttr(align), linesHtml(cellLines(c, text, bold), bold));
  }

  QString spanHtml(const QString& text, bool bold) const {
    return QStringLiteral("<tr><td colspan=\"%1\">%2</td></tr>")
        .arg(std::max<qsizetype>(1, layout_.columns.size()))
        .arg(linesHtml(spanLines(text), bold));
  }

  // One row as a ruled card: a label cell and a value cell per field, one table row per card line.
  // A line with fewer fields than the widest line stretches its last value to the right edge.
  int cardLines(const Table& t, int row) const {
    int lines = 1;
    cardHtml(t, row, &lines);
    return lines;
  }

  // `lines`, when given, receives how many text lines the card takes over its one line per card line.
  QString cardHtml(const Table& t, int row, int* lines = nullptr) const {
    QList<QList<int>> shown(lineCount(layout_.card));
    if (lines) *lines = 1;
    for (int i = 0; i < layout_.card.size(); ++i)
      if (!layout_.card.at(i).bracketed) shown[layout_.card.at(i).line] << i;
    qsizetype across = 1;
    for (const QList<int>& l : shown) across = std::max(across, l.size());
    // Widths in percent of the page, so cells and their padding always fit across it; values wrap
    // within what their cell holds once the padding and rules are taken off.
    const double labelPercent = std::min(11.0, 50.0 / across), valuePercent = 100.0 / across - labelPercent;
    const double room = tableWidth_ - 2 * across * (2 * CellPadding + 1) - 1;
    auto valueOf = [&](const Field& f) { return fieldText(t.value(row, f.field), {}).trimmed(); };
    QString h = QStringLiteral(
                    "<table border=\"1\" cellspacing=\"0\" cellpadding=\"%1\" width=\"%2\" "
                    "style=\"border-collapse:collapse; border-color:#000000; white-space:pre\">")
                    .arg(CellPadding)
                    .arg(qRound(room));
    for (const QList<int>& line : shown) {
      if (line.isEmpty()) continue;
      h += QStringLiteral("<tr>");
      qsizetype tallest = 1;
      for (int k = 0; k < line.size(); ++k) {
        const int i = line.at(k);
        QString value = valueOf(layout_.card.at(i));
        for (int j = i + 1; j < layout_.card.size() && layout_.card.at(j).bracketed; ++j)
          value += QStringLiteral("[") + valueOf(layout_.card.at(j)) + QStringLiteral("]");
        const bool last = k + 1 == line.size();
        const int spare = last ? int(across - line.size()) : 0;
        const double percent = valuePercent + spare * (labelPercent + valuePercent);
        const double width = room * percent / 100 + 2 * spare * (2 * CellPadding + 1);
        const QStringList text = linesIn(value, width - 2, font_);
        tallest = std::max(tallest, text.size());
        h += QStringLiteral("<td width=\"%1%\"><b>%2</b></td><td width=\"%3%\" colspan=\"%4\">%5</td>")
                 .arg(QString::number(labelPercent, 'f', 2), escaped(layout_.card.at(i).caption),
                      QString::number(percent, 'f', 2), QString::number(1 + 2 * spare), linesHtml(text, false));
      }
      h += QStringLiteral("</tr>");
      if (lines) *lines += int(tallest) - 1;
    }
    return h + QStringLiteral("</table><p style=\"margin:0; font-size:4pt\">&nbsp;</p>");
  }

  // A slip's cells keep their texts on one line: when the widest would not fit its cell, every
  // slip prints smaller, so no cell runs past the page.
  void fitSlips() {
    qsizetype across = 1;
    for (const CellRow& r : layout_.slip) across = std::max(across, r.fields.size());
    const double cell = (tableWidth_ - across * (2 * CellPadding + 1) - 1) / across;
    QFont f = font_;
    f.setPointSizeF(SlipPoints);
    const QFontMetricsF fm(f);
    double widest = 0;
    for (const Section& s : data_)
      for (int row = 0; row < s.lines.rows.size(); ++row)
        for (const CellRow& r : layout_.slip)
          for (const QString& field : r.fields) widest = std::max(widest, fm.horizontalAdvance(fieldText(s.lines.value(row, field), {})) + 2);
    slipPoints_ = widest <= cell ? SlipPoints : std::max(LeastFontPoints, std::floor(SlipPoints * cell / widest * 0.92 * 10) / 10);
  }

  // One row as a slip: its heading, its ruled rows of cells, the dotted cutting line.
  QString slipHtml(const Table& t, int row) const {
    QString h = QStringLiteral("<p style=\"margin:0; font-size:12pt; font-weight:bold; white-space:pre\">%1&nbsp;</p>")
                    .arg(escaped(fieldText(t.value(row, layout_.slipHeading), {})));
    // The cells' padding and rules come on top of the width asked for, as on a card.
    qsizetype across = 1;
    for (const CellRow& r : layout_.slip) across = std::max(across, r.fields.size());
    h += QStringLiteral(
             "<table border=\"1\" cellspacing=\"0\" cellpadding=\"%1\" width=\"%2\" "
             "style=\"border-collapse:collapse; border-color:#000000; white-space:pre; font-size:%3pt\">")
             .arg(CellPadding)
             .arg(qRound(tableWidth_ - across * (2 * CellPadding + 1) - 1))
             .arg(slipPoints_);
    for (const CellRow& r : layout_.slip) {
      if (!r.when.isEmpty() && fieldText(t.value(row, r.when), {}).isEmpty()) continue;
      h += QStringLiteral("<tr>");
      for (int c = 0; c < r.fields.size(); ++c)
        h += QStringLiteral("<td width=\"%1%\"%2>%3</td>")
                 .arg(100 / std::max<qsizetype>(1, r.fields.size()))
                 .arg(alignAttr(r.aligns.value(c, Align::Center)), linesHtml({fieldText(t.value(row, r.fields.at(c)), {})}, false));
      h += QStringLiteral("</tr>");
    }
    const double dash = QFontMetricsF(font_).horizontalAdvance(QStringLiteral("- "));
    const QString cut = QStringLiteral("- ").repeated(std::max(1, int(tableWidth_ / std::max(1.0, dash)) - 1));
    return h + QStringLiteral("</table><p style=\"margin:0; white-space:pre\">%1</p>").arg(cut);
  }

  QString tableHtml(const QString& rows) const {
    if (!layout_.card.isEmpty() || !layout_.slip.isEmpty()) return rows;
    QString h = QStringLiteral(
                    "<table border=\"1\" cellspacing=\"0\" cellpadding=\"%1\" width=\"%2\" "
                    "style=\"border-collapse:collapse; border-color:#000000; white-space:pre\">")
                    .arg(CellPadding)
                    .arg(qRound(tableWidth_));
    if (!layout_.captionsPerGroup) h += captionsHtml();
    return h + rows + QStringLiteral("</table>");
  }

  QString captionsHtml() const {
    QString h = QStringLiteral("<tr>");
    for (int c = 0; c < layout_.columns.size(); ++c) {
      const Column& col = layout_.columns.at(c);
      h += cellHtml(c, col.caption, col.align == Align::Right ? Align::Center : col.align, true);
    }
    return h + QStringLiteral("</tr>");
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
        .arg(escaped(layout_.pageFooterTime             ? Clock::stamp(printedAt_)
                     : !layout_.pageFooterDate.isEmpty() ? printedAt_.date().toString(layout_.pageFooterDate)
                                                         : Clock::dateText(printedAt_.date())),
             QStringLiteral("第%1页，共%2页").arg(page).arg(pages));
  }

  QString lineHtml(const Section& s, const Line& line) const {
    const Table& t = s.lines;
    switch (line.kind) {
      case Line::GroupHead:
        return spanHtml(groupHeadText(t, line), true);
      case Line::Captions:
        return captionsHtml();
      case Line::SubHead:
      case Line::SubCaptions: {
        QString h = QStringLiteral("<tr>");
        for (int c = 0; c < layout_.columns.size(); ++c) {
          bool bold = true;
          const QString text = cellText(s, line, c, &bold);
          h += cellHtml(c, text, line.kind == Line::SubHead ? layout_.columns.at(c).align : Align::Center, bold);
        }
        return h + QStringLiteral("</tr>");
      }
      case Line::Subtotal:
      case Line::Total: {
        QString h = QStringLiteral("<tr>");
        for (int c = 0; c < layout_.columns.size(); ++c) {
          const Column& col = layout_.columns.at(c);
          h += cellHtml(c, cellText(s, line, c), col.total ? col.align : Align::Left, true);
        }
        return h + QStringLiteral("</tr>");
      }
      case Line::Row:
      default: {
        if (!layout_.card.isEmpty()) return cardHtml(t, line.row);
        if (!layout_.slip.isEmpty()) return slipHtml(t, line.row);
        QString h = QStringLiteral("<tr>");
        for (int c = 0; c < layout_.columns.size(); ++c) h += cellHtml(c, cellText(s, line, c), layout_.columns.at(c).align);
        return h + QStringLiteral("</tr>");
      }
    }
  }

  QString groupHeadText(const Table& t, const Line& line) const {
    QStringList parts;
    if (layout_.groupHeader.isEmpty()) {
      for (const QString& g : layout_.groupBy) parts << t.value(line.row, g).toString();
      return parts.join(QStringLiteral("  "));
    }
    for (const Field& f : layout_.groupHeader)
      parts << f.caption + (f.field.isEmpty() ? QString() : t.value(line.row, f.field).toString());
    return parts.join(QStringLiteral("    "));
  }

  QString pageHtml(int p) const {
    static const Section emptySection;
    const Page& page = pages_.at(p);
    const Section& s = page.section < data_.size() ? data_.at(page.section) : emptySection;
    QString rows;
    for (int i = 0; i < page.lineCount; ++i) rows += lineHtml(s, lines_.at(page.section).at(page.firstLine + i));
    QString h = topHtml(s, p > 0) + tableHtml(rows);
    double used = baseHeight_ + page.linesHeight;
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
  QFont font_, boldFont_;
  QSizeF pageSize_;
  QList<double> widths_;
  double tableWidth_ = 0, tableRight_ = 0;
  double slipPoints_ = SlipPoints;
  QList<QList<Line>> lines_;
  QList<QList<double>> heights_;   // of every printed line, by section
  QList<Page> pages_;
  double rowHeight_ = 20, lineStep_ = 0, baseHeight_ = 100, footerFieldsHeight_ = 0;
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
  return files::writePrivateFile(path, pdf.data(), true);
}

}  // namespace report
