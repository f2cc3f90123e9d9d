#pragma once
// The main window "Enregistrement de mouvement": status bar, six tabs, and the handlers of
// every feature. Each handler is defined in the folder that owns its feature.
#include "analysis/state.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/error_handler.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QChartView;
class QChart;
class QScatterSeries;

namespace forms {
class ImageBox;
class Shape;
class SpeedButton;
class StatusBar;
class StringGrid;
} // namespace forms

class TForm1 : public QWidget {
  Q_OBJECT
public:
  // programPath: the full path of the program file.
  TForm1(forms::Dialogs &dialogs, const QString &programPath);
  ~TForm1() override;

  forms::Dialogs &dialogs() { return dialogs_; }

  // Creation handler, run once the window is built and Form1 is assigned.
  void FormCreate();

  // Title boxes mirror each other.
  void onetikchg();
  void onetik2chg();
  // Bound, and they do nothing.
  void onformclose();
  void ontab2change();
  void onimage1move();

  // Film: reading one frame, opening, stepping, frame saving.
  qint32 ImageRecup(const QString &fileName, qint32 frameNumber, QImage &target,
                    bool *decoded = nullptr);
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button1Click();
  void Button6Click();

  // Marking layer.
  void hideMarkers();
  void prepareLayer();
  void onpicdown(Qt::MouseButtons shift, int x, int y);
  void comrestartClick();
  void comeffaceClick();
  void suppoint(int x, int y);

  // Trajectory tab.
  void ontab2show();
  void onpic2down(Qt::MouseButtons shift, int x, int y);
  void xgaucheClick();
  void xdroitClick();
  void yhautClick();
  void ybasClick();
  void onformactivate();

  // Values table and chart.
  void comcalcClick();
  void scancol();
  void graf();
  void comactuClick();

  // Trajectory files.
  void Button7Click();
  void Button8Click();

  // State shared by the features.
  analysis::AnalysisState st;
  QString dossierprog;
  QString nomfilm;
  // The film opened last: the frame operations read it and name their files after it.
  QString filmouvert;
  qint32 imagecour = 0;
  qint32 nbimages = 0;

  // Window and its tabs.
  forms::StatusBar *bar = nullptr;
  QTabWidget *PageControl1 = nullptr;
  QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr;
  QWidget *TabSheet5 = nullptr, *TabSheet4 = nullptr, *TabSheet6 = nullptr;

  // "Traiter un film".
  QFrame *Panel1 = nullptr;
  forms::ImageBox *Image1 = nullptr;
  forms::ImageBox *pic = nullptr;
  forms::Shape *cercle = nullptr;
  forms::Shape *rectangle = nullptr;
  QFrame *Panel2 = nullptr;
  QPushButton *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;
  QPushButton *comopenimage = nullptr;
  QFrame *Bevel2 = nullptr, *Bevel3 = nullptr, *Bevel4 = nullptr;
  QPushButton *Button1 = nullptr, *Button6 = nullptr;
  QProgressBar *progbar = nullptr;
  QPushButton *comrestart = nullptr;
  forms::SpeedButton *comefface = nullptr;
  forms::SpeedButton *cometalon = nullptr;
  QPushButton *Button9 = nullptr;
  QLabel *Label9 = nullptr;
  QLineEdit *etiktitre2 = nullptr;

  // "Trajectoire".
  QFrame *ScrollBox1 = nullptr;
  forms::ImageBox *pic2 = nullptr;
  forms::Shape *axey = nullptr, *axex = nullptr;
  forms::SpeedButton *xgauche = nullptr, *xdroit = nullptr, *comorigine = nullptr;
  forms::SpeedButton *yhaut = nullptr, *ybas = nullptr;
  QLabel *Label7 = nullptr;
  QGroupBox *GroupBox1 = nullptr;
  QLineEdit *tautxt = nullptr, *longetalontxt = nullptr;
  QGroupBox *GroupBox5 = nullptr;
  QPushButton *Button8 = nullptr, *Button7 = nullptr, *Button5 = nullptr;
  QLabel *Label8 = nullptr;
  QLineEdit *etiktitre = nullptr;

  // "Tableau de valeurs".
  forms::StringGrid *gril = nullptr;
  QFrame *Panel3 = nullptr;
  QPushButton *comcalc = nullptr, *comXL = nullptr;

  // "Graphique".
  QChartView *Chart1 = nullptr;
  QScatterSeries *Series1 = nullptr;
  QGroupBox *GroupBox8 = nullptr;
  std::array<QCheckBox *, 11> ch{}; // ch[1] .. ch[10]
  QPushButton *comactu = nullptr, *comprint = nullptr;
  QLineEdit *graftitre = nullptr;

  // "Réglages".
  QGroupBox *GroupBox9 = nullptr;
  QLabel *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr;

  // "Acquisition d'un film".
  QFrame *Camera1 = nullptr;
  QGroupBox *GroupBox10 = nullptr, *GroupBox2 = nullptr;

  // Wraps a handler so that an exception leaving it goes to the error box.
  template <class... A> auto guard(void (TForm1::*method)(A...)) {
    return [this, method](A... args) {
      forms::runGuarded(dialogs_, [&] { (this->*method)(args...); });
    };
  }

signals:
  // The main window was closed: the program ends.
  void closed();

protected:
  void closeEvent(QCloseEvent *event) override;
  bool event(QEvent *event) override;

private:
  void buildFilmTab();
  void buildTrajectoryTab();
  void buildTableTab();
  void buildChartTab();
  void buildSettingsTab();
  void buildAcquisitionTab();
  void bindHandlers();

  forms::Dialogs &dialogs_;
  QString programPath_;
};

// The program folder: the program file's path cut after its last separator.
QString programFolder(const QString &programPath);

// Builds the main window, assigns Form1, then runs its creation handler.
TForm1 *createForm1(forms::Dialogs &dialogs, const QString &programPath);

extern TForm1 *Form1;
