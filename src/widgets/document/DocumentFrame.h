#pragma once
// The pieces every document window shares, whatever its lines hold (goods in DocumentForm, settled
// documents in SettlementForm): the bar of links, the partner list, and the print step.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include "core/Protocols.h"
#include "widgets/document/LineBuffer.h"
#include "widgets/document/NumberedDocument.h"

class QBoxLayout;
class QComboBox;
class DateBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace docs {

// A link of the bar: flat, dark olive, blue and framed while the mouse is over it.
QPushButton* linkButton(QWidget* parent, const QString& name, const QString& caption);

// The bar at the top of a document window: previous (Image2, Label9), next (Label10, Image3),
// print (Image1, Label11) and export. The buttons belong to `form`; the caller connects them.
struct LinkBar {
  QHBoxLayout* layout = nullptr;
  QPushButton *Image2 = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Image3 = nullptr, *Image1 = nullptr,
              *Label11 = nullptr, *exportLink = nullptr;
  // A further link of the document's own, placed before the export link.
  QPushButton* add(QWidget* form, const QString& name, const QString& caption) const;
  // Connects the links (each with its picture) to the form's handlers.
  template <class F>
  void connectTo(F* form, void (F::*previous)(), void (F::*next)(), void (F::*print)(), void (F::*exportGrid)()) const;
};
LinkBar buildLinkBar(QWidget* form, const QString& exportName);

// Reads the buffer's lines into `shown`. Lines that cannot be read back are not shown as if they
// were still there: `shown` is emptied, the user told (or, with `failure`, the reason left there)
// and false returned.
bool readLines(const LineBuffer& buffer, QList<Line>& shown, QString* failure = nullptr);

// A button of the form's button row, named as the control it is.
QPushButton* addButton(QWidget* form, QBoxLayout* row, const QString& name, const QString& text);

// The document's title (Label1).
QLabel* titleLabel(QWidget* form, const QString& text);
// Closes the form as its close box would: its MDI frame when it has one.
void closeFrame(QWidget* form);

// A window's date picker and number box as its numbered-document controller sees them.
class DatedPage : public NumberedDocument::Page {
protected:
  void showDateAndNumberIn(DateBox* date, QLineEdit* number) {
    date_ = date;
    number_ = number;
  }
  QDate shownDate() const override;
  QString shownNumber() const override;
  void showNumber(const QString& number) override;
  void showPlace(const QDate& date, const QString& number) override;

private:
  DateBox* date_ = nullptr;
  QLineEdit* number_ = nullptr;
};

class DocumentKeys;

// A document window whose life one NumberedDocument keeps: the window interface's browsing and
// unsaved-lines calls go straight to it. The window names its document in its constructor, and
// from then on one DocumentKeys walks it: each new document starts in its first box.
class NumberedWindow : public DocumentFormInterface, protected DatedPage {
public:
  void QianDan() override { life_->previous(); }
  bool showBefore(const QDate& date, const QString& number) override { return life_->showBefore(date, number); }
  void setViewOnly(bool viewOnly) override { life_->setViewOnly(viewOnly); }
  bool holdsUnsavedLines() const override { return life_->holdsUnsaved(); }
  bool browsing() const { return life_->browsing(); }

protected:
  DocumentKeys& keepLifeIn(NumberedDocument& doc, QWidget* window);
  void newDocumentShown() override;

private:
  NumberedDocument* life_ = nullptr;
  DocumentKeys* walker_ = nullptr;
};

// Fills a partner list from its query (the form's own fixed text): the first column of every row,
// trimmed, after `newEntry` and a separator when one is given. Throws db::DbError.
void fillPartnerList(QComboBox* list, const QString& query, const QString& newEntry = {});
QString partnerSeparator();

// The print step: overwrites the given columns of the one print header row of the working
// database's `headerTable` (prin, XSPrint), creating the row when it is missing, and shows the
// layout, whose command reads that row above the document's line buffer. Nothing else is written.
// A failure is shown; returns false then.
bool printThrough(const QString& headerTable, const QList<QPair<QString, QVariant>>& columns, const QString& layoutName);

// What a document's paper would leave for a hand to write in, by caption: a line column bound to
// no field, or a total ("合计") bound to none. A document prints its own figures, so a print
// through such a layout fails loudly in a debug build.
QStringList blankFigures(const QString& layoutName);

}  // namespace docs

#include <QPushButton>

template <class F>
void docs::LinkBar::connectTo(F* form, void (F::*previous)(), void (F::*next)(), void (F::*print)(),
                              void (F::*exportGrid)()) const {
  QObject::connect(Label9, &QPushButton::clicked, form, previous);
  QObject::connect(Image2, &QPushButton::clicked, form, previous);
  QObject::connect(Label10, &QPushButton::clicked, form, next);
  QObject::connect(Image3, &QPushButton::clicked, form, next);
  QObject::connect(Label11, &QPushButton::clicked, form, print);
  QObject::connect(exportLink, &QPushButton::clicked, form, exportGrid);
}
