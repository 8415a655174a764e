#include "widgets/form/Forms.h"
#include "widgets/form/FormFocus.h"

#include <QApplication>
#include <QHash>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QAbstractItemView>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <optional>

#include "widgets/form/ColumnWidths.h"
#include "widgets/form/Keys.h"
#include "widgets/form/DialogKeys.h"
#include "widgets/form/Form.h"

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

// Dynamic properties the registry keeps on a form's frame.
constexpr char kAskedPos[] = "lorvanAskedPos";   // where a child form asked to stand while loading
constexpr char kOwnFrame[] = "lorvanOwnFrame";   // the child form placed its frame itself
constexpr char kPlaced[] = "lorvanPlaced";       // the frame has had its first placement
constexpr char kPlacedAt[] = "lorvanPlacedAt";   // where the registry last put a window
constexpr char kSizedByHand[] = "lorvanSizedByHand";   // the person resized the frame: it keeps that size

// The size a form was designed at: what it resized itself to, else what its layout asks for,
// never below its minimum.
QSize designedSize(QWidget* w) {
  QSize s = w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint();
  if (!s.isValid()) s = w->size();
  return s.expandedTo(w->minimumSizeHint()).expandedTo(w->minimumSize());
}

// Keeps `frame` inside `area`: no larger than it (unless its minimum is) and fully visible.
void fitInto(QWidget* frame, const QRect& area) {
  if (area.isEmpty()) return;
  QSize size = frame->size().boundedTo(area.size());
  size = size.expandedTo(frame->minimumSizeHint().boundedTo(area.size())).expandedTo(frame->minimumSize());
  if (size != frame->size()) frame->resize(size);
  // A top-level window's position is its frame's; the size excludes the title bar the window
  // manager adds, so leave room for it.
  QSize outer = size;
  if (frame->isWindow()) outer += QSize(0, frame->style()->pixelMetric(QStyle::PM_TitleBarHeight));
  QPoint p = frame->pos();
  p.setX(std::clamp(p.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
  p.setY(std::clamp(p.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
  if (p != frame->pos()) frame->move(p);
}

// Steps a new child window down and right while another visible one starts at the same place.
QPoint cascade(QPoint at, QMdiSubWindow* self) {
  const int step = std::max(20, self->style()->pixelMetric(QStyle::PM_TitleBarHeight));
  for (int i = 0; i < 30; ++i) {
    bool taken = false;
    for (QMdiSubWindow* other : self->mdiArea()->subWindowList())
      if (other != self && other->isVisible() && (other->pos() - at).manhattanLength() < step / 2) taken = true;
    if (!taken) break;
    at += QPoint(step, step);
  }
  return at;
}

void placeChild(QMdiSubWindow* sub) {
  QWidget* w = sub->widget();
  QMdiArea* area = sub->mdiArea();
  if (!w || !area) return;
  if (!sub->property(kOwnFrame).toBool()) {
    QSize extra = sub->sizeHint() - w->sizeHint();
    if (!w->sizeHint().isValid() || extra.width() < 0 || extra.height() < 0) extra = QSize(8, 30);
    sub->resize(designedSize(w) + extra);
    sub->move(cascade(w->property(kAskedPos).isValid() ? w->property(kAskedPos).toPoint() : QPoint(0, 0), sub));
  }
  // The frame's own panels are placed while the main window is still hidden; its area has no size yet.
  if (area->isVisible()) fitInto(sub, area->viewport()->rect());
}

bool shownNormal(const QMdiSubWindow* sub) {
  return sub->isVisible() && !(sub->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
}

// How much wider the form must be for its widest-lacking grid to show all its visible columns.
int columnsShortfall(QWidget* form) {
  if (QLayout* l = form->layout()) l->activate();
  int shortfall = 0;
  for (QAbstractItemView* view : form->findChildren<QAbstractItemView*>())
    if (view->isVisibleTo(form) && view->model() && view->model()->columnCount() > 0 && view->window() == form->window())
      shortfall = std::max(shortfall, widthShowingAllColumns(view) - view->width());
  return shortfall;
}

// Where a window can grow no further, its grids narrow the columns wider than what they show.
void narrowShortGrids(QWidget* form) {
  if (columnsShortfall(form) <= 0) return;
  for (QAbstractItemView* view : form->findChildren<QAbstractItemView*>())
    if (view->isVisibleTo(form) && view->model() && view->window() == form->window() && widthShowingAllColumns(view) > view->width())
      narrowColumnsToFit(view);
}

// A restored child window grows until its grids show all their visible columns: up to the work
// area, keeping its place while it still fits there; where they cannot fit, it is maximized. A
// window the person sized keeps that size.
void showColumns(QMdiSubWindow* sub) {
  QWidget* form = sub->widget();
  QMdiArea* area = sub->mdiArea();
  if (!form || !area || !area->isVisible() || sub->isMinimized() || !sub->isVisible() || form->property("lorvanBackdrop").toBool())
    return;
  if (sub->isMaximized() || sub->property(kSizedByHand).toBool()) return narrowShortGrids(form);
  const QRect room = area->viewport()->rect();
  int shortfall = columnsShortfall(form);
  // A window whose grids take a share of its width needs a step or two.
  for (int step = 0; step < 6 && shortfall > 0; ++step) {
    const QRect before = sub->geometry();
    if (before.width() + shortfall > room.width()) {
      sub->showMaximized();
      // A grid that keeps its width gains nothing by it.
      if (columnsShortfall(form) >= shortfall) sub->showNormal();
      break;
    }
    QRect g = before;
    g.setWidth(g.width() + shortfall);
    if (g.right() > room.right()) g.moveRight(room.right());
    sub->setGeometry(g);
    const int after = columnsShortfall(form);
    if (after >= shortfall) {
      sub->setGeometry(before);
      break;
    }
    shortfall = after;
  }
  narrowShortGrids(form);
}

// A dialog, picker or chooser grows the same way, centred where it stood, up to the screen.
void showDialogColumns(QWidget* dialog) {
  if (!dialog->property(kSizedByHand).toBool() && !dialog->isMaximized()) {
    QScreen* screen = dialog->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    int shortfall = columnsShortfall(dialog);
    for (int step = 0; step < 6 && shortfall > 0 && dialog->width() + shortfall <= available.width(); ++step) {
      const QRect before = dialog->geometry();
      dialog->setGeometry(before.adjusted(-shortfall / 2, 0, shortfall - shortfall / 2, 0));
      fitInto(dialog, available);
      const int after = columnsShortfall(dialog);
      if (after >= shortfall) {
        dialog->setGeometry(before);
        break;
      }
      shortfall = after;
    }
    dialog->setProperty(kPlacedAt, dialog->pos());
  }
  narrowShortGrids(dialog);
}

void showColumnsOfGrid(QAbstractItemView* view) {
  for (QWidget* w = view->parentWidget(); w; w = w->parentWidget()) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
      if (sub->property(kPlaced).toBool()) showColumns(sub);
      return;
    }
    if (w->isWindow()) {
      if (w->property(kPlaced).toBool() && w->isVisible()) showDialogColumns(w);
      return;
    }
  }
}

// A child form marked "lorvanBackdrop" (the navigation panel) stays behind the documents: it is
// handed the front only when no other window can take it.
bool isBackdrop(const QMdiSubWindow* sub) {
  return sub && sub->widget() && sub->widget()->property("lorvanBackdrop").toBool();
}

// The window a child window was opened from: the one in front when it first showed (the backdrop
// opens windows without owning them).
struct OpenedFrom : QObject {
  OpenedFrom(QMdiSubWindow* sub, QMdiSubWindow* from) : QObject(sub), opener(from) {}
  QPointer<QMdiSubWindow> opener;
};

QMdiSubWindow* openerOf(const QMdiSubWindow* sub) {
  for (QObject* o : sub->children())
    if (auto* from = dynamic_cast<OpenedFrom*>(o)) return from->opener;
  return nullptr;
}

void rememberOpener(QMdiSubWindow* sub, QMdiSubWindow* front) {
  if (front && front != sub && !isBackdrop(front) && !openerOf(sub)) new OpenedFrom(sub, front);
}

// Whether `sub` was opened from `owner`, directly or through windows opened from it.
bool openedFrom(const QMdiSubWindow* sub, const QMdiSubWindow* owner) {
  int hops = 0;   // two windows may each have been opened from the other
  for (const QMdiSubWindow* s = openerOf(sub); s && hops < 64; s = openerOf(s), ++hops)
    if (s == owner) return true;
  return false;
}

// The windows of the area that may take the front, last used first and the backdrop after the
// others; none that `skip` names.
QList<QPointer<QMdiSubWindow>> lastUsed(QMdiArea* area, const std::function<bool(const QMdiSubWindow*)>& skip) {
  QList<QPointer<QMdiSubWindow>> next, backdrops;
  const QList<QMdiSubWindow*> used = area->subWindowList(QMdiArea::ActivationHistoryOrder);
  for (auto it = used.crbegin(); it != used.crend(); ++it)
    if (!skip(*it)) (isBackdrop(*it) ? backdrops : next) << *it;
  return next << backdrops;
}

// What the work area does when its front window closes: the window used before it takes the front,
// never one opened from it, and the backdrop only when no other window can; the windows opened
// from it step behind the backdrop, so that they do not resurface unbidden (the rights window of
// a user list does not cover the navigation panel when the list closes).
struct Succession {
  QList<QPointer<QMdiSubWindow>> next, leftBehind;
};

Succession successionOf(QMdiSubWindow* closing) {
  QMdiArea* area = closing->mdiArea();
  Succession s;
  s.next = lastUsed(area, [closing](const QMdiSubWindow* w) { return w == closing || openedFrom(w, closing); });
  for (QMdiSubWindow* w : area->subWindowList())
    if (openedFrom(w, closing)) s.leftBehind << w;
  return s;
}

// The first of `next` still shown takes the front.
void giveFront(QMdiArea* area, const QList<QPointer<QMdiSubWindow>>& next) {
  for (const QPointer<QMdiSubWindow>& sub : next)
    if (sub && sub->isVisible() && !sub->isMinimized()) {
      area->setActiveSubWindow(sub);
      return;
    }
}

// The area stacks its windows in the order they were last used: the windows left behind are used
// first, then the backdrop, so that they stand behind it.
void succeed(QMdiArea* area, const Succession& s) {
  QList<QPointer<QMdiSubWindow>> order = s.leftBehind;
  if (!order.isEmpty())
    for (QMdiSubWindow* w : area->subWindowList())
      if (isBackdrop(w)) order << w;
  for (const QPointer<QMdiSubWindow>& w : order)
    if (w && w->isVisible() && !w->isMinimized()) area->setActiveSubWindow(w);
  giveFront(area, s.next);
}

// A frame that hid while another window was in front, or that is shown again, leaves the choice to
// the area, except that the backdrop does not win while the window used before it can take it.
void handBack(QMdiArea* area) {
  if (isBackdrop(area->activeSubWindow())) giveFront(area, lastUsed(area, isBackdrop));
}

// A child window shown restored (not maximized) lies wholly inside the work area, whatever state
// it came back from.
void keepReachable(QMdiSubWindow* sub) {
  QObject::connect(sub, &QMdiSubWindow::windowStateChanged, sub, [sub](Qt::WindowStates, Qt::WindowStates now) {
    if (now & (Qt::WindowMaximized | Qt::WindowMinimized)) return;
    // The frame takes its restored geometry after the state has changed.
    QTimer::singleShot(0, sub, [sub] {
      if (sub->mdiArea() && shownNormal(sub) && sub->property(kPlaced).toBool())
        fitInto(sub, sub->mdiArea()->viewport()->rect());
    });
  });
}

// The window a dialog belongs to: the dialog that is waiting for input, else the main window.
QWidget* ownerFor(QWidget* dialog) {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != dialog && modal->isVisible() && !dialog->isAncestorOf(modal)) return modal;
  return mainWin;
}

void adopt(QWidget* dialog) {
  QWidget* owner = ownerFor(dialog);
  if (dialog->isVisible()) return;
  if (owner && dialog->parentWidget() != owner) {
    Qt::WindowFlags flags = dialog->windowFlags();
    const Qt::WindowType type = Qt::WindowType(int(flags & Qt::WindowType_Mask));
    if (type != Qt::Dialog && type != Qt::Tool) flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
    dialog->setParent(owner, flags);
  }
  // Modal to its owner: the owner and its children wait, the dialog stays usable and in front.
  dialog->setWindowModality(Qt::WindowModal);
}

void placeDialog(QWidget* w) {
  const bool first = !w->property(kPlaced).toBool();
  if (first) w->resize(designedSize(w));
  QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
  QScreen* screen = (owner ? owner : w)->screen();
  const QRect available = screen ? screen->availableGeometry() : QRect();
  const QVariant placedAt = w->property(kPlacedAt);
  const bool movedItself = w->testAttribute(Qt::WA_Moved) && (!placedAt.isValid() || placedAt.toPoint() != w->pos());
  if (!movedItself) {
    const QRect around = owner && owner->isVisible() ? owner->frameGeometry() : available;
    if (!around.isEmpty()) w->move(around.center() - QPoint(w->width() / 2, w->height() / 2));
  }
  fitInto(w, available);
  w->setProperty(kPlacedAt, w->pos());
}

// A shown dialog keeps its whole frame, title bar included, on its screen. A place asked for before
// the window manager framed it can leave the title bar above the screen's top when the frame comes.
void keepFrameOnScreen(QWidget* dialog) {
  QScreen* screen = dialog->screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect f = dialog->frameGeometry();
  const auto shift = [](int low, int high, int areaLow, int areaHigh) {
    if (low < areaLow) return areaLow - low;
    return high > areaHigh && high - low <= areaHigh - areaLow ? areaHigh - high : 0;
  };
  const QPoint by(shift(f.left(), f.right(), area.left(), area.right()), shift(f.top(), f.bottom(), area.top(), area.bottom()));
  if (!by.isNull()) dialog->move(dialog->pos() + by);
}

// Places a form's frame as it is about to appear.
class Placer : public QObject {
public:
  Placer(QWidget* frame, Kind kind) : QObject(frame), kind_(kind) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(watched); sub && sub->mdiArea()) {
      // A closing frame gives up the front before it hides.
      if (event->type() == QEvent::Close) frontAtClose_ = sub->mdiArea()->activeSubWindow() == sub;
      if (event->type() == QEvent::Hide) {
        std::optional<Succession> next;
        if (frontAtClose_ || sub->mdiArea()->activeSubWindow() == sub) next = successionOf(sub);
        frontAtClose_ = false;
        // Once the area has made its own choice; a frame shown again (a change of state) leaves it.
        QTimer::singleShot(0, sub->mdiArea(), [area = QPointer<QMdiArea>(sub->mdiArea()), frame = QPointer<QMdiSubWindow>(sub), next] {
          if (!area) return;
          if (next && (!frame || !frame->isVisible()))
            succeed(area, *next);
          else
            handBack(area);
        });
        return false;
      }
    }
    // Moved by anything but the person's own drag: the window manager framing it, a form moving itself.
    if (event->type() == QEvent::Move && kind_ == Kind::Dialog && QApplication::mouseButtons() == Qt::NoButton &&
        static_cast<QWidget*>(watched)->isVisible())
      keepFrameOnScreen(static_cast<QWidget*>(watched));
    if (event->type() == QEvent::Resize && QApplication::mouseButtons() != Qt::NoButton && watched->property(kPlaced).toBool())
      watched->setProperty(kSizedByHand, true);
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* frame = static_cast<QWidget*>(watched);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) {
      if (!sub->property(kPlaced).toBool()) {
        placeChild(sub);
        showColumns(sub);
      }
    } else if (kind_ == Kind::Dialog) {
      placeDialog(frame);
      showDialogColumns(frame);
    }
    frame->setProperty(kPlaced, true);
    return false;
  }

