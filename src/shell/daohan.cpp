/*
 * Draws the navigation panel, a window of fixed size whose six tabs each bring up a page of
 * picture tiles, five of them with a row of shortcuts below. The constructor builds all pages at
 * once and fills two maps keyed by control name: controls_ holds the widgets, tiles_ the form,
 * focus and right behind a clickable one. Form_Load then shows the first page, and a tab click
 * swaps the background picture and the visible frames. A click on a tile runs its handler, which
 * opens an analysis group, or checks the right with mayUse and opens a form.
 */
#include "shell/daohan.h"

#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/Dialogs.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/FormFocus.h"
#include "widgets/form/Forms.h"
#include "shell/Help.h"
#include "shell/MenuTable.h"
#include "shell/ModuleRights.h"
#include "widgets/form/FormNames.h"

LORVAN_FORM(daohan, Forms::Kind::Child)

static void initPanelPictures() { Q_INIT_RESOURCE(images); }

namespace {

// Positions are kept in twips as the layout was drawn.
QRect tw(int left, int top, int width, int height) { return QRect(px(left), px(top), px(width), px(height)); }
// A position alone, for labels that take their size from their text.
QPoint tw(int left, int top) { return QPoint(px(left), px(top)); }

// kDarkRed marks a caption under the mouse, kRed does so on the production page and for the header
// links. kLinkBlue is the colour those links rest in, and kTabGrey that of the page tabs.
const QColor kDarkRed(192, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kLinkBlue(128, 128, 255);
const QColor kTabGrey(128, 128, 128);
const QString kFontFamily = QStringLiteral("Noto Sans CJK SC");

// Builds the name a numbered control goes by in controls_, tiles_ and the rights check:
// indexed("Cg", 3) gives "Cg(3)". The lookups compare the whole string, so the form of the name
// must not vary.
QString indexed(const char* name, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index); }

// A label that takes its own mouse events: a click (press and release on it) and every move over it.
class ClickLabel : public QLabel {
public:
  using QLabel::QLabel;
  // Either may be left empty, in which case the event is still swallowed but nothing runs.
  std::function<void()> onClick, onHover;

protected:
  void mousePressEvent(QMouseEvent* e) override {
    pressed_ = e->button() == Qt::LeftButton;
    // An ignored press would travel on to the parent and could end in the panel's own
    // mousePressEvent, which starts a drag.
    e->accept();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The label that got the press also gets the release, wherever the mouse is by then, so the
    // position must be tested: sliding off before letting go calls the click off.
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    e->accept();
    // Last in the method, because the handler may hide the panel or open another window; nothing
    // of the label is touched after it.
    if (click && onClick) onClick();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    e->accept();
    if (onHover) onHover();
  }
  void paintEvent(QPaintEvent* e) override {
    QLabel::paintEvent(e);
    // A hot spot lies over a picture of its own; greyed out, it veils that picture.
    if (!isEnabled() && property("hotSpot").toBool()) {
      QPainter p(this);
      // Painted over what QLabel has drawn. White at 150 of 255 covers about 59 percent, so the
      // picture under the hot spot shows through faintly, and so does a caption the spot carries
      // itself.
      p.fillRect(rect(), QColor(255, 255, 255, 150));
    }
  }

private:
  bool pressed_ = false;
};

// A white page or tile frame; it swallows presses (no drag starts on it), reports moves and
// draws the flow arrows of its page.
class HoverFrame : public QFrame {
public:
  using QFrame::QFrame;
  std::function<void()> onHover;
  // The path is in pixels of the frame, not in twips like the tiles. An arrow without a head is a
  // plain line, used where one flow joins another.
  struct Arrow {
    QPolygonF path;
    bool head;
  };
  // Set once the page's tiles are built. The frame paints itself before its children, so an arrow
  // end that reaches under a tile is covered by it.
  QList<Arrow> arrows;

protected:
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseMoveEvent(QMouseEvent* e) override {
    e->accept();
    if (onHover) onHover();
  }
  void paintEvent(QPaintEvent* e) override {
    QFrame::paintEvent(e);
    if (arrows.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c(0x9F, 0xB3, 0xC8);
    for (const Arrow& a : arrows) {
      // Set anew for each arrow, since drawing a head leaves the painter without a pen and with a
      // filled brush.
      p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      p.drawPolyline(a.path);
      // The direction of the head comes from the last two points, so a path of fewer than two
      // points gets none.
      if (!a.head || a.path.size() < 2) continue;
      const QPointF tip = a.path.last();
      QPointF d = tip - a.path.at(a.path.size() - 2);
      const qreal len = std::hypot(d.x(), d.y());
      // Two equal end points have no direction, and dividing by their distance would give no
      // usable numbers.
      if (len <= 0) continue;
      d /= len;
      // d is the unit vector along the last stretch and n the one across it. The head reaches 2
      // pixels past the tip and 9 back, 5.5 to each side: a path from (86, 84) to (124, 84) has d
      // = (1, 0) and gets the corners (126, 84), (115, 89.5) and (115, 78.5).
      const QPointF n(-d.y(), d.x());
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawPolygon(QPolygonF{tip + d * 2, tip - d * 9 + n * 5.5, tip - d * 9 - n * 5.5});
    }
  }
};

// A pale scene behind a page's tiles; it takes no mouse events.
void scenery(QWidget* page, const QString& file, const QRect& geometry) {
  // To be called before the page's tiles are made: of overlapping siblings Qt puts the later one
  // on top, so a scene added afterwards would cover them.
  auto* l = new QLabel(page);
  l->setPixmap(QPixmap(QStringLiteral(":/daohan/%1.png").arg(file)));
  l->setGeometry(geometry);
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
}

HoverFrame* whiteFrame(QWidget* parent, const QString& name, const QRect& geometry) {
  auto* f = new HoverFrame(parent);
  f->setObjectName(name);
  f->setGeometry(geometry);
  f->setFrameShape(QFrame::NoFrame);
  // A plain child widget leaves its background unpainted, and the panel's picture would show
  // through. The fill takes the Window colour set below.
  f->setAutoFillBackground(true);
  QPalette pal = f->palette();
  pal.setColor(QPalette::Window, Qt::white);
  f->setPalette(pal);
  // Without tracking, moves arrive only while a button is held, and the captions would not go back
  // to their normal colour as the mouse leaves a tile.
  f->setMouseTracking(true);
  return f;
}

struct PageDef {
  // Serves both as the Label3 index of the page's tab and as the file number of its background
  // picture.
  int index;
  const char* caption;
  const char* frame;
  int selected;                 // Label1 index of the caption shown while the page is current
  // Frames of the bottom row to show with the page, by their names in controls_. Pages may share
  // them: Frame4(1) belongs to four.
  QStringList shortcuts;
};

// The order matters, as buildHeader pairs entry i with row i of its own table of tab positions.
const QList<PageDef>& pages() {
  static const QList<PageDef> p{
      {1, "进货管理", "jh", 7, {"Frame4(0)", "Frame4(5)", "Frame4(1)", "Frame4(4)", "Frame4(2)"}},
      {5, "销售管理", "XS", 8, {"Frame4(0)", "Frame4(3)", "Frame4(1)", "Frame4(6)", "Frame4(2)"}},
      {14, "仓库管理", "CK", 9, {"Frame4(0)", "Frame4(5)", "Frame4(1)", "Frame4(6)", "Frame4(2)"}},
      {21, "生产管理", "SC", 10, {"Frame6", "Frame4(5)", "Frame4(1)", "Frame4(6)", "Frame4(2)"}},
      {31, "工资管理", "Frame8", 11, {"Frame4(10)", "Frame4(7)", "Frame4(8)", "Frame4(9)", "Frame4(11)"}},
      {19, "经营分析", "Frame10", 12, {}},
  };
  return p;
}

// The analysis groups: head picture, its caption, the items and lines shown while it is open.
struct GroupDef {
  const char* head;
  QList<int> items;   // Frame2 indexes
  QList<int> lines;   // Line1 indexes besides the trunk
};
const QList<GroupDef>& groups() {
  static const QList<GroupDef> g{
      {"Image27(15)", {3, 4, 8, 7}, {3, 7, 8}},
      {"Image27(13)", {0, 2, 1, 5}, {4, 7, 8}},
      {"Image15(2)", {9, 6, 10, 12}, {5, 7, 8}},
      {"Image14(5)", {11, 14, 13}, {6, 9}},
  };
  return g;
}

}  // namespace

daohan::daohan() {
  // Must come before the first picture is loaded. Q_INIT_RESOURCE makes sure the images are
  // registered even when they are linked in from a static library, and it has to sit in a function
  // outside any namespace.
  initPanelPictures();
  // Its name where a window is named (the window list, the minimised bar); the open panel has no
  // title bar to show it.
  setWindowTitle(QStringLiteral("业务导航"));
  setProperty("lorvanBackdrop", true);   // a closing window hands the front back to a document, not here
  setFixedSize(px(9585), px(6835));
  // The panel needs the moves made without a button to turn the header links blue again.
  setMouseTracking(true);
  QFont f(kFontFamily);
  f.setPixelSize(13);
  setFont(f);

  buildHeader();
  buildPurchasingPage();
  buildSalesPage();
  buildWarehousePage();
  buildProductionPage();
  buildPayrollPage();
  buildAnalysisPage();
  buildShortcuts();
  // Comes last because refreshEnabled looks in both maps, and buildHeader gives Label6 its form
  // only after the tile exists. The refresh does not change tiles_, so walking it meanwhile is
  // fine.
  for (auto it = tiles_.cbegin(); it != tiles_.cend(); ++it) refreshEnabled(it.key());
}

// ---- building ----------------------------------------------------------------------------------

QLabel* daohan::label(QWidget* parent, const QString& name, const QString& text, const QRect& geometry, int pixelSize,
                      bool bold) {
  // Made as a ClickLabel whatever its use, because tile and the builders cast the returned pointer
  // back without a check. Names must be unique within the panel: a second label of the same name
  // would take the place of the first in controls_.
  auto* l = new ClickLabel(text, parent);
  l->setObjectName(name);
  QFont f = font();
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  l->setFont(f);
  l->setMouseTracking(true);
  // A rectangle without a size, such as QRect(at, QSize()) or one of 0 by 0, means a label as
  // large as its text. The font must be set by then, since adjustSize measures with it.
  if (geometry.size().isEmpty()) {
    l->move(geometry.topLeft());
    l->adjustSize();
  } else {
    l->setGeometry(geometry);
  }
  controls_.insert(name, l);
  return l;
}

QLabel* daohan::picture(QWidget* parent, const QString& name, const QString& file, const QRect& geometry) {
  QLabel* l = label(parent, name, QString(), geometry, 12);
  if (!file.isEmpty()) l->setPixmap(QPixmap(QStringLiteral(":/daohan/%1.png").arg(file)));
  // The picture is not scaled: a narrower one is centred at the top of its rectangle, and a larger
  // one is cut off. The font size passed above has no effect, as there is no text.
  l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return l;
}

// Turns a label made by label or picture into a tile. The click handler goes to the label itself;
// form and focus go to tiles_, where openTile finds them. An empty form marks a tile that opens no
// registered form, such as a group head or a link.
QLabel* daohan::tile(QLabel* control, const QString& form, std::function<void()> open, QLabel* caption,
                     const QColor& hover, const QString& focus) {
  auto* c = static_cast<ClickLabel*>(control);
  c->setCursor(Qt::PointingHandCursor);
  c->onClick = std::move(open);
  // Only a tile with both a caption and a valid colour reacts to the mouse. The colour stays until
  // the frame around it sees a move, see hoverResets. The QPointer turns null should the caption
  // be destroyed first.
  if (caption && hover.isValid()) {
    QPointer<QLabel> target = caption;
    c->onHover = [this, target, hover] {
      if (target) setCaptionColour(target, hover);
    };
  }
  // A panel built anew (shown again after it was closed) answers to the user's rights at once.
  tiles_.insert(control->objectName(), Tile{form, focus, caption, hover, rights::mayUseControl(control->objectName())});
  return control;
}

// Gives the captions their normal colour back when the mouse moves over the bare area. Tiles
// swallow their own moves, so a move that reaches the frame means the mouse has left them. It
// replaces any earlier onHover of the frame, so all captions of a page must go into one call.
void daohan::hoverResets(QWidget* area, QList<QPointer<QLabel>> captions) {
  auto reset = [this, captions] {
    for (const QPointer<QLabel>& c : captions)
      if (c) setCaptionColour(c, palette().color(QPalette::ButtonText));
  };
  // The normal colour is read at each move rather than stored, so it follows a change of palette.
  if (auto* f = dynamic_cast<HoverFrame*>(area)) f->onHover = reset;
}

// Builds the tiles of a page in one of two ways. With a spot name the picture is decoration and an
// empty label over it takes the click; without one the picture itself does. An invalid hover
// colour leaves the captions unchanged under the mouse.
void daohan::pageTiles(QWidget* page, const QList<PageTile>& tiles, int captionSize, const QColor& hover, bool boldCaptions) {
  QList<QPointer<QLabel>> captions;
  for (const PageTile& t : tiles) {
    // A hot spot lies over its picture; a picture that takes the click itself comes after its caption.
    if (!t.spot.isEmpty()) picture(page, t.picture, QLatin1String(t.file), t.pictureRect);
    QLabel* caption = label(page, t.caption, QString::fromUtf8(t.text), QRect(t.at, QSize()), captionSize, boldCaptions);
    // Created after the caption in both cases, so it lies on top: where the two overlap, a click
    // on the text counts as one on the tile.
    QLabel* control = t.spot.isEmpty() ? picture(page, t.picture, QLatin1String(t.file), t.pictureRect)
                                       : label(page, t.spot, QString(), t.spotRect, 12);
    if (!t.spot.isEmpty()) control->setProperty("hotSpot", true);
    tile(control, QLatin1String(t.form), t.open, hover.isValid() ? caption : nullptr, hover);
    captions << caption;
  }
  if (hover.isValid()) hoverResets(page, captions);
}

// Pages are not hidden when they are made, although they cover one another. The first
// Label3_Click, from Form_Load, hides them all and shows one.
QFrame* daohan::pageFrame(const QString& name, const QRect& geometry) {
  HoverFrame* f = whiteFrame(this, name, geometry);
  controls_.insert(name, f);
  return f;
}

void daohan::buildHeader() {
  // The title is written twice, 15 twips apart. The pale copy comes first and so lies underneath
  // as its edge.
  QLabel* shade = label(this, QStringLiteral("Label31"), QStringLiteral("业务导航"), tw(360, 120, 1035, 240), 16, true);
  setCaptionColour(shade, QColor(224, 224, 224));
  label(this, QStringLiteral("Label30"), QStringLiteral("业务导航"), tw(375, 135, 1035, 240), 16, true);

  struct Tab {
    int index, top, left;
  };
  // Index, top and left, in that order. Row i must describe the same page as pages().at(i), which
  // supplies the caption: row 2 makes the tab Label3(14), its white shadow Label1(2) and the black
  // caption Label1(9).
  const Tab tabs[] = {{1, 1625, 270}, {5, 2445, 270}, {14, 3195, 240}, {21, 4005, 240}, {31, 4830, 240}, {19, 5655, 240}};
  for (int i = 0; i < 6; ++i) {
    const Tab& t = tabs[i];
    const QString caption = QString::fromUtf8(pages().at(i).caption);
    QLabel* shadow = label(this, indexed("Label1", i), caption, tw(t.left + 15, t.top + 15, 1515, 360), 17, true);
    shadow->setAlignment(Qt::AlignCenter);
    // The shadow lies under the tab but sticks out at the right and below; there the mouse passes
    // through it too.
    shadow->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCaptionColour(shadow, Qt::white);
    QLabel* tab = label(this, indexed("Label3", t.index), caption, tw(t.left, t.top, 1515, 360), 17, true);
    tab->setAlignment(Qt::AlignCenter);
    setCaptionColour(tab, kTabGrey);
    tab->setCursor(Qt::PointingHandCursor);
    static_cast<ClickLabel*>(tab)->onClick = [this, index = t.index] { Label3_Click(index); };
    QLabel* current = label(this, indexed("Label1", pages().at(i).selected), caption,
                            tw(t.left + 20, t.top + 15, 1515, 360), 17, true);
    current->setAlignment(Qt::AlignCenter);
    // The black caption covers its tab while the page is shown. Letting the mouse through keeps
    // the tab beneath it clickable.
    current->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCaptionColour(current, Qt::black);
    current->hide();
  }

  // Links under the title, and the hot spots over the title bar buttons drawn in the picture.
  struct HeaderControl {
    const char* name;
    const char* text;   // a link's caption or a button's tooltip
    int left;
    void (daohan::*click)();
    bool link;
  };
  const HeaderControl header[] = {{"Label4", "与我联系", 2520, &daohan::Label4_Click, true},
                                  {"Label5", "技术服务网站", 4920, &daohan::Label5_Click, true},
                                  {"Label6", "信息中心", 7680, &daohan::Label6_Click, true},
                                  {"Label29", "帮助", 8040, &daohan::Label29_Click, false},
                                  {"Label7", "最小化", 8400, &daohan::Label7_Click, false},
                                  {"Label2", "关闭", 9120, &daohan::Label2_Click, false}};
  for (const HeaderControl& h : header) {
    const QString text = QString::fromUtf8(h.text);
    // The member pointer is copied into the closure, as the table is gone when buildHeader
    // returns.
    auto open = [this, click = h.click] { (this->*click)(); };
    // The title bar buttons do not become tiles, so neither rights nor the form registry can
    // disable them: the panel can be closed and minimised by anyone.
    if (!h.link) {
      auto* l = static_cast<ClickLabel*>(label(this, QLatin1String(h.name), QString(), tw(h.left, 0, 375, 375), 12));
      l->setToolTip(text);
      l->onClick = open;
      continue;
    }
    QLabel* l = label(this, QLatin1String(h.name), text, QRect(tw(h.left, 840), QSize()), 16);
    setCaptionColour(l, kLinkBlue);
    // The way back to blue is in Form_MouseMove, since the links lie on the panel itself and not
    // on a page frame. The tile call gets no caption and therefore leaves this handler in place.
    static_cast<ClickLabel*>(l)->onHover = [this, l] { setCaptionColour(l, kRed); };
    tile(l, {}, open);
  }
  // Lets refreshEnabled grey the link out when that form is not registered. The other two links
  // keep an empty form, which passes that check.
  tiles_[QStringLiteral("Label6")].form = FormName::Gsxxzx;
}

void daohan::buildPurchasingPage() {
  // The cast holds because pageFrame makes a HoverFrame and returns it as a plain QFrame.
  auto* page = static_cast<HoverFrame*>(pageFrame(QStringLiteral("jh"), tw(2160, 1320, 7215, 3855)));
  scenery(page, QStringLiteral("wm_purchasing"), QRect(16, 146, 200, 100));
  // The numbers of picture and hot spot differ: cg(0, 3, ...) makes the picture Image14(0), the
  // caption Label20(3) and the hot spot Cg(3). The second number is the one that reaches Cg_Click
  // and decides which form opens.
  const auto cg = [this](int decoration, int index, const QRect& spot, const QPoint& at, const char* text, const char* form,
                         const char* file) {
    return PageTile{indexed("Image14", decoration), spot, file, indexed("Label20", index), at, text, form,
                    [this, index] { Cg_Click(index); }, indexed("Cg", index), spot};
  };
  pageTiles(page,
            {cg(0, 3, tw(480, 480, 975, 855), tw(480, 1320), "采购订单", "CgDinDan", "cg_order"),
             cg(1, 0, tw(2760, 600, 975, 735), tw(2760, 1365), "采购收货", "shouhuo", "cg_receipt"),
             cg(2, 2, tw(5160, 360, 1095, 975), tw(5280, 1320), "采购付款", "FuKuan", "cg_payment"),
             cg(3, 1, tw(3720, 2280, 975, 975), tw(3840, 3000), "采购退货", "tuihuo", "cg_return")},
            16, kDarkRed);
  // order -> receipt -> payment; the return joins the second arrow
  page->arrows = {{QPolygonF{{94, 58}, {184, 62}}, true},
                  {QPolygonF{{248, 62}, {344, 56}}, true},
                  {QPolygonF{{290, 148}, {290, 62}}, false}};
}

// Built by hand rather than with pageTiles, because four of its five hot spots carry their own
// caption. Only the order tile has a separate one.
void daohan::buildSalesPage() {
  auto* page = static_cast<HoverFrame*>(pageFrame(QStringLiteral("XS"), tw(2160, 1320, 7215, 3855)));
  scenery(page, QStringLiteral("wm_sales"), QRect(40, 150, 200, 100));
  QList<QPointer<QLabel>> captions;
  picture(page, QStringLiteral("Image14(6)"), QStringLiteral("xs_order"), tw(240, 840, 975, 855));
  QLabel* orderCaption = label(page, QStringLiteral("Label20(4)"), QStringLiteral("销售订单"), QRect(tw(240, 1760), QSize()), 16);
  QLabel* order = label(page, QStringLiteral("Cg(4)"), QString(), tw(240, 840, 975, 855), 12);
  order->setProperty("hotSpot", true);
  tile(order, QStringLiteral("XsDD"), [this] { Cg_Click(4); }, orderCaption, kDarkRed);
  captions << orderCaption;

  struct Def {
    int index;
    QPoint at;
    const char* text;
    const char* form;
    const char* picture;
  };
  const Def defs[] = {{3, tw(1920, 780), "销售开单", "XSkaidan", "xs_invoice"},
                      {0, tw(3600, 780), "销售收款", "XSsoukuan", "xs_receipt"},
                      {1, tw(5640, 780), "销售退货", "XSth", "xs_return"},
                      {2, tw(4440, 2400), "现款销售", "XKXS", "xs_cash"}};
  // Numbers 0 to 3 belong to the purchasing pictures, 5 to a head on the analysis page and 6 to
  // the order above, so these pictures become Image14(7) to Image14(10).
  int decoration = 7;
  for (const Def& d : defs) {
    const QRect spot(d.at, QSize(px(1095), px(1215)));
    // The picture is kept to 58 pixels in height, which leaves the lower part of the spot free for
    // its caption.
    picture(page, indexed("Image14", decoration++), QLatin1String(d.picture), QRect(d.at, QSize(spot.width(), 58)));
    // The hot spot carries its own caption, under the picture.
    QLabel* s = label(page, indexed("XSk", d.index), QString::fromUtf8(d.text), spot, 16);
    s->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    s->setProperty("hotSpot", true);
    // The spot is passed as its own caption, so it colours itself under the mouse. Text3 is the
    // field that gets the focus once the form is open.
    tile(s, QLatin1String(d.form), [this, i = d.index] { XSk_Click(i); }, s, kDarkRed, QStringLiteral("Text3"));
    captions << s;
  }
  hoverResets(page, captions);
  page->arrows = {{QPolygonF{{86, 84}, {124, 84}}, true},
                  {QPolygonF{{205, 84}, {236, 84}}, true},
                  {QPolygonF{{164, 50}, {164, 30}, {412, 30}, {412, 50}}, true}};
}

void daohan::buildWarehousePage() {
  auto* page = static_cast<HoverFrame*>(pageFrame(QStringLiteral("CK"), tw(2160, 1320, 7215, 3855)));
  scenery(page, QStringLiteral("wm_warehouse"), QRect(372, 100, 100, 150));
  const auto tileOf = [this](const char* image, const QRect& rect, const char* caption, const QPoint& at, const char* text,
                             const char* form, const char* file, void (daohan::*click)()) {
    // The last two fields stay empty, which tells pageTiles that the picture takes the click
    // itself, under the name Image2, Image3 and so on.
    return PageTile{QLatin1String(image), rect, file, QLatin1String(caption), at, text, form, [this, click] { (this->*click)(); }};
  };
  pageTiles(page,
            {tileOf("Image2", tw(1080, 600, 840, 810), "Label8", tw(600, 1080), "领料", "linliao", "ck_issue", &daohan::Image2_Click),
             tileOf("Image3", tw(3000, 120, 840, 810), "Label10", tw(3240, 960), "退料", "tuiliao", "ck_back", &daohan::Image3_Click),
             tileOf("Image5", tw(4560, 840, 960, 705), "Label12", tw(5520, 1080), "入库", "ChanPinJC", "ck_in", &daohan::Image5_Click),
             tileOf("Image4", tw(1560, 1920, 1155, 780), "Label11", tw(1680, 2880), "仓库调拔", "CKdiaobo", "ck_transfer",
                    &daohan::Image4_Click),
             tileOf("Image6", tw(3600, 2160, 870, 735), "Label21", tw(3720, 3000), "库存盘点", "CcPandian", "ck_count",
                    &daohan::Image6_Click)},
            14, kDarkRed);
}

// Two tiles here open forms the warehouse page opens as well: Image22 the same as Image2, and
// Image23 the same as Image3. They are tiles of their own, each with its own entry in tiles_ and
// its own right.
void daohan::buildProductionPage() {
  auto* page = static_cast<HoverFrame*>(pageFrame(QStringLiteral("SC"), tw(2160, 1320, 7215, 3855)));
  scenery(page, QStringLiteral("wm_production"), QRect(270, 2, 200, 80));
  const auto sc = [this](const char* image, int decoration, const QRect& spot, int caption, const QPoint& at, const char* text,
                         const char* form, const char* file, void (daohan::*click)()) {
    // The picture fills only the top 46 pixels of the hot spot. The spot is the control that
    // counts: sc("Image21", 0, ...) makes Image15(0) mere decoration and Image21 the name checked
    // for rights.
    return PageTile{indexed("Image15", decoration), QRect(spot.topLeft(), QSize(spot.width(), 46)), file, indexed("Label23", caption),
                    at, text, form, [this, click] { (this->*click)(); }, QLatin1String(image), spot};
  };
  pageTiles(page,
            {sc("Image21", 0, tw(120, 120, 1095, 855), 1, tw(360, 840), "缺货单", "SCQHdan", "sc_shortage", &daohan::Image21_Click),
             sc("Image19", 1, tw(0, 1200, 1095, 975), 4, tw(240, 2160), "生产计划", "SenchanJH", "sc_plan", &daohan::Image19_Click),
             sc("Image20", 3, tw(1800, 1320, 1095, 855), 2, tw(2040, 2160), "用料计划", "SCYLjh", "sc_material",
                &daohan::Image20_Click),
             sc("Image22", 4, tw(3600, 1320, 975, 855), 0, tw(3720, 2160), "领料", "linliao", "sc_issue", &daohan::Image22_Click),
             sc("Image24", 5, tw(5760, 1320, 1095, 855), 3, tw(5880, 2160), "产品完工单", "SCcpwgD", "sc_done",
                &daohan::Image24_Click),
             sc("Image23", 6, tw(1920, 2520, 855, 855), 5, tw(2160, 3360), "退料", "tuiliao", "sc_back", &daohan::Image23_Click),
             sc("Image25", 7, tw(4560, 2520, 975, 855), 6, tw(4680, 3360), "生产进度", "SCJd", "sc_progress",
                &daohan::Image25_Click)},
            14, kRed);
  // plan -> material plan -> requisition -> completion; shortage, return and progress branch off
  page->arrows = {{QPolygonF{{74, 110}, {116, 110}}, true},
                  {QPolygonF{{194, 110}, {236, 110}}, true},
                  {QPolygonF{{306, 110}, {380, 110}}, true},
                  {QPolygonF{{156, 86}, {156, 36}, {84, 36}}, true},
                  {QPolygonF{{272, 166}, {272, 196}, {190, 196}}, true},
                  {QPolygonF{{420, 166}, {420, 196}, {372, 196}}, true}};
}

void daohan::buildPayrollPage() {
  auto* page = static_cast<HoverFrame*>(pageFrame(QStringLiteral("Frame8"), tw(2160, 1320, 7215, 3855)));
  scenery(page, QStringLiteral("wm_payroll"), QRect(300, 166, 170, 90));
  const auto gz = [this](int index, const QRect& rect, int caption, const QPoint& at, const char* text, const char* form,
                         const char* file) {
    // No hot spot here either. Images and captions are numbered apart, so that Image27(9) goes
    // with Label28(0).
    return PageTile{indexed("Image27", index), rect, file, indexed("Label28", caption), at, text, form, [this, index] { Image27_Click(index); }};
  };
  pageTiles(page,
            {gz(0, tw(480, 0, 945, 705), 3, tw(480, 840), "计时数据录入", "JishiGz", "gz_time"),
             gz(9, tw(480, 1320, 945, 705), 0, tw(480, 2160), "计件数据录入", "JiJianGz", "gz_piece"),
             gz(1, tw(600, 2640, 945, 705), 4, tw(480, 3450), "其它数据录入", "Jqitagz", "gz_other"),
             gz(8, tw(3480, 1200, 900, 1005), 2, tw(3480, 2160), "工资管理", "JGzGL", "gz_sheet"),
             gz(4, tw(5760, 1360, 810, 690), 1, tw(5640, 2160), "工资项目定义", "Gxmde", "gz_items")},
            14);
  // the entries gather into the pay sheet, the pay items feed it
  QLabel* bracket = picture(page, QStringLiteral("Image27(5)"), QStringLiteral("gz_bracket"), QRect(118, 10, 88, 200));
  // Bracket and arrow are drawn as clickable pictures but never entered in tiles_, so openTile
  // returns without doing anything.
  static_cast<ClickLabel*>(bracket)->onClick = [this] { Image27_Click(5); };
  QLabel* arrow = picture(page, QStringLiteral("Image27(6)"), QStringLiteral("gz_arrow"), QRect(300, 102, 80, 24));
  static_cast<ClickLabel*>(arrow)->onClick = [this] { Image27_Click(6); };
}

void daohan::buildAnalysisPage() {
  QFrame* page = pageFrame(QStringLiteral("Frame10"), tw(2040, 1320, 7425, 5100));
  // Blue lines, two pixels wide; all of them run straight across or down.
  auto line = [&](int index, int x1, int y1, int x2, int y2) {
    auto* l = new QFrame(page);
    l->setObjectName(indexed("Line1", index));
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 255));
    l->setPalette(pal);
    // A rectangle made from two corner points includes both, so a line starts out one pixel thick
    // and grows by one across its direction. From (208, 24) to (296, 24) it becomes 89 by 2, from
    // (208, 24) to (208, 312) it becomes 2 by 289.
    l->setGeometry(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)))
                       .adjusted(0, 0, y1 == y2 ? 0 : 1, x1 == x2 ? 0 : 1));
    controls_.insert(l->objectName(), l);
  };
  line(0, 208, 24, 296, 24);
  line(1, 208, 24, 208, 312);
  line(2, 208, 312, 296, 312);
  line(3, 172, 56, 208, 56);
  line(4, 172, 136, 208, 136);
  line(5, 172, 216, 208, 216);
  line(6, 172, 288, 208, 288);
  line(7, 208, 128, 296, 128);
  line(9, 208, 176, 296, 176);
  line(8, 208, 224, 296, 224);

  // The four heads have no form, so the registry cannot disable them; they open a group on the
  // page instead of a window.
  pageTiles(page,
            {{QStringLiteral("Image27(15)"), tw(720, 480, 795, 600), "fx_supplier", indexed("Label32", 0), tw(1800, 720), "供应商", "",
              [this] { Image27_Click(15); }},
             {QStringLiteral("Image27(13)"), tw(720, 1560, 660, 660), "fx_customer", indexed("Label32", 1), tw(1920, 1920), "客户", "",
              [this] { Image27_Click(13); }},
             {QStringLiteral("Image15(2)"), tw(720, 2880, 735, 600), "fx_production", indexed("Label32", 2), tw(1680, 3120), "生产分析",
              "", [this] { Image15_Click(2); }},
             {QStringLiteral("Image14(5)"), tw(720, 3960, 735, 600), "fx_price", indexed("Label32", 3), tw(1680, 4200), "报价分析", "",
              [this] { Image14_Click(5); }}},
            14, kDarkRed, true);

  struct Item {
    int frame, top, image, caption;
    const char* text;
    const char* form;
    const char* picture;
  };
  // The numbers are the Frame2 index, the top in twips, the Image27 index and the Label32 index.
  // The groups share their positions: frames 3, 0, 9 and 11 all have the top 120, so two groups
  // must not be visible together.
  const Item items[] = {
      {3, 120, 14, 4, "商品采购汇总", "Spcghzb", "fx_purchase_sum"},
      {4, 1680, 16, 5, "供应商应付款", "YFzanbo", "fx_payable"},
      {8, 3120, 17, 6, "供应商流水帐", "YFliusui1", "fx_supplier_ledger"},
      {7, 4440, 18, 7, "供应商供货汇总", "Gysghhzb", "fx_supply_sum"},
      {0, 120, 20, 9, "客户销售汇总", "Khxshzb", "fx_customer_sum"},
      {2, 1680, 21, 10, "客户应收款", "YSzanbo", "fx_receivable"},
      {1, 3120, 19, 8, "商品销售汇总", "Spxshzb", "fx_goods_sum"},
      {5, 4440, 22, 11, "客户流水账", "YSliusui", "fx_customer_ledger"},
      {9, 120, 24, 13, "生产计划汇总", "Scjhhz", "fx_plan_sum"},
      {6, 1560, 23, 12, "生产完工汇总", "Cpwghzbb", "fx_done_sum"},
      {10, 3120, 25, 14, "产品用料需求缺货", "SCQHdan", "fx_shortage"},
      {12, 4440, 27, 16, "生产进度", "SCJd", "fx_progress"},
      {11, 120, 26, 15, "客户销售报价分析", "Khbaojia", "fx_customer_price"},
      {14, 2400, 29, 18, "客户销售报价单", "BaojiaD", "fx_quotation"},
      {13, 4440, 28, 17, "供应商采购报价分析", "Gysbaojia", "fx_supplier_price"},
  };
  for (const Item& it : items) {
    HoverFrame* f = whiteFrame(page, indexed("Frame2", it.frame), QRect(it.frame == 2 ? 312 : 304, px(it.top), 184, 32));
    // whiteFrame only builds the frame. Without this entry openGroup and CollapseAnalysisGroups
    // could not find it.
    controls_.insert(f->objectName(), f);
    QLabel* image = picture(f, indexed("Image27", it.image), QLatin1String(it.picture), QRect(0, 0, 32, 32));
    label(f, indexed("Label32", it.caption), QString::fromUtf8(it.text), QRect(38, 6, 0, 0), 14);
    tile(image, QLatin1String(it.form), [this, i = it.image] { Image27_Click(i); });
  }
  CollapseAnalysisGroups();
  // Starts with the supplier group open. The page keeps whichever group was opened last when the
  // user goes to another tab and returns.
  openGroup(15);
}

