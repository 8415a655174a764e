/*
 * Builds the about box once, in the constructor, as a column of labels filled from the maker
 * functions with a close button beneath. One helper makes the labels and can hide a line whose
 * detail is empty. The button closes the form; the link goes to openMakerSite().
 */
#include "shell/AllGY.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/form/Forms.h"
#include "shell/Help.h"

LORVAN_FORM(AllGY, Forms::Kind::Dialog)

namespace {
// A line of the box; a line whose value is missing is left out.
QLabel* line(QWidget* parent, const QString& name, const QString& text, bool shown = true) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  // The label already has its parent, so showing it opens no window of its own; a hidden label
  // takes no room in the layout.
  l->setVisible(shown);
  return l;
}
}  // namespace

AllGY::AllGY() {
  setWindowTitle(QStringLiteral("关于"));
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(line(this, QStringLiteral("Label2(0)"), QStringLiteral("版本：岱屿　网络版")));
  layout->addWidget(line(this, QStringLiteral("Label2(1)"), QStringLiteral("2002年8月20日")));
  layout->addWidget(line(this, QStringLiteral("Label4"), maker::company()));
  layout->addWidget(line(this, QStringLiteral("Label5"), QStringLiteral("咨询电话：") + maker::phones(),
                         !maker::phones().isEmpty()));
  layout->addWidget(line(this, QStringLiteral("Label6"), QStringLiteral("E-mail：") + maker::email(),
                         !maker::email().isEmpty()));

  const QString site = maker::site();
  // arg() fills both %1 marks, target and visible text, from the one escaped address, so a quote
  // or an ampersand in it cannot break the tag.
  Label3 = line(this, QStringLiteral("Label3"),
                QStringLiteral("<a href=\"%1\">%1</a>").arg(site.toHtmlEscaped()), !site.isEmpty());
  Label3->setTextFormat(Qt::RichText);
  Label3->setOpenExternalLinks(false);   // opened through the desktop services seam
  Label3->setCursor(Qt::PointingHandCursor);
  layout->addWidget(Label3);

  QLabel* notice = line(this, QStringLiteral("Label1"), maker::notice());
  notice->setWordWrap(true);
  layout->addWidget(notice);

  Command1 = new QPushButton(QStringLiteral("关闭"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  layout->addWidget(Command1, 0, Qt::AlignRight);

  connect(Command1, &QPushButton::clicked, this, &AllGY::Command1_Click);
  // The address the signal carries is dropped, as openMakerSite() reads maker::site() itself.
  connect(Label3, &QLabel::linkActivated, this, &AllGY::Label3_Click);
  setMinimumWidth(360);
}

void AllGY::Command1_Click() { close(); }

void AllGY::Label3_Click() { openMakerSite(); }
