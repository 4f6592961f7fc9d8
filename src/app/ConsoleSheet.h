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
//
// A device may send without end and without line breaks: a line is broken after
// kMaxLineLength characters, the view only gets the new text appended, and the queue from the
// receive thread holds at most kMaxPendingChars bytes. What does not fit is dropped and
// said in a line of its own ("… N Zeichen verworfen").
class TCons : public QWidget, public TConsoleSink {
    Q_OBJECT
  public:
    static constexpr int kMaxLines = 201;
    static constexpr int kMaxLineLength = 4096;
    static constexpr size_t kMaxPendingChars = 64 * 1024;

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
    // A line of the program's own (a port's loss) after the text so far, shown at once.
    void AddNote(const QString& text);

    QPlainTextEdit* View = nullptr;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Append(QStringView part);
    void NewLine();
    void AddDroppedNote(size_t dropped);
    void AppendNoteLine(const QString& text);
    void ShowAdded();

    std::atomic<bool> active_{false};
    std::mutex lock_;
    std::vector<std::string> pending_;
    size_t pendingChars_ = 0;
    size_t droppedChars_ = 0;
    bool flushQueued_ = false;
    QStringList lines_;
    // What the current flush adds to the view ("\n" starts a line), and its new lines.
    QString added_;
    int addedLines_ = 0;
};

}  // namespace melvort
