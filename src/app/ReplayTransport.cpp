#include "ReplayTransport.h"

#include <QSignalBlocker>

#include "PageBand.h"
#include "core/PortList.h"
#include "ports/ReplayPort.h"

namespace melvort {
namespace {

constexpr int kTickMs = 100;
constexpr int64_t kSliderStep = 100'000;  // µs: the slider counts tenths of a second

QString MinutesSeconds(int64_t tenths, bool withTenths) {
    const int64_t seconds = tenths / 10;
    QString text = QStringLiteral("%1:%2")
                       .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                       .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (withTenths) {
        text += QStringLiteral(".%1").arg(tenths % 10);
    }
    return text;
}

}  // namespace

QString ReplayTimeText(int64_t positionMicros, int64_t durationMicros) {
    // Both cut, not rounded: the last tenth of a replay lies within the length's last second.
    const int64_t position = std::max<int64_t>(positionMicros, 0) / kSliderStep;
    const int64_t duration = std::max<int64_t>(durationMicros, 0) / 1'000'000 * 10;
    return MinutesSeconds(position, true) + QStringLiteral(" / ") + MinutesSeconds(duration, false);
}

TReplayTransport::TReplayTransport(TPageBand& band, TPortList& ports) : band_(band), ports_(ports) {
    tick_.setInterval(kTickMs);
    connect(&tick_, &QTimer::timeout, this, [this] { ShowTime(); });
    // The band itself shows "Abspielen" or "Pause" for the state.
    connect(band_.replayPlay, &QPushButton::toggled, this, [this](bool paused) {
        if (TReplayPort* port = Port()) {
            port->Player()->SetPaused(paused);
        }
    });
    connect(band_.replaySpeed, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (TReplayPort* port = Port()) {
            port->Player()->SetSpeed(band_.replaySpeed->itemData(index).toDouble());
        }
    });
    connect(band_.replayLoop, &QCheckBox::toggled, this, [this](bool on) {
        if (TReplayPort* port = Port()) {
            port->Player()->SetLoop(on);
        }
    });
    connect(band_.replaySlider, &QSlider::valueChanged, this, [this](int tenths) {
        if (TReplayPort* port = Port()) {
            port->Player()->JumpTo(static_cast<int64_t>(tenths) * kSliderStep);
        }
    });
}

TReplayPort* TReplayTransport::Port() const {
    for (int i = 0; i < ports_.Count(); ++i) {
        auto* port = dynamic_cast<TReplayPort*>(ports_.At(i));
        if (port != nullptr && port->Player() != nullptr) {
            return port;
        }
    }
    return nullptr;
}

void TReplayTransport::Update() {
    TReplayPort* port = Port();
    band_.ShowTransport(port != nullptr);
    if (port == nullptr) {
        tick_.stop();
        return;
    }
    TReplayPlayer& player = *port->Player();
    player.SetSpeed(band_.replaySpeed->currentData().toDouble());
    player.SetLoop(band_.replayLoop->isChecked());
    player.SetPaused(band_.replayPlay->isChecked());
    const QSignalBlocker quiet(band_.replaySlider);
    band_.replaySlider->setRange(0, static_cast<int>(port->Duration() / kSliderStep));
    band_.replaySlider->setValue(0);
    ShowTime();
    tick_.start();
}

void TReplayTransport::ShowTime() {
    TReplayPort* port = Port();
    if (port == nullptr) {
        return;
    }
    const int64_t position = port->Player()->Position();
    band_.replayTime->setText(ReplayTimeText(position, port->Duration()));
    band_.replayTime->adjustSize();
    if (!band_.replaySlider->isSliderDown()) {
        const QSignalBlocker quiet(band_.replaySlider);
        band_.replaySlider->setValue(static_cast<int>(position / kSliderStep));
    }
}

}  // namespace melvort
