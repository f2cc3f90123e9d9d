#include "app/tform1.h"

void TForm1::scancol() {}
void TForm1::graf() {}
void TForm1::comactuClick() {}
