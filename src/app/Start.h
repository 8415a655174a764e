#pragma once
// What lorvan does first as it starts, before any window or database.
#include <memory>

#include "platform/DataFolder.h"

namespace app {

// Holds lorvan's data folder for the whole run (keep what it returns until the program ends) and clears
// what a backup or restore stopped part-way left there. nullptr after telling the user why (another lorvan
// runs on the folder, the folder or its lock file is a link, the folder cannot be made): the program then
// ends without having touched any file of the folder.
std::unique_ptr<files::FolderLock> holdDataFolder();

}  // namespace app