void daohan::buildShortcuts() {
  struct Def {
    const char* frame;
    int left, width;
    const char* image;
    const char* caption;
    const char* text;
    const char* form;
    const char* picture;
    std::function<void()> click;
    const char* focus;
  };
  // All frames stand in one row and overlap between pages: Frame4(0) and Frame6 share the left
  // position 2400, Frame4(3) and Frame4(7) share 3720. A page must therefore list only frames that
  // fit side by side. The table cannot be static, as its closures hold this panel.
  const Def defs[] = {
      {"Frame4(0)", 2400, 1095, "Image11", "Label13", "地区资料", "DiQuzl", "sh_region", [this] { Image11_Click(); }, ""},
      {"Frame4(1)", 5280, 1095, "Image9", "Label14", "货品资料", "kuchun_ziliao", "sh_goods", [this] { Image9_Click(); }, ""},
      {"Frame4(2)", 8040, 1215, "Image10", "Label15", "业务导航", "YewuDH", "sh_journal", [this] { Image10_Click(); }, ""},
      {"Frame4(3)", 3720, 1215, "I", "Label16", "客户资料", "KeHuziliao", "sh_customer", [this] { I_Click(); }, ""},
      {"Frame4(4)", 6480, 1215, "Image12", "Label17", "供应商资料", "Gysziliao", "sh_supplier", [this] { Image12_Click(); },
       ""},
      {"Frame4(5)", 3840, 1215, "Image7", "Label18", "货品类别", "HPleibie", "sh_category", [this] { Image7_Click(); }, ""},
      {"Frame4(6)", 6600, 1095, "Image8", "Label19", "分仓库存", "FCkuchun", "sh_stock", [this] { Image8_Click(); },
       "MSHFlexGrid1"},
      {"Frame4(7)", 3720, 1215, "Image27(3)", "Label9", "计件工种", "JJgz", "sh_piece_type", [this] { Image27_Click(3); },
       ""},
      {"Frame4(8)", 5040, 1215, "Image27(11)", "Label24", "计件工序", "JJgx", "sh_piece_op", [this] { Image27_Click(11); },
       ""},
      {"Frame4(9)", 6360, 1215, "Image27(10)", "Label25", "计时工种", "JJgz", "sh_time_type", [this] { Image27_Click(10); },
       ""},
      {"Frame4(10)", 2280, 1215, "Image27(2)", "Label26", "员工资料", "YgzlD", "sh_employee", [this] { Image27_Click(2); },
       ""},
      {"Frame4(11)", 7800, 1215, "Image27(12)", "Label27", "计时工序", "JJgx", "sh_time_op", [this] { Image27_Click(12); },
       ""},
      {"Frame6", 2400, 1095, "Image18", "Label22", "生产用料定额", "YLde", "sh_quota", [this] { Image18_Click(); }, ""},
  };
  QList<HoverFrame*> frames;
  for (const Def& d : defs) {
    HoverFrame* f = whiteFrame(this, QLatin1String(d.frame), tw(d.left, 5280, d.width, 975));
    controls_.insert(f->objectName(), f);
    frames << f;
    // Centres a picture of 40 pixels in the frame: a frame 73 pixels wide puts it at 16.
    QLabel* image = picture(f, QLatin1String(d.image), QLatin1String(d.picture), QRect((f->width() - 40) / 2, 4, 40, 40));
    QLabel* caption = label(f, QLatin1String(d.caption), QString::fromUtf8(d.text), QRect(0, 45, f->width(), 18), 12);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    tile(image, QLatin1String(d.form), d.click, caption, kDarkRed, QLatin1String(d.focus));
    shortcutCaptions_ << caption;
  }
  // Each shortcut has a frame of its own, so a move over one frame resets the captions of the
  // whole row. Otherwise the caption of a neighbour the mouse has just left could stay red.
  for (HoverFrame* f : frames) f->onHover = [this] { ResetShortcutCaptions(); };
}

