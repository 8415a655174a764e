#pragma once
// The life of a numbered document, without a widget: the next free number of the shown date,
// browsing the saved ones back and forth, what a save's outcome leaves on the window, deleting the
// shown one, view-only, and the question before unsaved lines are dropped. A window (a goods
// document, a settlement, a pay sheet) implements Page to show what the controller decides.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "core/DocumentIndex.h"

namespace db {
class Connection;
}

namespace docs {

class NumberedDocument {
public:
  struct Page {
    virtual ~Page() = default;
    virtual QDate shownDate() const = 0;
    virtual QString shownNumber() const = 0;
    virtual void showNumber(const QString& number) = 0;
    // Puts the window on this date and number without asking for a new number.
    virtual void showPlace(const QDate& date, const QString& number) = 0;
    // Shows the saved document `number` with its date and number; throws db::DbError. A failed
    // refresh of its lines is told, or with `failure` left there.
    virtual void showStored(const QString& number, QString* failure) = 0;
    // The controls follow browsing and view-only.
    virtual void showState() = 0;
    // Blank lines of a new document shown; false with the reason.
    virtual bool resetLines(QString* failure) = 0;
    // Not even readable: no lines, nothing more offered for them.
    virtual void dropLines() = 0;
    // After a save: the window made ready for the next document (the lines are blank again).
    virtual void readyForNext() {}
    // Browsing ran past the last one: blank lines, today's date and empty fields; throws db::DbError.
    virtual void backToNew() = 0;
    // A new document stands ready for typing (after a save, or browsing past the last one).
    virtual void newDocumentShown() {}
    // Browsing met the first saved one.
    virtual void atFirst() {}
    virtual bool hasUnsavedLines() const = 0;
  };

  struct Settings {
    QString readFailure;   // ahead of a failed browse's reason
    bool renumberOkCancel = false;   // the renumber question with OK/Cancel instead of Yes/No
  };

  NumberedDocument(const DocumentType& type, Page& page, Settings settings);

  const DocumentType& type() const { return type_; }
  bool browsing() const { return browsing_; }
  bool viewOnly() const { return viewOnly_; }
  bool mayChange() const { return !browsing_ && !viewOnly_; }
  // A saved document is being shown: the date's change asks for no new number.
  bool loading() const { return loading_; }
  // The saved document shown, as loaded (empty: none).
  const QString& loadedNumber() const { return loaded_; }

  void setViewOnly(bool viewOnly);
  void enterBrowsing();
  // The next free number of the shown date; a full day leaves it empty and the save refuses.
  void renumber();
  // Browsing: the saved one before or after the shown one, or the one before `number` of `date`.
  // Over a new document's unsaved lines each asks first, as closing does; its 否 leaves the window
  // as it was (showBefore then returns false).
  void previous();
  // `asked`: the question about unsaved lines was put (and answered yes) by the window already.
  void next(bool asked = false);
  bool showBefore(const QDate& date, const QString& number);

  // Asked when a save meets a number taken meanwhile: the renewed number is shown.
  bool renumberAgreed(const QString& renewed);
  enum class SaveEnd { Saved, Declined, Stopped };
  // Shows what a save came to: the window ready for the next document, or the renewed number
  // declined, or the message of a refused or failed save (the lines stay to be mended), or of one
  // whose outcome could not be known.
  SaveEnd finish(const SaveOutcome& outcome);
  // Before a save: when the last save's outcome could not be known, the index is asked first, so
  // the same lines are never stored twice. A stored one ends as saved; a look-up that fails again
  // is told and stops the save; otherwise (nothing, or not stored) the save goes on.
  std::optional<SaveEnd> settleUnknown();

  // Deletes the shown saved document `number`: asks first (default no), runs `erase` in one
  // transaction, and shows the one before it. `ready`, when given, checks the header after the
  // question. False when nothing was deleted.
  bool erase(const QString& number, const std::function<void(db::Connection&)>& erase,
             const std::function<bool()>& ready = {});

  // Leaving was chosen: no question about unsaved lines.
  void leaving() { closingAsked_ = true; }
  // The window may close or show another document: nothing unsaved, or the user agreed to drop it.
  bool mayClose() const;
  // Closing would ask first: a new document with lines entered, not yet agreed to be dropped.
  bool holdsUnsaved() const;

private:
  void show(const QString& number, QString* failure = nullptr);
  void browseBack();

  const DocumentType& type_;
  Page& page_;
  Settings settings_;
  bool browsing_ = false;
  bool viewOnly_ = false;
  bool loading_ = false;
  bool closingAsked_ = false;
  QString loaded_;
  QDate loadedDate_;
  QString unknown_;   // the number of a save whose outcome could not be known
};

}  // namespace docs
