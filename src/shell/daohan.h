#pragma once
// The navigation panel: six pages of picture tiles laid out as flow diagrams (purchasing, sales,
// warehouse, production, payroll, business analysis) and a row of shortcut tiles under each page.
#include <QHash>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <functional>

#include "widgets/form/Form.h"

class QFrame;
class QLabel;

class daohan : public Form {
  Q_OBJECT
public:
  daohan();

  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

  // Page switch: 1 purchasing, 5 sales, 14 warehouse, 21 production, 31 payroll, 19 analysis.
  void Label3_Click(int index);
  void Label2_Click();    // close: hide, the panel stays loaded
  void Label7_Click();    // minimise
  void Label29_Click();   // help
  void Label4_Click();    // "与我联系"
  void Label5_Click();    // "技术服务网站"
  void Label6_Click();    // "信息中心"

  void Cg_Click(int index);
  void XSk_Click(int index);
  void Image27_Click(int index);
  void Image14_Click(int index);
  void Image15_Click(int index);
  void I_Click();
  void Image2_Click();
  void Image3_Click();
  void Image4_Click();
  void Image5_Click();
  void Image6_Click();
  void Image7_Click();
  void Image8_Click();
  void Image9_Click();
  void Image10_Click();
  void Image11_Click();
  void Image12_Click();
  void Image18_Click();
  void Image19_Click();
  void Image20_Click();
  void Image21_Click();
  void Image22_Click();
  void Image23_Click();
  void Image24_Click();
  void Image25_Click();

  // The rights of the logged-in user switch a tile (or the "信息中心" link) on or off by its
  // control name; a tile whose form is not part of the program stays off either way.
  void setControlAllowed(const QString& control, bool allowed);

  // The form a tile opens (empty for none), and a tile's click handler run as a click would run
  // it, whatever the tile's enabled state: the handler checks the user's right itself.
  QString tileForm(const QString& control) const { return tiles_.value(control).form; }
  void clickTile(const QString& control);

  int currentPage() const { return page_; }
  QString pictureFile() const { return picture_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  struct Tile {
    QString form;        // the form it opens; empty for the panel's own actions
    QString focus;       // control of the form that gets the focus instead of the form
    QPointer<QLabel> caption;
    QColor hover;        // caption colour while the mouse is over the tile; invalid: none
    bool allowed = true;
  };

  void Form_MouseDown(QPointF at);
  void Form_MouseMove(Qt::MouseButtons buttons, QPointF at);
  void Form_Resize();
  void HideAllPages();
  void ResetShortcutCaptions();
  void CollapseAnalysisGroups();

  void buildHeader();
  void buildPurchasingPage();
  void buildSalesPage();
  void buildWarehousePage();
  void buildProductionPage();
  void buildPayrollPage();
  void buildAnalysisPage();
  void buildShortcuts();

  QFrame* pageFrame(const QString& name, const QRect& geometry);
  QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& geometry, int pixelSize,
                bool bold = false);
  QLabel* picture(QWidget* parent, const QString& name, const QString& file, const QRect& geometry);
  // A clickable control: `open` runs on a click while it is enabled.
  QLabel* tile(QLabel* control, const QString& form, std::function<void()> open, QLabel* caption = nullptr,
               const QColor& hover = QColor(), const QString& focus = QString());
  void hoverResets(QWidget* area, QList<QPointer<QLabel>> captions);
  // A tile of a page: its picture, its caption, and where a click opens the form: the picture
  // itself, or a hot spot laid over it.
  struct PageTile {
    QString picture;
    QRect pictureRect;
    const char* file;
    QString caption;
    QPoint at;
    const char* text;
    const char* form;
    std::function<void()> open;
    QString spot = {};   // empty: the picture takes the click
    QRect spotRect = {};
  };
  // The tiles in their order. With a valid `hover` a caption takes it while the mouse is over its
  // tile and loses it when the mouse is over the page again.
  void pageTiles(QWidget* page, const QList<PageTile>& tiles, int captionSize, const QColor& hover = QColor(),
                 bool boldCaptions = false);
  bool mayUse(const QString& control);
  void openTile(const QString& control);
  QWidget* openForm(const QString& form, const QString& focus = QString());
  void openAsMenuItem(const QString& menuItemName);
  void openGroup(int head);
  void showPage(int index);
  void refreshEnabled(const QString& control);
  void setCaptionColour(QLabel* caption, const QColor& colour);
  QWidget* frameWindow();

  int page_ = 0;
  QString picture_;
  QPixmap background_;
  QPointF dragOrigin_;
  int openGroup_ = 15;   // the analysis group on show, by the Index of its head picture
  QHash<QString, Tile> tiles_;
  QHash<QString, QPointer<QWidget>> controls_;
  QList<QPointer<QLabel>> shortcutCaptions_;   // the captions of the shortcut tiles
};
