/*
 * Turns text descriptions into signals and string payloads, computes signal values tick by tick,
 * and converts between values and the line's commands, which start with "#" and end with ";". The
 * parsers return false and set `error` on bad input. SignalValue keeps no state of its own, apart
 * from advancing the caller's random generator, whereas CommandFramer carries an unfinished
 * command from one call to the next.
 */
#include "Signals.h"

#include <QStringList>

#include <cmath>
#include <numbers>

namespace sim {
namespace {

bool ParseChannel(const QString& text, int& channel, QString& error) {
    bool ok = false;
    channel = text.toInt(&ok);
    if (!ok || channel < 0 || channel > 999) {
        error = QStringLiteral("channel must be 0 to 999: ") + text;
        return false;
    }
    return true;
}

}  // namespace

// Omitted parts leave the fields of `out` as they were, so the caller's defaults apply: "5:sine:2"
// sets channel, shape and period but not the amplitude. On failure `out` may be partly filled.
bool ParseSignal(const QString& text, Signal& out, QString& error) {
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 4) {
        error = QStringLiteral("expected CH:KIND[:PERIOD[:AMPLITUDE]]: ") + text;
        return false;
    }
    if (!ParseChannel(parts[0], out.channel, error)) {
        return false;
    }
    // The position in this list is cast to Shape, so its order must match the enum.
    static const QStringList kinds{"sine", "ramp", "square", "random", "counter"};
    const int kind = static_cast<int>(kinds.indexOf(parts[1].toLower()));
    if (kind < 0) {
        error = QStringLiteral("unknown signal kind (sine, ramp, square, random, counter): ") +
                parts[1];
        return false;
    }
    out.shape = static_cast<Shape>(kind);
    bool ok = true;
    if (parts.size() > 2) {
        out.period = parts[2].toDouble(&ok);
        if (!ok || out.period <= 0) {
            error = QStringLiteral("period must be a positive number of seconds: ") + parts[2];
            return false;
        }
    }
    if (parts.size() > 3) {
        out.amplitude = parts[3].toDouble(&ok);
        if (!ok) {
            error = QStringLiteral("amplitude must be a number: ") + parts[3];
            return false;
        }
    }
    return true;
}

bool ParseString(const QString& text, int& channel, QString& payload, QString& error) {
    // Only the first colon separates, so the text may contain more: "7:a:b" gives channel 7 and
    // "a:b".
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        error = QStringLiteral("expected CH:TEXT: ") + text;
        return false;
    }
    payload = text.mid(colon + 1);
    return ParseChannel(text.left(colon), channel, error);
}

double SignalValue(const Signal& signal, long tick, double rate, std::mt19937& random) {
    // `rate` is in ticks per second. Tick 15 at rate 10 is 1.5 s; with a period of 2 the phase is
    // 0.75, where a ramp gives 0.75 of the amplitude and a square its negative.
    const double t = static_cast<double>(tick) / rate;
    const double phase = std::fmod(t, signal.period) / signal.period;  // 0 .. 1
    switch (signal.shape) {
        case Shape::Sine:
            return signal.amplitude * std::sin(2 * std::numbers::pi * phase);
        case Shape::Ramp:
            return signal.amplitude * phase;
        case Shape::Square:
            return phase < 0.5 ? signal.amplitude : -signal.amplitude;
        case Shape::Random:
            return std::uniform_real_distribution<double>(-signal.amplitude,
                                                          signal.amplitude)(random);
        case Shape::Counter:
            // Counts ticks; period and amplitude play no part.
            return static_cast<double>(tick);
    }
    return 0;
}

QByteArray NumberCommand(int channel, double value) {
    // QString::number ignores the locale: always ".".
    return "#" + QByteArray::number(channel) + "F" + QString::number(value, 'g', 15).toLatin1() +
           ";";
}

QByteArray StringCommand(int channel, const QString& text) {
    QString payload = text;
    // A ";" inside the text would end the command early, so it becomes a comma.
    payload.replace(QLatin1Char(';'), QLatin1Char(','));
    return "#" + QByteArray::number(channel) + "S" + payload.toUtf8() + ";";
}

std::vector<QByteArray> CommandFramer::Feed(const QByteArray& bytes) {
    constexpr qsizetype kMaxCommand = 255;
    std::vector<QByteArray> commands;
    for (char c : bytes) {
        if (current_.isEmpty()) {
            if (c == '#') {
                current_.append(c);
            }
            continue;
        }
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there
        // and turn into spaces.
        current_.append(static_cast<unsigned char>(c) < 32 ? ' ' : c);
        if (c == ';') {
            commands.push_back(current_);
            current_.clear();
        } else if (current_.size() == kMaxCommand) {
            // With 255 bytes and no ";" the command is discarded, and input is skipped until the
            // next "#". A ";" as byte 255 still completes it, since that is checked first.
            current_.clear();
        }
    }
    return commands;
}

}  // namespace sim
