#pragma once
// What the installer does on disk: the paths on the distribution medium, and a database of the
// system put into lorvan's data folder from the medium's file or, without one, made anew.
#include <QList>
#include <QString>

#include "db/Schema.h"

namespace install {

// Where the installer was started from, and the root of the medium that holds it.
struct Medium {
  QString folder;
  QString root;
  QString installer() const;   // the database server's installer: Personal/Pellago under the root
  QString setup() const;       // the client setup: Q&m/setup in the folder (the & is only a character)
  QString readMe() const;      // ReadMe.htm in the folder
  QString database(const QString& name) const;
};

// The two databases, in the order they are installed.
struct Database {
  QString name;   // lorvan.db, Lv_T.db
  db::Store store;
};
const QList<Database>& databases();

// Puts `source` (checked first; when it does not exist, a new empty database) in place of
// `target`, through a temporary file beside the target, brought to the current tables and
// readable by its owner only. A refused file leaves `target` as it was. Returns an empty string
// or the reason. The caller holds the data
// folder (files::FolderLock, Replacing), so no lorvan has the target open. A failing disk or folder
// says the system's reason in Chinese words with the system's own text.
QString installDatabase(const QString& source, const QString& target, db::Store store);

// Starts a program of the medium by itself, with no shell and no arguments; false when it cannot.
bool start(const QString& program);

}  // namespace install