// ---- lifecycle ---------------------------------------------------------------------------------

void daohan::Form_Load() {
  // Inside the main window the panel sits in an MDI subwindow, and it is this one that loses its
  // title bar. Standing alone, the panel is only moved to the corner.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    // The panel draws its own title bar buttons.
    sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    sub->move(0, 0);
    // Restoring a minimised panel has to take the title bar away again, and Form_Resize does that.
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates, Qt::WindowStates) { Form_Resize(); });
  } else {
    move(0, 0);
  }
  // Also needed to bring order to the frames, which until now are all set to appear at once.
  Label3_Click(1);
}

void daohan::Form_Unload(bool& cancel) {
  (void)cancel;
  // The cancel flag is left alone, so the panel never prevents its own closing. Label2_Click makes
  // the same call, because hiding the panel does not unload it.
  setNavigationItems(Forms::mainWindow(), false);
}

void daohan::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  Form_Resize();
}

void daohan::Form_Resize() {
  QWidget* frame = frameWindow();
  // While minimised the panel needs the title bar Label7_Click gave it, so nothing may be changed
  // until it is restored.
  if (frame->isMinimized()) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) {
    // Testing the flag first keeps this from running again on each resize, including those that
    // the change itself sets off.
    if (!(sub->windowFlags() & Qt::FramelessWindowHint)) {
      sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
      // Changing the flags of a window hides it in Qt, so it has to be shown again.
      sub->show();
    }
    // Fits the subwindow to the panel, whose own size is fixed.
    sub->adjustSize();
  }
}

