#pragma once
// The single default instance of every form, by the form's name.
#include <QtCore/qobjectdefs.h>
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

// By name, for names that come from data (the menu, document types, report settings). A name that
// no form is registered under is a fault: it stops a debug build and every test at once.
QWidget* show(const QString& formName);   // create and load on first use, show, activate
QWidget* find(const QString& formName);   // the loaded instance, or nullptr
QWidget* load(const QString& formName);   // create and load on first use, without showing
void unload(const QString& formName);     // close it as its close box would
void activate(QWidget* form);             // a loaded form: shown and activated as show() does
void forget(QWidget* form);               // the form closed itself
void unloadAll();

void setMainWindow(QWidget* mainWindow, QMdiArea* area);   // nullptr, nullptr when it unloads
QWidget* mainWindow();

// Typed access: a form class is registered under its class name, so the compiler checks the name.
template <class T>
QString nameOf() {
  static_assert(QtPrivate::HasQ_OBJECT_Macro<T>::Value, "a form class needs Q_OBJECT to be found by its type");
  return QString::fromLatin1(T::staticMetaObject.className());
}
template <class T>
T* get() {
  return static_cast<T*>(load(nameOf<T>()));
}
template <class T>
T* show() {
  return static_cast<T*>(show(nameOf<T>()));
}
template <class T>
T* loaded() {
  return static_cast<T*>(find(nameOf<T>()));
}
template <class T>
void unload() {
  unload(nameOf<T>());
}
}  // namespace Forms

namespace Forms {
// A form that registers by a route of its own, which checks its definition first (a document:
// LORVAN_DOCUMENT), says so by this member type; LORVAN_FORM refuses it.
template <class T>
concept RegistersChecked = requires { typename T::ChecksAsItRegisters; };

// Thrown by such a route when the definition is wrong, in every build: the form is not registered
// and the program does not start with it. `form` names it, `problems` says what is wrong.
struct RefusedDefinition {
  QString form;
  QStringList problems;
};
}  // namespace Forms

// Put once at file scope in a form's .cpp: the build registers the form under its class name.
#define LORVAN_FORM(Class, kind)                                                                    \
  static_assert(!Forms::RegistersChecked<Class>, #Class " registers by its own checked route");     \
  void lorvan_register_form_##Class() {                                                            \
    Forms::registerForm(QStringLiteral(#Class), [] { return static_cast<QWidget*>(new Class); }, kind); \
  }
