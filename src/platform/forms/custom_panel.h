#pragma once
// The panel base of the capture component: a windowed control that paints a raised frame,
// may hold other controls, lines itself up in its parent by its alignment and passes its
// mouse and size events on to the handlers assigned to it.
#include <QMetaType>
#include <QWidget>
#include <functional>

class QObject;

namespace forms {

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using TShiftState = Qt::KeyboardModifiers;

using TNotifyEvent = std::function<void(QObject *Sender)>;
using TMouseEvent =
    std::function<void(QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject *Sender, TShiftState Shift, int X, int Y)>;

class TCustomPanel : public QWidget {
  Q_OBJECT
public:
  // alClient fills the parent; alTop, alBottom, alLeft and alRight keep the panel's own
  // height or width along that edge of the parent.
  enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
  Q_ENUM(TAlign)

  // The owner becomes the parent; without one the panel has none.
  explicit TCustomPanel(QWidget *owner);

  int Width() const { return width(); }
  int Height() const { return height(); }
  void SetWidth(int w) { resize(w, height()); }
  void SetHeight(int h) { resize(width(), h); }
  QWidget *Parent() const { return parentWidget(); }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign a);
  bool Visible() const { return !isHidden(); }
  void SetVisible(bool v) { setVisible(v); }
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool e) { setEnabled(e); }

  // True while the panel is being laid out by a designer rather than run.
  bool Designing() const { return designing_; }
  void SetDesigning(bool d) { designing_ = d; }

  // Paints the frame. Called for every repaint; a call from outside a repaint asks for one.
  virtual void Paint();
  // Repaints at once.
  void Refresh() { repaint(); }

  const TNotifyEvent &OnClick() const { return onClick_; }
  void SetOnClick(const TNotifyEvent &e) { onClick_ = e; }
  const TNotifyEvent &OnDblClick() const { return onDblClick_; }
  void SetOnDblClick(const TNotifyEvent &e) { onDblClick_ = e; }
  const TMouseEvent &OnMouseDown() const { return onMouseDown_; }
  void SetOnMouseDown(const TMouseEvent &e) { onMouseDown_ = e; }
  const TMouseMoveEvent &OnMouseMove() const { return onMouseMove_; }
  void SetOnMouseMove(const TMouseMoveEvent &e) { onMouseMove_ = e; }
  const TMouseEvent &OnMouseUp() const { return onMouseUp_; }
  void SetOnMouseUp(const TMouseEvent &e) { onMouseUp_ = e; }
  const TNotifyEvent &OnResize() const { return onResize_; }
  void SetOnResize(const TNotifyEvent &e) { onResize_ = e; }

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void applyAlign();

  TAlign align_ = alNone;
  bool designing_ = false;
  bool painting_ = false;
  bool pressed_ = false;
  TNotifyEvent onClick_, onDblClick_, onResize_;
  TMouseEvent onMouseDown_, onMouseUp_;
  TMouseMoveEvent onMouseMove_;
};

} // namespace forms

Q_DECLARE_METATYPE(forms::TNotifyEvent)
Q_DECLARE_METATYPE(forms::TMouseEvent)
Q_DECLARE_METATYPE(forms::TMouseMoveEvent)
