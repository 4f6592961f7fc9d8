#pragma once

#include <QWidget>
#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <string>

#include "core/Framing.h"
#include "properties/Retranslating.h"

class QPlainTextEdit;
class QTableWidget;

namespace melvort {

// The terminal page: every character that the first port receives, in a ring of 100 lines
// of 80 characters, and beside it the newest framed commands, marked "x" when they reached
// an instrument. The receive thread only stores; the view is rebuilt in the user-interface
// thread by Refresh (about every 10 ms while connected).
class TTerm : public TRetranslating<QWidget>, public TTerminalEcho {
    Q_OBJECT
  public:
    static constexpr int kLines = 100;
    static constexpr int kColumns = 80;
    static constexpr int kGridRows = 51;

    explicit TTerm(QWidget* parent);

    // Receive thread.
    void AddChar(char c) override;
    void AddCommand(std::string_view text, bool forwarded) override;

    // User-interface thread.
    void Refresh();
    void Clear();
    bool Active() const { return active_; }
    void SetActive(bool active) { active_ = active; }

    QPlainTextEdit* TextView = nullptr;
    QTableWidget* Grid = nullptr;

  protected:
    void RetranslateUi() override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Command {
        int number;
        std::string text;
        bool forwarded;
    };
    void RefreshText();
    void RefreshGrid();
    void AddGridRow(const Command& command);

    bool active_ = false;

    // The ring, its position and the dirty flag, guarded by ringLock_.
    std::mutex ringLock_;
    std::array<std::array<char, kColumns>, kLines> ring_{};
    std::array<int, kLines> lineLength_{};
    int line_ = 0;
    int column_ = 0;
    bool dirty_ = false;
    // Counts the wraps of the ring back to line 0: within one round no position is written
    // twice, so the view only needs the characters after what it shows.
    int round_ = 0;

    // What the view shows (user-interface thread): the round and the position it ends at.
    int shownRound_ = 0;
    int shownLine_ = 0;
    int shownColumn_ = 0;

    // Commands handed over by the receive thread; only the newest rows matter.
    std::mutex commandLock_;
    std::deque<Command> pending_;
    int commandCount_ = 0;
};

}  // namespace melvort
