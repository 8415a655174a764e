#pragma once
// Base of the tests that drive forms: every form registered once, and for every test function
// fresh databases and a scripted dialog driver, with every form unloaded after it. A test that
// seeds rows has its own init() that calls startForms() first.
#include <QObject>
#include <QString>

namespace testing {

class TestDatabases;
class ScriptedDriver;

class FormTest : public QObject {
  Q_OBJECT
protected:
  void startForms();
  void endForms();
  // Disarms the injected fault; true when it fired and the last message shown starts with `prefix`
  // followed by the fault's text.
  bool faultShown(const QString& prefix) const;
  TestDatabases* dbs = nullptr;
  ScriptedDriver* driver = nullptr;

private slots:
  void initTestCase();
  void init() { startForms(); }
  void cleanup() { endForms(); }
};

}  // namespace testing
