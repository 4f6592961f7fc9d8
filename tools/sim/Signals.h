#pragma once

#include <QString>

#include <random>
#include <vector>

namespace sim {

enum class Shape { Sine, Ramp, Square, Random, Counter };

// One channel the simulated device sends at every tick.
struct Signal {
    int channel = 0;
    Shape shape = Shape::Sine;
    double period = 1.0;  // seconds
    double amplitude = 1.0;
};

// Parses "CH:KIND[:PERIOD[:AMPLITUDE]]"; false with a message when it is not one.
bool ParseSignal(const QString& text, Signal& out, QString& error);
// Parses "CH:TEXT".
bool ParseString(const QString& text, int& channel, QString& payload, QString& error);

// The value of a signal at tick `tick` of a run with `rate` ticks per second.
double SignalValue(const Signal& signal, long tick, double rate, std::mt19937& random);

// "#5F1.5;": numbers with "." as the separator, up to 15 significant digits.
QByteArray NumberCommand(int channel, double value);
// "#25SHallo;". A ";" would end the command early, so it is replaced by ",".
QByteArray StringCommand(int channel, const QString& text);

// Cuts received bytes into commands from "#" to ";" (at most 255 characters); longer input
// is dropped. Keeps an incomplete command for the next Feed (serial) unless Reset.
class CommandFramer {
  public:
    std::vector<QByteArray> Feed(const QByteArray& bytes);
    void Reset() { current_.clear(); }

  private:
    QByteArray current_;
};

}  // namespace sim