// Whatever moves, hides or minimises the panel must act on this widget. Hiding only the panel
// inside a subwindow would leave an empty frame standing.
QWidget* daohan::frameWindow() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
  return this;
}

void daohan::paintEvent(QPaintEvent* event) {
  Form::paintEvent(event);
  QPainter p(this);
  // Drawn unscaled from the corner. Until a page has been chosen there is no picture and only the
  // form's own background shows.
  if (!background_.isNull()) p.drawPixmap(0, 0, background_);
}

void daohan::mousePressEvent(QMouseEvent* event) {
  Form_MouseDown(event->position());
  event->accept();
}

void daohan::mouseMoveEvent(QMouseEvent* event) {
  Form_MouseMove(event->buttons(), event->position());
  event->accept();
}

// Remembers where in the panel the mouse took hold. The point stays fixed for the whole drag.
void daohan::Form_MouseDown(QPointF at) { dragOrigin_ = at; }

void daohan::Form_MouseMove(Qt::MouseButtons buttons, QPointF at) {
  if (buttons == Qt::LeftButton) {
    QWidget* frame = frameWindow();
    // The position is relative to the panel, which travels along, so the origin must not be
    // updated here. Taken hold of at (50, 20) and moved to (58, 25), the frame shifts by (8, 5)
    // and the mouse is back at (50, 20) within the panel.
    frame->move(frame->pos() + (at - dragOrigin_).toPoint());
  }
  // A link swallows its own moves, so a move that arrives here means that the mouse is on none of
  // them.
  for (const char* link : {"Label4", "Label5", "Label6"})
    if (auto* l = qobject_cast<QLabel*>(controls_.value(QLatin1String(link)))) setCaptionColour(l, kLinkBlue);
}

