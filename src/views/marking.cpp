/*
 * Gives these handlers of two forms empty bodies, so calling them changes nothing; only
 * Button1Click acts, by hiding its form.
 */
#include "app/tform1.h"
#include "views/tform2.h"

void TForm1::hideMarkers() {}
void TForm1::prepareLayer() {}
void TForm1::onpicdown(Qt::MouseButtons, int, int) {}
void TForm1::comrestartClick() {}
void TForm1::comeffaceClick() {}
void TForm1::suppoint(int, int) {}

void TForm2::listPoint(int, int, int) {}
void TForm2::grillptClick() {}
void TForm2::Button1Click() {
  hide();
}
void TForm2::Button2Click() {}
void TForm2::onform2close() {}
