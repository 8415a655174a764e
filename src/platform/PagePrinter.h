#pragma once
// The default printer as a drawing surface: a requested page size, text at a position in twips
// with a point size and weight in the printer's default face, new pages and the end. Every call
// returns false when the printer failed; a page size the printer refuses keeps its own page.
// A test installs a recording printer in place of the real one.
#include <QList>
#include <QString>
#include <memory>

namespace printer {

class Surface {
public:
  virtual ~Surface() = default;
  virtual bool pageSize(int widthTwips, int heightTwips) = 0;
  virtual bool text(int xTwips, int yTwips, const QString& text, int points, bool bold) = 0;
  virtual bool newPage() = 0;
  virtual bool end() = 0;
};

// A surface on the default printer, or nullptr when there is none (or the installed test surface).
std::unique_ptr<Surface> openDefault();

// What a printout drew, page by page, for tests; `failAt` makes the n-th call (from 1) fail, and
// `noPrinter` makes the opening fail.
struct Drawn {
  int x = 0, y = 0, points = 0;
  bool bold = false;
  QString text;
};
struct Recording {
  QList<QList<Drawn>> pages;   // finished or not: the page being drawn is last
  int finished = 0;            // pages sent by newPage() or end()
  bool ended = false;
  QList<std::pair<int, int>> sizes;   // page sizes requested
  int calls = 0;
  int failAt = 0;
  bool noPrinter = false;
  // The texts of one page drawn at `y`, in drawing order.
  QStringList line(int page, int y) const;
};
// Installs `r` as the printer every openDefault() draws on; nullptr: the real printer again.
void record(Recording* r);

}  // namespace printer
