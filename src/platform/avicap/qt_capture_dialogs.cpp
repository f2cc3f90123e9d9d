#include "platform/avicap/qt_capture_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace avicap {

namespace {

QString text(const std::string &utf8) {
  return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// A modal dialog over the active window, with OK and Cancel below `form`.
struct DialogFrame {
  QDialog dialog{QApplication::activeWindow()};
  QFormLayout *form = nullptr;

  explicit DialogFrame(const QString &title) {
    dialog.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&dialog);
    form = new QFormLayout;
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
  }
  bool run() { return dialog.exec() == QDialog::Accepted; }
};

} // namespace

std::optional<size_t> QtCaptureDialogs::videoFormat(const std::string &driver,
                                                    const std::vector<VideoFormat> &formats,
                                                    size_t current) {
  DialogFrame frame(QString::fromUtf8("Format vidéo"));
  frame.form->addRow(new QLabel(text(driver)));
  auto *choice = new QComboBox;
  for (const VideoFormat &format : formats)
    choice->addItem(text(format.label));
  choice->setCurrentIndex(int(current));
  frame.form->addRow(QString::fromUtf8("Taille et format :"), choice);
  if (!frame.run() || choice->currentIndex() < 0) return std::nullopt;
  return size_t(choice->currentIndex());
}

bool QtCaptureDialogs::videoSource(const std::string &driver,
                                   const std::vector<SourceControl> &controls,
                                   const std::function<void(uint32_t id, int value)> &change) {
  DialogFrame frame(QString::fromUtf8("Source vidéo"));
  frame.form->addRow(new QLabel(text(driver)));
  for (const SourceControl &control : controls) {
    const uint32_t id = control.id;
    switch (control.kind) {
    case SourceControl::Kind::Boolean: {
      auto *box = new QCheckBox;
      box->setChecked(control.value != 0);
      QObject::connect(box, &QCheckBox::toggled,
                       [&change, id](bool on) { change(id, on ? 1 : 0); });
      frame.form->addRow(text(control.name), box);
      break;
    }
    case SourceControl::Kind::Menu: {
      auto *menu = new QComboBox;
      for (const auto &[value, name] : control.items) {
        menu->addItem(text(name), value);
        if (value == control.value) menu->setCurrentIndex(menu->count() - 1);
      }
      QObject::connect(menu, &QComboBox::activated, [&change, id, menu](int index) {
        change(id, menu->itemData(index).toInt());
      });
      frame.form->addRow(text(control.name), menu);
      break;
    }
    case SourceControl::Kind::Integer: {
      auto *slider = new QSlider(Qt::Horizontal);
      slider->setRange(control.minimum, control.maximum);
      slider->setSingleStep(control.step);
      slider->setPageStep(std::max(control.step, (control.maximum - control.minimum) / 10));
      slider->setValue(control.value);
      auto *number = new QLabel(QString::number(control.value));
      QObject::connect(slider, &QSlider::valueChanged, [&change, id, number](int value) {
        number->setNum(value);
        change(id, value);
      });
      auto *row = new QHBoxLayout;
      row->addWidget(slider, 1);
      row->addWidget(number);
      frame.form->addRow(text(control.name), row);
      break;
    }
    }
  }
  return frame.run();
}

std::optional<Compression>
QtCaptureDialogs::videoCompression(const std::vector<Compressor> &compressors,
                                   const Compression &current) {
  DialogFrame frame(QString::fromUtf8("Compression vidéo"));
  auto *choice = new QComboBox;
  for (const Compressor &compressor : compressors) {
    choice->addItem(text(compressor.label));
    if (compressor.encoder == current.encoder) choice->setCurrentIndex(choice->count() - 1);
  }
  auto *quality = new QSpinBox;
  quality->setRange(1, 100);
  quality->setValue(current.quality);
  auto lossy = [&compressors](int index) {
    return index >= 0 && size_t(index) < compressors.size() && compressors[size_t(index)].lossy;
  };
  quality->setEnabled(lossy(choice->currentIndex()));
  QObject::connect(choice, &QComboBox::currentIndexChanged,
                   [quality, lossy](int index) { quality->setEnabled(lossy(index)); });
  frame.form->addRow(QString::fromUtf8("Compresseur :"), choice);
  frame.form->addRow(QString::fromUtf8("Qualité :"), quality);
  if (!frame.run() || choice->currentIndex() < 0) return std::nullopt;
  return Compression{compressors[size_t(choice->currentIndex())].encoder, quality->value()};
}

} // namespace avicap
