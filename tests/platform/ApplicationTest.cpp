// An exception that escapes a handler is shown as a message, and the program runs on.
#include <QtTest>

#include <QPushButton>
#include <stdexcept>

#include "platform/Application.h"
#include "platform/Connection.h"
#include "support/ScriptedDriver.h"

class ApplicationTest : public QObject {
  Q_OBJECT
private slots:
  void escapedExceptionsAreShown() {
    QVERIFY(qobject_cast<ui::Application*>(qApp));
    testing::ScriptedDriver driver;
    QPushButton button(QStringLiteral("试"));
    int presses = 0;
    QObject::connect(&button, &QPushButton::clicked, [&presses] {
      ++presses;
      if (presses == 1) throw db::DbError(QStringLiteral("数据库未连接"));
      if (presses == 2) throw std::runtime_error("bad");
    });
    button.show();
    for (int i = 0; i < 3; ++i) QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(presses, 3);
    QCOMPARE(driver.texts(), (QStringList{"操作失败：数据库未连接", "操作失败：bad"}));
    // Timers and posted events go through the same net.
    QTimer::singleShot(0, [] { throw db::DbError(QStringLiteral("定时")); });
    QTRY_COMPARE(driver.lastText(), QStringLiteral("操作失败：定时"));
  }
};

QTEST_MAIN(ApplicationTest)
#include "ApplicationTest.moc"
