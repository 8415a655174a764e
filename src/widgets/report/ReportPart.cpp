#include "widgets/report/ReportPart.h"

#include "widgets/report/ReportWindow.h"

ReportPart::ReportPart(ReportWindow& window) : QObject(&window), window_(window) {}
