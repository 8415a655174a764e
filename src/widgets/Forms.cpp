#include "widgets/Forms.h"

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include "widgets/Form.h"

namespace Forms {

namespace {
struct Entry {
  Factory factory;
  Kind kind;
};
QHash<QString, Entry>& registry() {
  static QHash<QString, Entry> r;
  return r;
}
QHash<QString, QPointer<QWidget>>& instances() {
  static QHash<QString, QPointer<QWidget>> i;
  return i;
}
QPointer<QWidget> mainWin;
QPointer<QMdiArea> mdi;
}  // namespace

void registerForm(const QString& formName, Factory factory, Kind kind) {
  registry().insert(formName, Entry{std::move(factory), kind});
}

bool isRegistered(const QString& formName) { return registry().contains(formName); }

QWidget* find(const QString& formName) {
  auto it = instances().find(formName);
  if (it == instances().end()) return nullptr;
  if (it->isNull()) {
    instances().erase(it);
    return nullptr;
  }
  return it->data();
}

QWidget* load(const QString& formName) {
  if (QWidget* w = find(formName)) return w;
  auto it = registry().constFind(formName);
  if (it == registry().constEnd()) return nullptr;
  QWidget* w = it->factory();
  if (!w) return nullptr;
  if (w->objectName().isEmpty()) w->setObjectName(formName);
  w->setAttribute(Qt::WA_DeleteOnClose);
  instances().insert(formName, w);
  if (it->kind == Kind::Child && mdi) {
    QMdiSubWindow* sub = mdi->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
  } else if (it->kind == Kind::Dialog && mainWin) {
    // Window-modal to the main window: the main window and its children wait, the dialog stays usable.
    w->setParent(mainWin, Qt::Window);
    w->setWindowModality(Qt::WindowModal);
  }
  runFormLoad(w);
  return w;
}

QWidget* show(const QString& formName) {
  QWidget* w = load(formName);
  if (!w) return nullptr;
  QWidget* frame = w;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
    frame = sub;
    sub->showNormal();
    if (mdi) mdi->setActiveSubWindow(sub);
  }
  w->show();
  frame->raise();
  frame->activateWindow();
  return w;
}

void unload(const QString& formName) {
  QWidget* w = find(formName);
  if (!w) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
    sub->close();
  else
    w->close();
}

void forget(QWidget* form) {
  for (auto it = instances().begin(); it != instances().end();) {
    if (it->data() == form || it->isNull())
      it = instances().erase(it);
    else
      ++it;
  }
}

void unloadAll() {
  const QStringList names = instances().keys();
  for (const QString& n : names) unload(n);
}

void setMainWindow(QWidget* mainWindow, QMdiArea* area) {
  mainWin = mainWindow;
  mdi = area;
}

QWidget* mainWindow() { return mainWin; }

}  // namespace Forms
