#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <vector>

#include "properties/Retranslating.h"

namespace melvort {

// The band of page-specific controls under the title strip: one page per mode tab. The
// controls are public so that the main window can wire them and tests can press them.
// Buttons and groups are as wide as their texts need. When a page is wider than the window,
// arrows at the band's ends (and the mouse wheel) scroll it. A change of language sets every
// text anew and lays the pages out again for the new words.
class TPageBand : public TRetranslating<QStackedWidget> {
    Q_OBJECT
  public:
    enum Page { kRun = 0, kEdit = 1, kConsole = 2, kTerminal = 3, kInterface = 4 };
    static constexpr int kHeight = 90;
    static constexpr int kAddButtonWidth = 92;  // the least width of an add button
    static constexpr int kArrowWidth = 16;
    static constexpr int kScrollStep = 120;

    explicit TPageBand(QWidget* parent);

    struct ConnectButtons {
        QPushButton* connect = nullptr;     // "Verbinden"
        QPushButton* disconnect = nullptr;  // "Trennen"
    };

    // "Ausführen"
    ConnectButtons runConnect;
    QPushButton* resetValues = nullptr;  // "Werte löschen"
    QLineEdit* receiveField = nullptr;   // "Eingang"
    QPushButton* receiveButton = nullptr;
    QWidget* receiveBar = nullptr;   // thin bar above the field for the indicator
    QLineEdit* sendField = nullptr;  // "Ausgang"
    QPushButton* sendButton = nullptr;
    QWidget* sendBar = nullptr;
    QCheckBox* compileState = nullptr;  // "Kompilierstatus"
    // "Aktualisierung": the refresh tick's interval; each item's data is its ms.
    QComboBox* refreshInterval = nullptr;
    // "Wiedergabe": the transport of a replay port, shown while one is connected.
    QWidget* replayGroup = nullptr;
    QPushButton* replayPlay = nullptr;  // checked: paused, "Abspielen"; else "Pause"
    QComboBox* replaySpeed = nullptr;   // each item's data is its speed, 0 as fast as possible
    QCheckBox* replayLoop = nullptr;    // "Schleife"
    QSlider* replaySlider = nullptr;    // the recording's time in tenths of a second
    QLabel* replayTime = nullptr;       // "01:23.4 / 05:00"
    void ShowTransport(bool shown);
    // "Mitschnitt": a toggle that records every received command into a file while it is on.
    QPushButton* recordToggle = nullptr;

    // "Bearbeiten"
    QPushButton* editRemove = nullptr;     // "Entfernen"
    QPushButton* undoButton = nullptr;     // "Rückgängig", an icon
    QPushButton* redoButton = nullptr;     // "Wiederholen", an icon
    std::vector<QPushButton*> addButtons;  // one per element class, in class order
    QPushButton* channelList = nullptr;    // "Kanalliste"
    QPushButton* background = nullptr;     // "Hintergrund"

    // "Konsole"
    ConnectButtons consoleConnect;
    QFrame* consoleStatus = nullptr;      // frame around the check box; its colour tells the state
    QCheckBox* consoleActive = nullptr;   // "Konsole aktiv"
    QPushButton* consoleClear = nullptr;  // "Anzeige Löschen"

    // "Terminal"
    ConnectButtons terminalConnect;
    QFrame* terminalStatus = nullptr;
    QCheckBox* terminalActive = nullptr;  // "Terminal aktiv"
    QPushButton* terminalClear = nullptr;

    // "Schnittstelle"
    QPushButton* portRemove = nullptr;         // "Entfernen"
    std::vector<QPushButton*> portAddButtons;  // one per port class, in class order
    QPushButton* addSerial = nullptr;          // "Serielle", one of portAddButtons
    QPushButton* addUdp = nullptr;             // "UDP-Verbindung", one of portAddButtons
    QPushButton* testConnections = nullptr;    // "Verbindungstest"
    QCheckBox* autoReconnect = nullptr;        // "Automatisch wieder verbinden", checked

    // Adds the add buttons for the element classes (captions in class order). The captions are
    // German source texts, translated in the context "melvort::TElementClass" (port classes:
    // "PortClass"), so a class that marks its caption for lupdate is translated.
    void SetElementCaptions(const QStringList& captions);

    // Scrolling a page that is wider than the band: the arrows, the width the page's groups
    // need, and how far the shown page is scrolled.
    QToolButton* scrollLeft = nullptr;
    QToolButton* scrollRight = nullptr;
    static int ContentWidth(const QWidget* page);
    int Offset() const;
    void ScrollBy(int dx);
    // Adds the add buttons for the port classes (captions in class order), three to a column.
    void SetPortCaptions(const QStringList& captions);

    // Colours the frame around a page's check box: grey off, yellow on but not connected,
    // green on and connected.
    static void SetStatusFrameColor(QFrame* frame, bool active, bool connected);

  protected:
    void RetranslateUi() override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    static void FitContent(QWidget* page);
    void ShowPlayCaption();
    // The sizes and places that follow from the texts, on every page.
    void LayOutTexts();
    void LayOutViewGroup();
    void LayOutTransport();
    void LayOutAddButtons();
    void LayOutPortButtons();
    void UpdateScroll();
    void UpdateArrows();
    QWidget* BuildRunPage();
    void BuildTransport(QWidget* group);
    QWidget* BuildEditPage();
    // Captions and help lines are German source texts, translated where they are shown.
    QWidget* BuildViewPage(const char* activeCaption, ConnectButtons& connectButtons,
                           QCheckBox*& active, QFrame*& status, QPushButton*& clear,
                           const QByteArrayList& help);
    QWidget* BuildConsolePage();
    QWidget* BuildTerminalPage();
    QWidget* BuildInterfacePage();

    QLabel* refreshLabel_ = nullptr;  // "Aktualisierung"
    QWidget* editAddGroup_ = nullptr;
    QWidget* portAddGroup_ = nullptr;
};

}  // namespace melvort
