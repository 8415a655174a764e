// The list box rule of widgets/form/Keys.h on a bare window: an editable list moves from the entry
// its text shows, whatever entry a form left current; F4 opens the focused list rather than a
// shortcut; F4 on an empty list and the Escape after it leave the window as it was.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "widgets/form/DialogKeys.h"
#include "widgets/form/Keys.h"

namespace list_box_keys_test {

// A dialog with one editable list and 取消, shown and active as a person's window is.
struct Window {
  QWidget dialog;
  QComboBox* list = new QComboBox(&dialog);
  QPushButton* cancel = new QPushButton(QStringLiteral("取消"), &dialog);

  explicit Window(const QStringList& entries) {
    keys::answerListKeys();
    list->setEditable(true);
    list->addItems(entries);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QWidget::close);
    dialogkeys::install(&dialog, true);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    list->setFocus();
    QCoreApplication::processEvents();
  }
};

void press(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(to, Qt::Key(key), modifiers);
  QCoreApplication::processEvents();
}

}  // namespace list_box_keys_test

using namespace list_box_keys_test;

class ListBoxKeysTest : public QObject {
  Q_OBJECT
private slots:
  // What the text shows when the keys come, however the form left it; D is Down, U is Up.
  void arrowsMoveFromTheEntryShown_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("current");   // the entry the form left current (-1: none)
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("choices");   // activations told
    const QStringList three{"小学", "中学", "高中"};
    QTest::newRow("emptied as text, Down") << three << 0 << "" << "D" << "小学" << 1;
    QTest::newRow("emptied as text, Down twice") << three << 0 << "" << "DD" << "中学" << 2;
    QTest::newRow("emptied as text, one entry") << QStringList{"个"} << 0 << "" << "D" << "个" << 1;
    QTest::newRow("emptied as text, one entry, Down twice") << QStringList{"个"} << 0 << "" << "DD" << "个" << 1;
    QTest::newRow("emptied past the first, Down") << three << 2 << "" << "D" << "小学" << 1;
    QTest::newRow("no entry current, Down") << three << -1 << "" << "D" << "小学" << 1;
    QTest::newRow("emptied as text, Up chooses nothing") << three << 2 << "" << "U" << "" << 0;
    QTest::newRow("typed a name not listed, Down") << three << 1 << "大学" << "D" << "小学" << 1;
    QTest::newRow("typed a name not listed, Up keeps it") << three << 1 << "大学" << "U" << "大学" << 0;
    QTest::newRow("set to a listed entry, Down") << three << 0 << "中学" << "D" << "高中" << 1;
    QTest::newRow("set to a listed entry, Up") << three << 2 << "中学" << "U" << "小学" << 1;
    QTest::newRow("set with a trailing blank, Down") << three << 0 << "中学 " << "D" << "高中" << 1;
    QTest::newRow("the current entry shown, Down") << three << 1 << "中学" << "D" << "高中" << 1;
    QTest::newRow("the last shown, Down stays") << three << 0 << "高中" << "D" << "高中" << 0;
  }
  void arrowsMoveFromTheEntryShown() {
    QFETCH(QStringList, entries);
    QFETCH(int, current);
    QFETCH(QString, shown);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(int, choices);
    Window w(entries);
    w.list->setCurrentIndex(current);
    w.list->setEditText(shown);
    QSignalSpy chosen(w.list, &QComboBox::activated);
    for (const QChar k : keys) press(w.list, k == u'D' ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(w.list->currentText(), expected);
    if (w.list->findText(expected) >= 0) QCOMPARE(w.list->currentIndex(), w.list->findText(expected));
    QCOMPARE(chosen.count(), choices);
  }

  // F4 on a focused list opens it, though a shortcut of the window wants F4.
  void f4OpensTheFocusedListBeforeAShortcut() {
    Window w({QStringLiteral("车工"), QStringLiteral("钳工")});
    QShortcut shortcut(QKeySequence(Qt::Key_F4), &w.dialog);
    QSignalSpy fired(&shortcut, &QShortcut::activated);
    press(w.list, Qt::Key_F4);
    QVERIFY(w.list->view()->isVisible());
    QCOMPARE(fired.count(), 0);
    press(w.list->view(), Qt::Key_Escape);
    QVERIFY(!w.list->view()->isVisible());
  }

  // F4 and Escape leave the window open with the focus in the list, with entries or none; the
  // next Escape cancels as always.
  void f4AndEscapeKeepTheWindow_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("no entries") << QStringList{};
    QTest::newRow("one entry") << QStringList{"车工"};
  }
  void f4AndEscapeKeepTheWindow() {
    QFETCH(QStringList, entries);
    Window w(entries);
    QSignalSpy cancelled(w.cancel, &QPushButton::clicked);
    press(w.list, Qt::Key_F4);
    QCOMPARE(w.list->view()->isVisible(), !entries.isEmpty());
    press(entries.isEmpty() ? static_cast<QWidget*>(w.list) : w.list->view(), Qt::Key_Escape);
    QCOMPARE(cancelled.count(), 0);
    QVERIFY(w.dialog.isVisible());
    QCOMPARE(QApplication::focusWidget(), w.list);
    press(w.list, Qt::Key_Escape);
    QCOMPARE(cancelled.count(), 1);
  }
};

QTEST_MAIN(ListBoxKeysTest)
#include "ListBoxKeysTest.moc"