// ---- pages -------------------------------------------------------------------------------------

void daohan::Label3_Click(int index) {
  // The tab's index names the picture file as well: tab 14 loads 14.png.
  const QString file = QStringLiteral(":/daohan/%1.png").arg(index);
  QPixmap pic(file);
  if (!pic.isNull()) {   // a picture that cannot be read leaves the previous background
    background_ = pic;
    picture_ = QStringLiteral("%1.png").arg(index);
  }
  // Must come before showPage, because pages and shortcuts lie over one another and share frames.
  // The repaint at the end is asked for explicitly, as a new background alone does not cause one.
  HideAllPages();
  showPage(index);
  update();
}

void daohan::HideAllPages() {
  QStringList names{QStringLiteral("Frame6"), QStringLiteral("Frame8"), QStringLiteral("Frame10"), QStringLiteral("jh"),
                    QStringLiteral("CK"), QStringLiteral("XS"), QStringLiteral("SC")};
  // The ranges cover all frames of the shortcut row and the six black tab captions. A frame added
  // to a page has to be added here too, or it stays visible on the others. Label1(0) to Label1(5)
  // are the shadows and remain.
  for (int i = 0; i <= 11; ++i) names << indexed("Frame4", i);
  for (int i = 7; i <= 12; ++i) names << indexed("Label1", i);
  for (const QString& n : names)
    if (QWidget* w = controls_.value(n)) w->hide();
}

