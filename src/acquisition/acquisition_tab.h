#pragma once
// The tab "Acquisition d'un film": the capture component Camera1 filling the tab, and over its
// right part the camera, recording and still commands, the driver's dialogs, the file names and
// the working folder.
#include "acquisition/camera_boxes.h"
#include "platform/forms/dialogs.h"

#include <QPointer>
#include <QString>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TCamera;

namespace avicap {
class CaptureDialogs;
}

namespace forms {
class DirectoryListBox;
class DriveComboBox;
class SpeedButton;
class StatusBar;
} // namespace forms

namespace acquisition {

// What the tab is given by the window that holds it.
struct AcquisitionContext {
  forms::Dialogs &dialogs; // also the capture driver's dialogs
  forms::StatusBar &bar;   // panel 0: the name of the last still
};

class AcquisitionTab {
public:
  // Builds the controls on page, and binds them.
  AcquisitionTab(AcquisitionContext context, QWidget *page);
  ~AcquisitionTab();
  AcquisitionTab(const AcquisitionTab &) = delete;
  AcquisitionTab &operator=(const AcquisitionTab &) = delete;

  void comactivClick();          // "Activer caméra" / "Eteindre caméra"
  void comvidClick();            // "Enregistrer" / "Stopper Enreg"
  void BitBtn1Click();           // "Capturer image"
  void BitBtn2Click();           // "Capt press-pap"
  void comreglagevidClick();     // "Réglages"
  void comformatClick();         // "Format"
  void comselectcompressClick(); // "Compression"
  void DirectoryListBox1Change();
  void chincClick(); // "inc."

  // The still counter: raised just before each numbered still is named.
  qint32 ninc = 0;

  TCamera *Camera1 = nullptr;
  QFrame *Panel4 = nullptr;
  QGroupBox *GroupBox2 = nullptr;
  forms::SpeedButton *comactiv = nullptr, *comvid = nullptr;
  QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;
  QGroupBox *GroupBox10 = nullptr;
  QPushButton *comreglagevid = nullptr, *comformat = nullptr, *comselectcompress = nullptr;
  QLabel *Label14 = nullptr, *Label15 = nullptr, *Label16 = nullptr;
  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
  QCheckBox *chinc = nullptr;
  forms::DriveComboBox *DriveComboBox1 = nullptr;
  forms::DirectoryListBox *DirectoryListBox1 = nullptr;
  QPlainTextEdit *Memo2 = nullptr; // the working folder, one line

private:
  void buildCamera(QWidget *page);
  void buildCommands(QWidget *page);
  void buildNames(QWidget *page);
  void bind();

  AcquisitionContext c_;
  CameraBoxes boxes_;
  avicap::CaptureDialogs *previousDialogs_ = nullptr;
  QPointer<TCamera> camera_;
};

} // namespace acquisition
