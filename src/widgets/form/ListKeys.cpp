// The list box words of widgets/form/Keys.h, answered for every window of the application.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>

#include "widgets/form/Keys.h"

namespace keys {

namespace {

bool opensList(const QKeyEvent* key) {
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  return (key->key() == Qt::Key_F4 && !mods) || (key->key() == Qt::Key_Down && mods == Qt::AltModifier);
}

// The entry an editable list's text shows, -1 when it shows none of them. Forms empty or set the
// text alone (setEditText), so the current entry may be one the text no longer shows.
int shownEntry(const QComboBox* list) {
  const QString text = list->currentText();
  if (list->currentIndex() >= 0 && list->itemText(list->currentIndex()) == text) return list->currentIndex();
  const int at = list->findText(text);
  return at >= 0 || text.trimmed() == text ? at : list->findText(text.trimmed());
}

// Down or Up in a closed editable list: the list moves from the entry shown, as Qt moves from the
// current one. False when the key is taken (Up from before the first chooses nothing).
bool fromShownEntry(QComboBox* list, bool down) {
  const int shown = shownEntry(list);
  if (shown == list->currentIndex()) return true;
  if (shown < 0 && !down) return false;
  if (list->count() > 0) {
    const QSignalBlocker quiet(list);   // only the entry moved to is told
    list->setCurrentIndex(shown);
  }
  return true;
}

class ListKeys : public QObject {
public:
  using QObject::QObject;
  QPointer<QWidget> showedNothing;   // the box whose list had nothing to show

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) showedNothing.clear();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !watched->isWidgetType()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    auto* list = qobject_cast<QComboBox*>(controlOf(static_cast<QWidget*>(watched)));
    const bool closed = list && list->isEnabled() && !list->view()->isVisible();
    if (type == QEvent::ShortcutOverride) {
      if (!closed || !opensList(key)) return false;
      key->accept();   // the list's key, not a shortcut's
      return true;
    }
    if (showedNothing && !opensList(key)) {
      const bool taken = watched == showedNothing && key->key() == Qt::Key_Escape && !(key->modifiers() & ~Qt::KeypadModifier);
      showedNothing.clear();
      if (taken) return true;
    }
    if (!closed) return false;
    if (opensList(key)) {
      if (list->count() == 0) showedNothing = list;
      return false;
    }
    const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
    if (plain && list->isEditable() && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up))
      return !fromShownEntry(list, key->key() == Qt::Key_Down);
    return false;
  }
};

QPointer<ListKeys>& listKeys() {
  static QPointer<ListKeys> keys;
  return keys;
}

}  // namespace

void answerListKeys() {
  if (listKeys() || !qApp) return;
  listKeys() = new ListKeys(qApp);
  qApp->installEventFilter(listKeys());
}

void listShowedNothing(QWidget* box) {
  answerListKeys();
  if (listKeys()) listKeys()->showedNothing = box;
}

}  // namespace keys
