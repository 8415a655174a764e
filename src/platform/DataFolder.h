#pragma once
// lorvan's data folder, the same for every program of the system (lorvan itself and the
// installer), whatever the asking program is called.
#include <QString>

namespace files {

// $XDG_DATA_HOME/lorvan (or the platform's equivalent), made private; a folder that cannot be
// made shows its reason when a database in it is opened.
QString lorvanDataFolder();

}  // namespace files
