// The customer and supplier price histories: one frame over the two settings of the price history
// build, the goods chosen in the goods picker.
#include <QComboBox>

#include "core/Protocols.h"
#include "reports/PriceHistoryBuild.h"
#include "widgets/form/Pickers.h"
#include "widgets/report/ReportKinds.h"

namespace {

// Links the two halves: GoodsChoice stores the code list under this key and the build reads it
// back. The filter box has the separate name 品名.
const QString kGoods = QStringLiteral("货品编码");   // the picked codes, handed to the build

// A list whose drop-down starts the choice in place of showing its entries.
class DropDownCombo : public QComboBox {
public:
  DropDownCombo(std::function<void()> dropped, QWidget* parent) : QComboBox(parent), dropped_(std::move(dropped)) {}
  // The base method is not called, so no list opens.
  void showPopup() override { dropped_(); }

private:
  std::function<void()> dropped_;
};

// The goods choice of Combo2: every drop-down starts a new one and opens the goods picker, which
// hands each goods over; the combo shows the codes, each followed by ".".
class GoodsChoice : public ReportPart, public GoodsPickerProtocol {
public:
  // The part replaces the box of the Combo2 filter with its own combo, which the window owns as
  // its parent.
  GoodsChoice(ReportWindow& window, PickerGoods goods) : ReportPart(window), goods_(goods) {
    setObjectName(QStringLiteral("goodsChoice"));
    combo_ = new DropDownCombo([this] { start(); }, &window);
    // setEditText has an effect only on an editable combo, and the text shown is not one of its
    // entries.
    combo_->setEditable(true);
    combo_->setMinimumContentsLength(12);
    window.setFilterBox(QStringLiteral("Combo2"), combo_);
  }
  static ReportPartMaker part(PickerGoods goods) {
    return {[goods](ReportWindow& w) { return new GoodsChoice(w, goods); }};
  }
  // The stored list is emptied before the picker opens. If nothing is picked, it stays empty,
  // which the build takes as no restriction on goods.
  void start() {
    codes_.clear();
    window().setValue(kGoods, codes_);
    combo_->setEditText(QString());
    openGoodsPicker(this, goods_);
  }
  // The text grows on each pick but the list skips duplicates: picking A, B, A shows "A.B.A." and
  // stores A, B. The list is stored again after each pick, so the build sees the choice made so
  // far.
  void Addg(const PickedGoods& goods) override {
    combo_->setEditText(combo_->currentText() + goods.code + QLatin1Char('.'));
    if (!codes_.contains(goods.code)) codes_ << goods.code;
    window().setValue(kGoods, codes_);
  }

private:
  PickerGoods goods_;
  QComboBox* combo_;
  QStringList codes_;
};

struct PriceWindow {
  // Held by reference, so the setting must outlive the report; both callers pass a function's
  // static object.
  const pricehistory::Setting& setting;
  QString form, caption, label, progress, layout, listSql;
  PickerGoods pickerGoods;
  bool codePrinted;
};

ReportSpec priceReport(const PriceWindow& p) {
  reportkinds::Frame f{.form = p.form, .caption = p.caption, .title = p.caption, .workTable = p.setting.folded,
                       .progress = p.progress, .label = p.label, .layout = p.layout, .layoutCaption = p.caption,
                       .layoutTitle = p.caption, .widthBase = 9500};
  ReportSpec s = reportkinds::frame(f);
  s.leftTwips = s.topTwips = -1;   // sized, not placed
  s.widthTwips = 10695;
  s.heightTwips = 5385;
  s.buildOnLoad = false;
  s.printsTable = true;
  // The folded table already brings a blank line and a name line per partner as ordinary rows, so
  // no print grouping is wanted on top.
  s.print.groupBy.clear();
  s.print.groupHeader.clear();

  // The preset must be exactly `everyone`: the build compares the choice with that text to leave
  // out the partner condition, and would take any other text as a partner's name.
  ReportFilter partner{.kind = ReportFilter::Kind::List, .name = p.setting.partner, .control = QStringLiteral("Combo1"),
                       .label = p.setting.partner, .labelName = QStringLiteral("Label3"), .listSql = p.listSql,
                       .items = {p.setting.everyone}, .blankFirst = false, .preset = p.setting.everyone};
  ReportFilter goods{.kind = ReportFilter::Kind::List, .name = QStringLiteral("品名"), .control = QStringLiteral("Combo2"),
                     .label = QStringLiteral("品名"), .labelName = QStringLiteral("Label16")};
  s.filters = {partner, goods, ReportFilter{}};
  s.parts << GoodsChoice::part(p.pickerGoods);

  const QStringList prices = QStringLiteral("报价一 报价二 报价三 报价四 报价五 参考单价").split(QLatin1Char(' '));
  // Ten headings stand beside ten columns in the same order; a column added to one list needs its
  // place in the other. ID has width 0.
  s.columns = reportcolumns::headed(
      QStringLiteral("<货品编码|<　　品名规格|<单位|>　报价一|>　报价二|>　报价三|>　报价四|>　报价五|>　参考价格|ID"),
      {{"货品编码", 900}, {"货品名称", 1800}, {"单位", 700}, {"报价一", 900}, {"报价二", 900}, {"报价三", 900}, {"报价四", 900},
       {"报价五", 900}, {"参考单价", 900}, {"ID", 0}});
  reportcolumns::each(s.columns, prices, [](ReportColumn& c) {
    c.screenPattern = QStringLiteral("##0.00");
    c.pattern = QStringLiteral("0.00");
  });
  // The paper width is the same either way: 1100 for the code plus 2200 for the name, or 3300 for
  // the name alone. With 600 for the unit and six prices at 930 that makes 9480.
  QList<reportcolumns::Paper> paper;
  if (p.codePrinted) paper << reportcolumns::Paper{"货品编码", 1100};
  paper << reportcolumns::Paper{"货品名称", p.codePrinted ? 2200 : 3300} << reportcolumns::Paper{"单位", 600};
  for (const QString& price : prices) paper << reportcolumns::Paper{price, 930};
  reportcolumns::printed(s.columns, paper, reportcolumns::PaperHeadings::Fields);
  s.exportLines = {p.setting.partner + QStringLiteral(":{") + p.setting.partner + QLatin1Char('}'), QStringLiteral("品名:{品名}"),
                   QStringLiteral("{period}")};
  // The capture binds to the setting itself, not to `p`, which is gone by the time the build runs.
  s.build = [&setting = p.setting](const ReportInput& in) {
    pricehistory::build(in.business, in.work, setting,
                        {in.from, in.to, in.text(setting.partner), in.values.value(kGoods).toStringList()});
  };
  return s;
}

}  // namespace

LORVAN_REPORT(Khbaojia) {
  return priceReport({pricehistory::customers(), QStringLiteral("Khbaojia"), QStringLiteral("客户销售报价分析"),
                      QStringLiteral("客户报价分析"), QStringLiteral("正在汇总：客户报价数据,请稍后..."), QStringLiteral("KhbjR"),
                      QStringLiteral("select 客户 from kehu order by ID"), PickerGoods::FinishedGoods, true});
}

// Passing false leaves the goods code off the paper, though the screen still has its column.
LORVAN_REPORT(Gysbaojia) {
  return priceReport({pricehistory::suppliers(), QStringLiteral("Gysbaojia"), QStringLiteral("供应商采购报价分析"),
                      QStringLiteral("采购报价分析"), QStringLiteral("正在汇总：供应商报价数据,请稍后..."), QStringLiteral("GysbjR"),
                      QStringLiteral("select 供应商 from gonyin order by ID"), PickerGoods::RawMaterials, false});
}