private:
  Kind kind_;
  bool frontAtClose_ = false;   // the frame was the front window when it was asked to close
};

// A misspelt name would make the caller's cast quietly do nothing.
void unknownForm(const QString& formName) {
  qCritical("Forms: no form is registered as \"%s\"", qUtf8Printable(formName));
  Q_ASSERT_X(false, "Forms::load", "unknown form name");
}

}  // namespace

void registerForm(const QString& formName, Factory factory, Kind kind) {
  registry().insert(formName, Entry{std::move(factory), kind});
}

bool isRegistered(const QString& formName) { return registry().contains(formName); }

QStringList registeredForms() {
  QStringList names = registry().keys();
  names.sort();
  return names;
}

Kind kindOf(const QString& formName) { return registry().value(formName, Entry{{}, Kind::Child}).kind; }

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
  if (it == registry().constEnd()) {
    unknownForm(formName);
    return nullptr;
  }
  const Kind kind = it->kind;
  QPointer<QWidget> w = it->factory();
  if (!w) return nullptr;
  if (w->objectName().isEmpty()) w->setObjectName(formName);
  w->setAttribute(Qt::WA_DeleteOnClose);
  instances().insert(formName, w);
  QMdiSubWindow* sub = nullptr;
  if (kind == Kind::Child && mdi) {
    sub = mdi->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->installEventFilter(new Placer(sub, kind));
    keepReachable(sub);
  } else if (kind == Kind::Dialog) {
    adopt(w);
    w->installEventFilter(new Placer(w, kind));
  }
  keys::answerListKeys();   // every list box of every window answers its arrows alike
  // Escape and Enter alike in every dialog, and in any window that has a button to cancel with;
  // a window made with a key filter of its own (a document window) is walked by that one alone.
  if (kind != Kind::Window) dialogkeys::install(w, kind == Kind::Dialog);
  const QRect frameBefore = sub ? sub->geometry() : QRect();
  const QPoint posBefore = w->pos();
  const bool movedBefore = w->testAttribute(Qt::WA_Moved);
  runFormLoad(w);
  if (w) keepColumnsFitted(w.data());
  if (sub && w) {
    // A child form that moved itself while loading asked for that place in the work area; one
    // that placed its frame keeps it.
    if (sub->geometry() != frameBefore)
      sub->setProperty(kOwnFrame, true);
    else if (w->pos() != posBefore || (movedBefore && !w->pos().isNull()))
      w->setProperty(kAskedPos, w->pos());
  }
  return w;
}

