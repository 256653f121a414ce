// The sensor, parameter, tag and output lists of the configuration pages. They are filled in
// as their pages are built; until then a fill leaves nothing behind.

#include "app/MainForm.h"

void TMainForm::FillSensorLists() { FillTagLists(); }

void TMainForm::FillTagLists() {}

void TMainForm::FillOutputLists() {}
