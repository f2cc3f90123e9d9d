#include "app/tform1.h"

void TForm1::ontab2show() {}
void TForm1::onpic2down(Qt::MouseButtons, int, int) {}
void TForm1::xgaucheClick() {}
void TForm1::xdroitClick() {}
void TForm1::yhautClick() {}
void TForm1::ybasClick() {}
void TForm1::onformactivate() {}
