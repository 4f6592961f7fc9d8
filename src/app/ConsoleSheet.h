#pragma once

#include <QStringList>
#include <QWidget>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "core/Console.h"

class QPlainTextEdit;

namespace melvort {

// The console page: text that the device sends on channel 0, line by line, at most 201
// lines. The decoder hands texts over from the receive thread; they are split into lines and
// shown in the user-interface thread.
class TCons : public QWidget, public TConsoleSink {
    Q_OBJECT
  public:
    static constexpr int kMaxLines = 201;

    explicit TCons(QWidget* parent);

    // Any thread.
    bool IsActive() const override { return active_.load(std::memory_order_relaxed); }
    void AddText(std::string_view text) override;

    // User-interface thread.
    void SetActive(bool active) { active_ = active; }
    void Clear();
    void ScrollToEnd();
    // Shows the texts handed over so far (also run by itself soon after each hand-over).
    void Flush();
    const QStringList& Lines() const { return lines_; }

    QPlainTextEdit* View = nullptr;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Append(const QString& part);
    void NewLine();

    std::atomic<bool> active_{false};
    std::mutex lock_;
    std::vector<std::string> pending_;
    bool flushQueued_ = false;
    QStringList lines_;
};

}  // namespace melvort
