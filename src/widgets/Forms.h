#pragma once
// The single default instance of every form, by the form's name.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class QMdiArea;

namespace Forms {
// How a form is shown: a child window of the main window, placed in its work area at its designed
// size (cascading); a window of its own (the login, the main window); or a dialog, which belongs to
// the window it was opened from (the waiting dialog, else the main window), is modal to it and opens
// centred on it.
enum class Kind { Child, Window, Dialog };
using Factory = std::function<QWidget*()>;

void registerForm(const QString& formName, Factory factory, Kind kind = Kind::Child);
bool isRegistered(const QString& formName);
QStringList registeredForms();            // every registered name, sorted
Kind kindOf(const QString& formName);

QWidget* show(const QString& formName);   // create and load on first use, show, activate
QWidget* find(const QString& formName);   // the loaded instance, or nullptr
QWidget* load(const QString& formName);   // create and load on first use, without showing
void unload(const QString& formName);     // close it as its close box would
void forget(QWidget* form);               // the form closed itself
void unloadAll();

void setMainWindow(QWidget* mainWindow, QMdiArea* area);   // nullptr, nullptr when it unloads
QWidget* mainWindow();

template <class T>
T* get() {
  return static_cast<T*>(load(QString::fromLatin1(T::staticMetaObject.className())));
}
template <class T>
T* loaded() {
  return static_cast<T*>(find(QString::fromLatin1(T::staticMetaObject.className())));
}
}  // namespace Forms

// Put once at file scope in a form's .cpp: the build registers the form under its class name.
#define LORVAN_FORM(Class, kind)                                                                    \
  void lorvan_register_form_##Class() {                                                            \
    Forms::registerForm(QStringLiteral(#Class), [] { return static_cast<QWidget*>(new Class); }, kind); \
  }
