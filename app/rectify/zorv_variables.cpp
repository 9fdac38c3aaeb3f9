#include "rectify/zorv.h"

QString cZorv::SauveVariables(cFrameCalage*) { return QString(); }
void cZorv::ChargeVariablesSource(const QString&) {}
QString LitVariablesFichier(const QString&) { return QString(); }
