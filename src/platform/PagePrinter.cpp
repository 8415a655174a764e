/*
 * Draws printouts either through Qt on the default printer or into a Recording in memory.
 * openDefault() makes the choice once, when a surface is opened, so record() must be called before
 * that and does not affect a surface already open. The Recording is borrowed and has to outlive
 * every surface drawing into it.
 */
#include "platform/PagePrinter.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace printer {

namespace {

Recording* recording = nullptr;

class RecordingSurface : public Surface {
public:
  // The first page is added here, so text() can rely on pages.last().
  explicit RecordingSurface(Recording& r) : r_(r) { r_.pages.append(QList<Drawn>()); }
  bool pageSize(int w, int h) override {
    if (!step()) return false;
    r_.sizes.append({w, h});
    return true;
  }
  bool text(int x, int y, const QString& t, int points, bool bold) override {
    if (!step()) return false;
    r_.pages.last().append(Drawn{x, y, points, bold, t});
    return true;
  }
  bool newPage() override {
    if (!step()) return false;
    ++r_.finished;
    r_.pages.append(QList<Drawn>());
    return true;
  }
  bool end() override {
    if (!step()) return false;
    ++r_.finished;
    r_.ended = true;
    return true;
  }

private:
  // Counts failing calls too: with failAt 3 the third call returns false and the fourth succeeds;
  // 0 never matches, as counting starts at 1.
  bool step() { return ++r_.calls != r_.failAt; }
  Recording& r_;
};

class PrinterSurface : public Surface {
public:
  explicit PrinterSurface(const QPrinterInfo& info) : printer_(info, QPrinter::HighResolution) {}
  bool pageSize(int w, int h) override {
    // Asked before anything is drawn on the page; a size the printer refuses keeps its page.
    printer_.setPageSize(QPageSize(QSizeF(w / 1440.0, h / 1440.0), QPageSize::Inch, {}, QPageSize::ExactMatch));
    return true;
  }
  bool text(int x, int y, const QString& t, int points, bool bold) override {
    // Painting starts with the first call that needs it, which leaves pageSize() free to act
    // before the painter is active.
    if (!painter_.isActive() && !painter_.begin(&printer_)) return false;
    QFont f = painter_.font();
    f.setPointSize(points);
    f.setBold(bold);
    painter_.setFont(f);
    // 1440 twips make an inch: at 600 dpi, x = 720 lands on device unit 300.
    const double dpi = printer_.resolution();
    // y is the top of the text, as the printer's current position is.
    painter_.drawText(QPointF(x * dpi / 1440.0, y * dpi / 1440.0 + painter_.fontMetrics().ascent()), t);
    return true;
  }
  bool newPage() override {
    if (!painter_.isActive() && !painter_.begin(&printer_)) return false;
    return printer_.newPage();
  }
  bool end() override {
    if (!painter_.isActive() && !painter_.begin(&printer_)) return false;
    return painter_.end();
  }

private:
  QPrinter printer_;
  // Declared after printer_ so that it is destroyed first, while its device still exists.
  QPainter painter_;
};

}  // namespace

QStringList Recording::line(int page, int y) const {
  QStringList out;
  // value() gives an empty page for an index out of range.
  for (const Drawn& d : pages.value(page))
    if (d.y == y) out << d.text;
  return out;
}

void record(Recording* r) { recording = r; }

std::unique_ptr<Surface> openDefault() {
  if (recording) {
    if (recording->noPrinter) return nullptr;
    return std::make_unique<RecordingSurface>(*recording);
  }
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return nullptr;
  return std::make_unique<PrinterSurface>(info);
}

}  // namespace printer