// An index without a page shows nothing, and since Label3_Click has hidden everything by then, the
// panel would stay empty. The lookups are not tested for null, so each name in pages() must have
// been built.
void daohan::showPage(int index) {
  for (const PageDef& p : pages()) {
    if (p.index != index) continue;
    page_ = index;
    controls_.value(QLatin1String(p.frame))->show();
    controls_.value(indexed("Label1", p.selected))->show();
    for (const QString& s : p.shortcuts) controls_.value(s)->show();
  }
}

void daohan::ResetShortcutCaptions() {
  for (const QPointer<QLabel>& c : shortcutCaptions_)
    if (c) setCaptionColour(c, palette().color(QPalette::ButtonText));
}

void daohan::CollapseAnalysisGroups() {
  for (int i = 3; i <= 9; ++i) controls_.value(indexed("Line1", i))->hide();
  for (int i = 0; i <= 14; ++i) controls_.value(indexed("Frame2", i))->hide();
}

// The head is known by its number alone. 2 and 5 need their own names, because Image27(2) and
// Image27(5) are other controls, a shortcut and the payroll bracket; 13 and 15 are Image27 heads.
void daohan::openGroup(int head) {
  const QString name = head == 2 ? QStringLiteral("Image15(2)") : head == 5 ? QStringLiteral("Image14(5)")
                                                                              : indexed("Image27", head);
  for (const GroupDef& g : groups()) {
    if (QLatin1String(g.head) != name) continue;
    // Done only once the group is found, so an unknown number leaves the open group as it is.
    // Clicking the head of the open group just shows it again.
    CollapseAnalysisGroups();
    for (int i : g.items) controls_.value(indexed("Frame2", i))->show();
    for (int i : g.lines) controls_.value(indexed("Line1", i))->show();
    openGroup_ = head;
  }
}

