#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/FontSpec.h"
#include "ports/DevicePort.h"
#include "properties/Retranslating.h"

class QLabel;

namespace melvort {

// The 44 x 12 picture of a port kind's boxes, drawn once from its class.
const QPixmap& PortIcon(TPortKind kind);

// One port on the interface page: icon, title, summary of the settings (all three from the
// port's class: "COM5 | 115200 |"), the filter range
// and, at the right edge, the status mark of the last connect. The port owns its box in the
// sense that the box goes when the port goes; the page takes care of that.
class TPortBox : public TRetranslating<QWidget> {
  public:
    static constexpr int kHeight = 55;
    static constexpr TColor kNormalColor = 0x00DEDEDE;
    static constexpr TColor kSelectedColor = 0x00E1DEC4;
    static constexpr int kStatusWidth = 6;

    TPortBox(TDevicePort& port, QWidget* parent);

    TPortKind Kind() const { return kind_; }
    // Null once the port has been freed (the box is about to go too).
    TDevicePort* Port() const { return port_; }
    void DetachPort() { port_ = nullptr; }

    // Rebuilds the summary and the filter text from the port.
    void UpdateSummary();

    void SetSelected(bool selected);
    bool Selected() const { return selected_; }
    TColor Color() const { return selected_ ? kSelectedColor : kNormalColor; }

    // The status mark: coloured by the result of a connect, hidden otherwise. A failure also
    // shows the port's reason in words ("/dev/ttyUSB0: Zugriff verweigert") beside the
    // filter range; success and hiding clear it.
    void ShowStatus(bool connected);
    void HideStatus();
    void ShowFailure(const QString& text);
    const QString& FailureText() const { return failure_; }
    bool StatusShown() const;
    TColor StatusColor() const { return statusColor_; }

    // A click anywhere in the box; the Delete key while the box has the focus.
    std::function<void(TPortBox*)> OnClick;
    std::function<void(TPortBox*)> OnDeleteKey;

    QLabel* Icon = nullptr;
    QLabel* Title = nullptr;
    QLabel* Summary = nullptr;  // cut at the end to the box's width; whole text as tooltip
    QLabel* FilterText = nullptr;
    QLabel* Failure = nullptr;  // cut at the front to the room left; whole text as tooltip
    QWidget* StatusMark = nullptr;

  protected:
    void RetranslateUi() override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The lines let the mouse through to the box, so the box shows the tooltip of the line
    // under the mouse.
    bool event(QEvent* event) override;

    static QString FilterLine(const TDevicePort& port);

    // The filter range and the failure share the third line.
    void LayoutThirdLine();

  private:
    void Paint(QWidget* widget, TColor color);
    void UpdateSummaryLine();
    void LayoutSummary();

    TPortKind kind_;
    TDevicePort* port_;
    bool selected_ = false;
    TColor statusColor_ = 0;
    QString failure_;
    // The port's failure the box shows, worded anew when the language changes; none for a
    // text given from outside.
    std::optional<TPortFailure> shownFailure_;
    QString summary_;
};

}  // namespace melvort