QWidget* show(const QString& formName) {
  QWidget* w = load(formName);
  if (!w) return nullptr;
  if (kindOf(formName) == Kind::Dialog) adopt(w);
  QWidget* frame = w;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
    frame = sub;
    if (mdi && !sub->property(kPlaced).toBool()) rememberOpener(sub, mdi->activeSubWindow());
    // Shown again, a window keeps its state: only a minimized one is restored.
    if (sub->isMinimized())
      sub->showNormal();
    else
      sub->show();
    if (mdi) mdi->setActiveSubWindow(sub);
  }
  w->show();
  frame->raise();
  frame->activateWindow();
  // A window brought forward beneath a dialog that waits for input (a list showing what its dialog
  // just stored) leaves the keyboard with the dialog: Escape and Enter still reach it.
  if (QWidget* modal = QApplication::activeModalWidget();
      kindOf(formName) == Kind::Child && modal && modal->isVisible() && !w->isAncestorOf(modal))
    modal->activateWindow();
  return w;
}

void activate(QWidget* form) {
  if (!form) return;
  const QString name = instances().key(QPointer<QWidget>(form));
  if (!name.isEmpty()) show(name);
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
  onColumnsCut(showColumnsOfGrid);
  // A maximized window stays maximized while another window (a list, a chooser) is used.
  if (area) area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
}

void focusOn(const QString& formName, const QString& control) {
  if (control.isEmpty()) return;
  if (QWidget* w = find(formName))
    if (QWidget* c = w->findChild<QWidget*>(control)) c->setFocus();
}

QWidget* showOn(const QString& formName, const QString& control) {
  QWidget* w = show(formName);
  if (w) focusOn(formName, control);
  return w;
}

QWidget* mainWindow() { return mainWin; }

}  // namespace Forms
