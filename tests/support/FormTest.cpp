/*
 * Builds the databases and dialog driver a form test runs on, takes them down again once the forms
 * are gone, and checks that an injected fault reached the user.
 */
#include "support/FormTest.h"

#include <QCoreApplication>
#include <QEvent>

#include "app/RegisterForms.h"
#include "widgets/form/Forms.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"

namespace testing {

void FormTest::initTestCase() { registerAllForms(); }

void FormTest::startForms() {
  dbs = new TestDatabases;
  dbs->installAsAppState();
  driver = new ScriptedDriver;
}

void FormTest::endForms() {
  Forms::unloadAll();
  QCoreApplication::processEvents();
  // processEvents can leave deferred deletions pending, so they are forced here, while the driver
  // and databases still exist.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete driver;
  driver = nullptr;
  delete dbs;
  dbs = nullptr;
}

bool FormTest::faultShown(const QString& prefix) const {
  db::Connection::disarmFaults();
  const QString text = driver->lastText();
  return db::Connection::faultFired() && text.startsWith(prefix) && text.contains(QStringLiteral("模拟故障"));
}

}  // namespace testing
