#include "shell/OpenDocument.h"

#include <QSqlQuery>

#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "core/Session.h"
#include "core/DocumentIndex.h"
#include "widgets/form/Forms.h"
#include "shell/MenuTable.h"
#include "shell/ModuleRights.h"
#include "core/Protocols.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/report/ReportWindow.h"

namespace {

// The stored date of the document with exactly this number, or an invalid date.
QDate storedDate(const QString& docNo) {
  if (!app::session().hasBusiness()) return {};
  db::Connection& c = app::mainConnection();
  try {
    QSqlQuery q = c.select(QStringLiteral("select 日期 from SearchDG where rtrim(单号) = rtrim(?)"), {docNo});
    if (!q.next()) return {};
    return QDate::fromString(q.value(0).toString().trimmed(), QStringLiteral("yyyy/MM/dd"));
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
    return {};   // the form's own search still runs, from the caller's date
  }
}

// The number box text that makes the previous-document search land on `docNo`: the next serial;
// past serial 9999, a text that sorts right after the number and before the next day's numbers.
QString searchFrom(const QString& docNo) {
  return docs::numberAfter(docNo).value_or(docNo.trimmed() + QLatin1Char('~'));
}

}  // namespace

QWidget* ShowDocument(QWidget* form, const QDate& date, const QString& docNo) {
  auto* document = dynamic_cast<DocumentFormInterface*>(form);
  if (!document) return nullptr;
  const QString name = form->objectName();

  showForm(name, MenuOpen::Show);

  // The form's previous-document search finds the latest number before Text1 dated on or before
  // DTPicker1. Found by its exact number, the document's own date makes it that one. Over unsaved
  // lines the form asks first; kept, they stay as they were, rights and all.
  const QDate stored = storedDate(docNo);
  if (!document->showBefore(stored.isValid() ? stored : date, searchFrom(docNo))) return form;

  // Reached without the menu, the form still answers to the user's rights: view only without them.
  document->setViewOnly(!rights::mayUseForm(name));
  return form;
}

QWidget* OpenDocument(const QString& prefix, const QDate& date, const QString& docNo) {
  for (const docs::DocumentType& type : docs::documentTypes()) {
    if (type.prefix != prefix) continue;
    QWidget* form = Forms::load(type.form);
    return form ? ShowDocument(form, date, docNo) : nullptr;
  }
  return nullptr;
}

// Every report window opens the documents of its rows by this route.
LORVAN_REPORTS(OpenDocument) { ReportWindow::setDocumentRoute(OpenDocument); }
