#include "rectify/zorv.h"

QString cZorv::Resultats() { return QString(); }
void cZorv::InfoComplete(QStringList& Sl) { Sl.clear(); }
