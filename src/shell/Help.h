#pragma once
// The help page, the mail to the maker and the maker's site; and the maker's details, kept here
// in one place for the about box and the main window.
#include <QString>

namespace maker {
QString company();   // the maker's name
QString phones();    // telephone numbers; empty: not shown
QString email();     // empty: no mail link
QString site();      // web address of the technical service site; empty: no link
QString notice();    // the about box's paragraph on the software's origin and use
}  // namespace maker

// The help page shipped beside the program.
QString helpPagePath();
// Opens the help page in the desktop's browser; nothing happens when it is missing.
void openHelp();
// Opens a new mail to the maker in the desktop's mail program.
void openMail();
// Opens the maker's technical service site in the desktop's browser.
void openMakerSite();
