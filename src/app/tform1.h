#pragma once
// The main window "Enregistrement de mouvement": status bar, six tabs, the state the features
// share, and the feature objects, each building, binding and handling its own controls. Every
// handler keeps its name here as a forwarder to the feature that defines it.
#include "acquisition/acquisition_tab.h"
#include "analysis/state.h"
#include "app/screen_tab.h"
#include "film/film_controls.h"
#include "film/film_state.h"
#include "film/picture_opening.h"
#include "platform/forms/dialogs.h"
#include "views/chart.h"
#include "views/erasing_link.h"
#include "views/excel_export.h"
#include "views/marking_layer.h"
#include "views/printing.h"
#include "views/trajectory_files.h"
#include "views/trajectory_view.h"
#include "views/values_table.h"

#include <QString>
#include <QWidget>
#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class WindowTableControls;

namespace forms {
class StatusBar;
}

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

  // Film controls.
  qint32 ImageRecup(const QString &fileName, qint32 frameNumber, QImage &target,
                    bool *decoded = nullptr) {
    return film_->ImageRecup(fileName, frameNumber, target, decoded);
  }
  void Button2Click() { film_->Button2Click(); }
  void Button3Click() { film_->Button3Click(); }
  void Button4Click() { film_->Button4Click(); }
  void Button1Click() { film_->Button1Click(); }
  void Button6Click() { film_->Button6Click(); }

  // Picture opening.
  void comopenimageClick() { pictures_->comopenimageClick(); }
  void convertjpg() { pictures_->convertjpg(); }

  // Screen tab.
  void propscreen() { screen_->propscreen(); }
  void Button10Click() { screen_->Button10Click(); }
  void comecranClick() { screen_->comecranClick(); }

  // Marking layer and the point-erasing window's link.
  void hideMarkers() { marking_->hideMarkers(); }
  void prepareLayer() { marking_->prepareLayer(); }
  void onpicdown(Qt::MouseButtons shift, int x, int y) { marking_->onpicdown(shift, x, y); }
  void comrestartClick() { marking_->comrestartClick(); }
  void comeffaceClick() { erasing_->comeffaceClick(); }
  void suppoint(int x, int y) { erasing_->suppoint(x, y); }

  // Trajectory tab.
  void ontab2show() { trajectory_->ontab2show(); }
  void onpic2down(Qt::MouseButtons shift, int x, int y) { trajectory_->onpic2down(shift, x, y); }
  void xgaucheClick() { trajectory_->xgaucheClick(); }
  void xdroitClick() { trajectory_->xdroitClick(); }
  void yhautClick() { trajectory_->yhautClick(); }
  void ybasClick() { trajectory_->ybasClick(); }
  void onformactivate() { trajectory_->onformactivate(); }

  // Values table and chart.
  void comcalcClick() { table_->comcalcClick(); }
  void scancol() { chart_->scancol(); }
  void graf() { chart_->graf(); }
  void comactuClick() { chart_->comactuClick(); }

  // Trajectory files.
  void Button7Click() { files_->Button7Click(); }
  void Button8Click() { files_->Button8Click(); }

  // Acquisition tab.
  void comactivClick() { acquisition_->comactivClick(); }
  void comvidClick() { acquisition_->comvidClick(); }
  void BitBtn1Click() { acquisition_->BitBtn1Click(); }
  void BitBtn2Click() { acquisition_->BitBtn2Click(); }
  void comreglagevidClick() { acquisition_->comreglagevidClick(); }
  void comformatClick() { acquisition_->comformatClick(); }
  void comselectcompressClick() { acquisition_->comselectcompressClick(); }
  void DirectoryListBox1Change() { acquisition_->DirectoryListBox1Change(); }
  void chincClick() { acquisition_->chincClick(); }

  // Spreadsheet export and printing.
  void comXLClick() { excel_->comXLClick(); }
  void Button5Click() { printing_->Button5Click(); }
  void comprintClick() { printing_->comprintClick(); }

  // The features, with their controls.
  film::FilmControls &film() { return *film_; }
  film::PictureOpening &pictures() { return *pictures_; }
  ScreenTab &screen() { return *screen_; }
  views::MarkingLayer &marking() { return *marking_; }
  views::ErasingLink &erasing() { return *erasing_; }
  views::TrajectoryView &trajectory() { return *trajectory_; }
  views::ValuesTable &table() { return *table_; }
  views::Chart &chart() { return *chart_; }
  views::TrajectoryFiles &files() { return *files_; }
  acquisition::AcquisitionTab &acquisition() { return *acquisition_; }
  views::ExcelExport &excel() { return *excel_; }
  views::Printing &printing() { return *printing_; }

  // State shared by the features.
  analysis::AnalysisState st;
  film::FilmState filmState;
  QString dossierprog;

  // Window and its tabs.
  forms::StatusBar *bar = nullptr;
  QTabWidget *PageControl1 = nullptr;
  QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr;
  QWidget *TabSheet5 = nullptr, *TabSheet4 = nullptr, *TabSheet6 = nullptr;

  // "Traiter un film": the frame area and the command column, shared by several features.
  QFrame *Panel1 = nullptr;
  QFrame *Panel2 = nullptr;
  QFrame *Bevel2 = nullptr, *Bevel3 = nullptr, *Bevel4 = nullptr;
  QLabel *Label9 = nullptr;
  QLineEdit *etiktitre2 = nullptr;
  // "Trajectoire".
  QLabel *Label8 = nullptr;
  QLineEdit *etiktitre = nullptr;
  // "Tableau de valeurs": the command frame.
  QFrame *Panel3 = nullptr;

signals:
  // The main window was closed: the program ends.
  void closed();

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  void buildTabs();
  void buildFeatures();
  void buildAcquisitionTab();
  void bind();

  forms::Dialogs &dialogs_;
  QString programPath_;

  std::unique_ptr<film::FilmControls> film_;
  std::unique_ptr<film::PictureOpening> pictures_;
  std::unique_ptr<ScreenTab> screen_;
  std::unique_ptr<views::MarkingLayer> marking_;
  std::unique_ptr<views::ErasingLink> erasing_;
  std::unique_ptr<views::TrajectoryView> trajectory_;
  std::unique_ptr<views::ValuesTable> table_;
  std::unique_ptr<views::Chart> chart_;
  std::unique_ptr<WindowTableControls> tableControls_;
  std::unique_ptr<views::TrajectoryFiles> files_;
  std::unique_ptr<acquisition::AcquisitionTab> acquisition_;
  std::unique_ptr<views::ExcelExport> excel_;
  std::unique_ptr<views::Printing> printing_;
};

// The program folder: the program file's path cut after its last separator.
QString programFolder(const QString &programPath);

// Builds the main window, assigns Form1, then runs its creation handler.
TForm1 *createForm1(forms::Dialogs &dialogs, const QString &programPath);

// The main window while it exists.
extern TForm1 *Form1;
