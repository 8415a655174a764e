#pragma once
// Report windows by their registered names, for the tests that drive them.
#include "widgets/Forms.h"
#include "widgets/ReportWindow.h"

namespace testing {
// The report's window, created and loaded on first use, without showing it.
inline ReportWindow* report(const QString& name) { return qobject_cast<ReportWindow*>(Forms::load(name)); }
// The report's window when it is loaded, else nullptr.
inline ReportWindow* loadedReport(const QString& name) { return qobject_cast<ReportWindow*>(Forms::find(name)); }
}  // namespace testing
