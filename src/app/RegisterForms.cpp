#include "app/RegisterForms.h"

#include "widgets/form/FormAccess.h"
#include "shell/ModuleRights.h"
#include "widgets/report/ReportWindow.h"

void register_shell();
void register_masterdata();
void register_purchasing();
void register_sales();
void register_warehouse();
void register_production();
void register_payroll();
void register_reports();
void register_admin();

void registerAllForms() {
  register_shell();
  register_masterdata();
  register_purchasing();
  register_sales();
  register_warehouse();
  register_production();
  register_payroll();
  register_reports();
  register_admin();
  // Every report is registered now, so every drill-down's target is known.
  Q_ASSERT_X(ReportWindow::problems().isEmpty(), "registerAllForms", qPrintable(ReportWindow::problems().join(QLatin1Char('\n'))));
  // Forms that open other forms (a quick-add) ask the frame's rights first.
  Forms::setAccessCheck(rights::mayUseFormOrTell);
}
