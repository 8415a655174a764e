#include "widgets/document/NumberedDocument.h"

#include "core/Session.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/Question.h"
#include "platform/Transaction.h"

namespace docs {

namespace {
const QString kDocumentTip = QStringLiteral("提示");
}

NumberedDocument::NumberedDocument(const DocumentType& type, Page& page, Settings settings)
    : type_(type), page_(page), settings_(std::move(settings)) {}

void NumberedDocument::setViewOnly(bool viewOnly) {
  viewOnly_ = viewOnly;
  page_.showState();
}

void NumberedDocument::enterBrowsing() {
  browsing_ = true;
  page_.showState();
}

void NumberedDocument::renumber() {
  try {
    page_.showNumber(nextNumber(app::mainConnection(), type_, page_.shownDate()).value_or(QString()));
  } catch (const db::DbError& e) {
    ui::msgBox(e.text, kDocumentTip);
  }
}

void NumberedDocument::show(const QString& number, QString* failure) {
  struct Loading {
    bool& flag;
    explicit Loading(bool& f) : flag(f) { flag = true; }
    ~Loading() { flag = false; }
  } loading(loading_);
  page_.showStored(number, failure);
  loaded_ = number;
  loadedDate_ = page_.shownDate();
  page_.showState();
}

bool NumberedDocument::showBefore(const QDate& date, const QString& number) {
  if (!mayClose()) return false;
  page_.showPlace(date, number);
  browseBack();
  return true;
}

void NumberedDocument::previous() {
  if (mayClose()) browseBack();
}

void NumberedDocument::browseBack() {
  // Whatever follows, a document shown this way is never saved again.
  enterBrowsing();
  try {
    const QString before = previousStored(app::mainConnection(), type_, page_.shownDate(), page_.shownNumber());
    if (before.isEmpty()) {
      ui::msgBox(QStringLiteral("已到最前单！"), kDocumentTip);
      page_.atFirst();
      return;
    }
    show(before);
  } catch (const db::DbError& e) {
    ui::msgBox(settings_.readFailure + e.text, kDocumentTip);
  }
}

void NumberedDocument::next(bool asked) {
  if (!asked && !mayClose()) return;
  try {
    const QString after = nextStored(app::mainConnection(), type_, page_.shownDate(), page_.shownNumber());
    if (!after.isEmpty()) {
      enterBrowsing();
      show(after);
      return;
    }
    page_.backToNew();
    renumber();
    browsing_ = false;
    loaded_.clear();
    page_.showState();
    page_.newDocumentShown();
    ui::msgBox(QStringLiteral("已到最后单！"), kDocumentTip);
  } catch (const db::DbError& e) {
    ui::msgBox(settings_.readFailure + e.text, kDocumentTip);
  }
}

bool NumberedDocument::renumberAgreed(const QString& renewed) {
  page_.showNumber(renewed);
  const ui::Answer a =
      ui::msgBox(renumberQuestion(), kDocumentTip, settings_.renumberOkCancel ? ui::Buttons::OkCancel : ui::Buttons::YesNo);
  return a == ui::Answer::Yes || a == ui::Answer::Ok;
}

std::optional<NumberedDocument::SaveEnd> NumberedDocument::settleUnknown() {
  if (unknown_.isEmpty()) return std::nullopt;
  try {
    if (!isStored(app::mainConnection(), unknown_)) {
      unknown_.clear();
      return std::nullopt;
    }
  } catch (const db::DbError& e) {
    ui::msgBox(unknownOutcome(QStringLiteral("保存"), unknown_, e.text), QStringLiteral("保存"));
    return SaveEnd::Stopped;
  }
  const QString number = std::exchange(unknown_, QString());
  ui::msgBox(QStringLiteral("单据 %1 已经保存，不再重复保存。").arg(number), QStringLiteral("保存"));
  return finish({SaveOutcome::Saved, number, {}, {}});
}

NumberedDocument::SaveEnd NumberedDocument::finish(const SaveOutcome& out) {
  unknown_.clear();
  switch (out.status) {
    case SaveOutcome::Saved:
      break;
    case SaveOutcome::Declined:
      page_.showNumber(out.number);
      return SaveEnd::Declined;
    case SaveOutcome::Refused:
    case SaveOutcome::Failed:
      // Nothing was stored: the window stays open with its lines to be mended.
      if (!out.message.isEmpty()) ui::msgBox(out.message, out.title);
      return SaveEnd::Stopped;
    case SaveOutcome::Unknown:
      // It may stand: the lines stay, and the next save asks the index before it stores anything.
      unknown_ = out.number;
      if (!out.message.isEmpty()) ui::msgBox(out.message, out.title);
      return SaveEnd::Stopped;
  }
  // Stored: from here on these lines are never offered for another save, whatever the refresh meets.
  QString failure;
  if (page_.resetLines(&failure)) {
    // The next serial of the same day, without a look-up; the next save re-checks it.
    page_.showNumber(numberAfter(out.number).value_or(QString()));
    page_.readyForNext();
    page_.newDocumentShown();
    return SaveEnd::Saved;
  }
  ui::msgBox(QStringLiteral("单据已保存为 ") + out.number + QStringLiteral("，但刷新单据失败：") + failure,
             QStringLiteral("保存"));
  page_.showNumber(out.number);
  enterBrowsing();
  failure.clear();
  try {
    show(out.number, &failure);
  } catch (const db::DbError& e) {
    failure = e.text;
  }
  if (!failure.isEmpty()) {
    // Told once above.
    loaded_.clear();
    page_.dropLines();
  }
  return SaveEnd::Saved;
}

namespace {
// A delete that failed: told, unless its COMMIT went out with the answer lost and the index shows the
// document gone once the connection is back (then it was deleted after all).
bool erasedAfterAll(const QString& number, const db::DbError& e) {
  if (e.outcomeUnknown) {
    try {
      if (!isStored(app::mainConnection(), number)) return true;
    } catch (const db::DbError& again) {
      ui::msgBox(unknownOutcome(QStringLiteral("删除"), number, again.text), QStringLiteral("删除"));
      return false;
    }
  }
  ui::msgBox(QStringLiteral("删除失败：") + e.text, QStringLiteral("删除"));
  return false;
}
}  // namespace

bool NumberedDocument::erase(const QString& number, const std::function<void(db::Connection&)>& eraseIn,
                             const std::function<bool()>& ready) {
  if (ui::msgBox(QStringLiteral("您真的要删除吗？"), QStringLiteral("删除"), ui::Buttons::YesNo, ui::Answer::No) !=
      ui::Answer::Yes)
    return false;
  if (ready && !ready()) return false;
  try {
    db::Connection& business = app::mainConnection();
    db::Transaction tx(business);
    eraseIn(business);
    tx.commit();
  } catch (const Refusal& r) {
    for (const auto& [text, title] : r.before) ui::msgBox(text, title);
    if (!r.message.isEmpty()) ui::msgBox(r.message, r.title);
    return false;
  } catch (const db::DbError& e) {
    if (!erasedAfterAll(number, e)) return false;
  }
  const QDate date = loaded_ == number ? loadedDate_ : page_.shownDate();
  loaded_.clear();
  QString failure;
  if (page_.resetLines(&failure)) {
    page_.showPlace(date, number);
    browseBack();
    return true;
  }
  // The document is gone: it never stays on screen as something to delete or save again.
  ui::msgBox(QStringLiteral("单据") + number + QStringLiteral("已删除，但刷新单据失败：") + failure, QStringLiteral("删除"));
  page_.dropLines();
  return true;
}

bool NumberedDocument::holdsUnsaved() const { return !browsing_ && !closingAsked_ && page_.hasUnsavedLines(); }

bool NumberedDocument::mayClose() const {
  // A new document with lines entered is not dropped without a word.
  if (!holdsUnsaved()) return true;
  return ui::msgBox(QStringLiteral("单据尚未保存，确实要关闭吗？"), kDocumentTip, ui::Buttons::YesNo, ui::Answer::No) ==
         ui::Answer::Yes;
}

}  // namespace docs