// ---- tiles -------------------------------------------------------------------------------------

void daohan::setCaptionColour(QLabel* caption, const QColor& colour) {
  QPalette pal = caption->palette();
  // The disabled colour stays the system's, so a disabled caption is drawn greyed.
  pal.setColor(QPalette::Active, QPalette::WindowText, colour);
  // Set for both states, so that the caption keeps its colour while another window is active.
  pal.setColor(QPalette::Inactive, QPalette::WindowText, colour);
  caption->setPalette(pal);
}

// Stores the right before refreshing, as refreshEnabled reads it from tiles_. A name that is no
// tile is ignored, so a caller may pass controls that this panel does not have.
void daohan::setControlAllowed(const QString& control, bool allowed) {
  auto it = tiles_.find(control);
  if (it == tiles_.end()) return;
  it->allowed = allowed;
  refreshEnabled(control);
}

void daohan::refreshEnabled(const QString& control) {
  const Tile t = tiles_.value(control);
  // Two things must hold: the user has the right, and the form is registered. The second test is
  // skipped for tiles without a form. A granted right therefore does not enable a tile whose form
  // the program lacks.
  if (QWidget* w = controls_.value(control)) w->setEnabled(t.allowed && (t.form.isEmpty() || Forms::isRegistered(t.form)));
}

