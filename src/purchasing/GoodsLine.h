#pragma once
// A goods line of a purchase document as the services store it.
#include <QString>
#include <optional>

namespace docs {
struct Line;
}

namespace purchasing {

struct GoodsLine {
  QString code, name, category, attribute, unit;
  double price = 0;
  std::optional<double> count;   // 件数, empty when not entered
  double quantity = 0;
  double amount = 0;
  QString remark;
  bool counts() const { return !code.trimmed().isEmpty() && !name.trimmed().isEmpty(); }
};

// The goods line a document form's buffered line holds; the price is in `priceColumn`.
GoodsLine goodsLine(const docs::Line& line, const QString& priceColumn);

}  // namespace purchasing
