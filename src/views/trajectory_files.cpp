#include "app/tform1.h"

void TForm1::Button7Click() {}
void TForm1::Button8Click() {}