QWidget* daohan::openForm(const QString& form, const QString& focus) {
  QWidget* w = showForm(form, MenuOpen::Show);
  // The focus is moved only if showForm returned a window; an empty name is passed on as it is.
  if (w) Forms::focusOn(form, focus);
  return w;
}

// The right is checked again on every use, not only through the tile's enabled state.
bool daohan::mayUse(const QString& control) {
  // The two refusals differ: a missing right is reported to the user, a disabled control is
  // refused in silence.
  if (!rights::mayUseControl(control)) {
    rights::tellNoRight();
    return false;
  }
  QWidget* w = controls_.value(control);
  // The mouse cannot click a disabled label, but clickTile calls the handler directly, and this
  // test stops it there. A name without a widget passes.
  return !w || w->isEnabled();
}

void daohan::openTile(const QString& control) {
  const auto it = tiles_.constFind(control);
  // Comes before the rights check, so a picture that opens nothing gives no message.
  if (it == tiles_.constEnd() || it->form.isEmpty()) return;
  if (!mayUse(control)) return;
  openForm(it->form, it->focus);
}

void daohan::clickTile(const QString& control) {
  // Runs the same handler as a click with the mouse. It does not look at the enabled state itself;
  // that is left to mayUse in the handler.
  if (auto* l = dynamic_cast<ClickLabel*>(controls_.value(control).data()); l && l->onClick) l->onClick();
}

// Runs the menu item of the same form: a payroll list is reopened for the item's kind of work; a
// report item shows its progress text in the status bar while the form loads.
void daohan::openAsMenuItem(const QString& menuItemName) {
  // A name the menu table does not know does nothing.
  if (const MenuItem* item = menuItem(menuItemName)) openMenuItem(*item);
}

// These handlers only pass their control's name on, and it must match the one given when the tile
// was built. Cg_Click(3) looks up "Cg(3)" and so opens CgDinDan.
void daohan::Cg_Click(int index) { openTile(indexed("Cg", index)); }
void daohan::XSk_Click(int index) { openTile(indexed("XSk", index)); }
void daohan::I_Click() { openTile(QStringLiteral("I")); }
void daohan::Image2_Click() { openTile(QStringLiteral("Image2")); }
void daohan::Image3_Click() { openTile(QStringLiteral("Image3")); }
void daohan::Image4_Click() { openTile(QStringLiteral("Image4")); }
void daohan::Image5_Click() { openTile(QStringLiteral("Image5")); }
void daohan::Image6_Click() { openTile(QStringLiteral("Image6")); }
void daohan::Image7_Click() { openTile(QStringLiteral("Image7")); }
void daohan::Image8_Click() { openTile(QStringLiteral("Image8")); }
void daohan::Image9_Click() { openTile(QStringLiteral("Image9")); }
void daohan::Image10_Click() { openTile(QStringLiteral("Image10")); }
void daohan::Image11_Click() { openTile(QStringLiteral("Image11")); }
void daohan::Image12_Click() { openTile(QStringLiteral("Image12")); }
void daohan::Image18_Click() { openTile(QStringLiteral("Image18")); }
void daohan::Image19_Click() { openTile(QStringLiteral("Image19")); }
void daohan::Image20_Click() { openTile(QStringLiteral("Image20")); }
void daohan::Image21_Click() { openTile(QStringLiteral("Image21")); }
void daohan::Image22_Click() { openTile(QStringLiteral("Image22")); }
void daohan::Image23_Click() { openTile(QStringLiteral("Image23")); }
void daohan::Image24_Click() { openTile(QStringLiteral("Image24")); }
void daohan::Image25_Click() { openTile(QStringLiteral("Image25")); }

// The other Image14 pictures are decoration under hot spots; only number 5 is a group head.
void daohan::Image14_Click(int index) {
  if (index == 5) openGroup(5);
}

// Here too only number 2 is a head, and the rest lie under the hot spots of the production page.
void daohan::Image15_Click(int index) {
  if (index == 2) openGroup(2);
}

void daohan::Image27_Click(int index) {
  const QString control = indexed("Image27", index);
  // Checked up front because the group heads and menu items below do not pass through openTile. In
  // the default branch the check simply runs twice; a refusal already returns here, so the message
  // appears once.
  if (!mayUse(control)) return;
  switch (index) {
    case 13:
    case 15:
      openGroup(index);
      break;
    // Shortcuts 3 and 10 have the same form, and so do 11 and 12. Opening them by form name could
    // not tell piece work from time work, so each goes by its own menu item.
    case 3:
      openAsMenuItem(QStringLiteral("Jjgz11"));
      break;
    case 10:
      openAsMenuItem(QStringLiteral("Jsgz12"));
      break;
    case 11:
      openAsMenuItem(QStringLiteral("Jjgx11"));
      break;
    case 12:
      openAsMenuItem(QStringLiteral("Jsgx12"));
      break;
    case 14:
      openAsMenuItem(QStringLiteral("Spcghzb1"));
      break;
    default:   // the arrows (5, 6) have no entry and do nothing
      openTile(control);
      break;
  }
}

// ---- header ------------------------------------------------------------------------------------

void daohan::Label2_Click() {
  // Hidden, not closed: the panel object lives on and keeps its page and open group for the next
  // time it is shown.
  frameWindow()->hide();
  setNavigationItems(Forms::mainWindow(), false);
}

void daohan::Label7_Click() {
  QWidget* frame = frameWindow();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) {
    // Minimised, the panel shows a title bar with its caption, so it can be restored.
    sub->setWindowFlags(Qt::SubWindow);
  }
  // Also brings the window back after the change of flags, which hides it. Once it is restored,
  // Form_Resize removes the title bar again.
  frame->showMinimized();
}

void daohan::Label29_Click() { ui::msgBox(QStringLiteral("帮助"), QStringLiteral("帮助"), ui::Buttons::Ok); }

// The guestbook page of the maker's technical service site.
void daohan::Label4_Click() {
  // Without a site the link does nothing. The path begins with a slash, so it replaces the whole
  // path of the site's address and only scheme and host are kept.
  if (!maker::site().isEmpty())
    ui::openExternal(QUrl(maker::site()).resolved(QUrl(QStringLiteral("/guestbook/index.asp"))));
}

void daohan::Label5_Click() {
  if (!maker::site().isEmpty()) ui::openExternal(QUrl(maker::site()));
}

void daohan::Label6_Click() {
  // Opens its form directly instead of through openTile, so it has to ask for the right itself.
  if (!mayUse(QStringLiteral("Label6"))) return;
  Forms::show(FormName::Gsxxzx);
}
