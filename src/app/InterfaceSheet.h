#pragma once

#include <QWidget>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ports/DevicePort.h"
#include "ports/PortSettings.h"
#include "properties/Retranslating.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollArea;

namespace melvort {

class TDevicePort;
class TKXPort;
class TPortBox;
class TPortClass;
class TPortList;
struct TPortWatch;

// The interface page: the port boxes at the left, one per port in list order, and at the
// right the settings panel of the selected port's class, with the channel filter. The serial
// and the UDP panel are built by hand; every other class's panel is drawn from its rows. The page
// keeps itself in step with the ports: a box is added for a port with AddBoxFor or SyncBoxes, and
// it goes by itself when its port is freed, however that happens (DeleteMarked, TPortList::Remove
// or Clear).
class TInterfaceSheet : public TRetranslating<QWidget> {
    Q_OBJECT
  public:
    static constexpr int kListWidth = 320;
    static constexpr int kBoxGap = 1;
    static constexpr int kPanelLeft = kListWidth + 10;
    static constexpr int kPanelTop = 10;
    static constexpr int kPanelWidth = 480;
    static constexpr int kPanelHeightFilterOn = 344;
    static constexpr int kPanelHeightFilterOff = 270;

    TInterfaceSheet(TPortList& ports, QWidget* parent);
    ~TInterfaceSheet() override;

    // The box of a port that was just added, appended at the bottom of the list. A port that
    // has a box already keeps it. The box takes over the port's OnStatus.
    TPortBox* AddBoxFor(TDevicePort* port);
    // Gives every port of the list a box and puts the boxes in list order.
    void SyncBoxes();

    int BoxCount() const { return static_cast<int>(boxes_.size()); }
    TPortBox* Box(int index) const;
    TPortBox* BoxOf(const TKXPort* port) const;
    TPortBox* SelectedBox() const { return selected_; }

    // Selects a box and shows its port's settings.
    void SelectBox(TPortBox* box);
    // A click on the background: no box selected, no settings shown.
    void BackgroundClick();
    // "Entfernen" and the Delete key: frees the port of the selected box (disconnected
    // first); the boxes below close up.
    void DeleteMarked();
    // The page is about to be shown: deselect, rebuild every summary, list the system's
    // serial ports.
    void ShowPage();
    // Boxes for new ports, every summary rebuilt.
    void RefreshBoxes();
    void HideStatusAll();
    // "Verbindungstest": connects and disconnects every port once, so each box shows green
    // or red. Does nothing while the panel is connected or a test runs; false then.
    bool TestConnections(bool panelConnected);
    bool TestRunning() const { return testRunning_; }
    // Fills "Verfügbare Schnittstellen" (and the port list's items) from SystemPorts.
    void UpdatePorts();
    // A serial port the program has just made (not one read from a project) opens the first
    // detected port that no other port uses; without one it keeps its default.
    void OfferDetectedPort(TDevicePort* port);

    // The serial ports of the system; replaceable for tests.
    std::function<std::vector<TSerialPortInfo>()> SystemPorts;
    // Edits a row's table (a port row with `Table`): the column captions and the cells, the
    // new cells or nothing when cancelled. A dialog; tests replace it.
    std::function<std::optional<std::vector<std::vector<std::string>>>(
        const std::string& caption, const std::vector<std::string>& columns,
        const std::vector<std::vector<std::string>>& cells)>
        EditTable;

    // The channel filter of a settings panel.
    struct TFilterControls {
        QCheckBox* Active = nullptr;
        QLineEdit* Fixed1From = nullptr;  // "#0", not editable
        QLineEdit* Fixed1To = nullptr;    // "#49"
        QLineEdit* From = nullptr;
        QLineEdit* To = nullptr;
    };

    QScrollArea* ListArea = nullptr;
    QWidget* BoxList = nullptr;

    QFrame* ComPanel = nullptr;
    QComboBox* PortCombo = nullptr;
    QComboBox* BaudCombo = nullptr;
    QComboBox* DatabitCombo = nullptr;
    QComboBox* ParityCombo = nullptr;
    QComboBox* StopbitCombo = nullptr;
    QListWidget* AvailablePorts = nullptr;
    QPushButton* RefreshButton = nullptr;
    TFilterControls ComFilter;

    QFrame* UdpPanel = nullptr;
    QLineEdit* LocalIp = nullptr;
    QLineEdit* LocalPort = nullptr;
    QLineEdit* RemoteIp = nullptr;
    QLineEdit* RemotePort = nullptr;
    TFilterControls UdpFilter;

    // The settings panel of a kind, and the fields of its rows (empty for the panels built
    // by hand); null frame for a kind without a class.
    QFrame* PanelOf(TPortKind kind) const;
    const std::vector<QLineEdit*>& RowFieldsOf(TPortKind kind) const;
    const TFilterControls* FilterOf(TPortKind kind) const;
    // The "…" buttons of a class's table rows, in row order.
    const std::vector<QPushButton*>& RowTableButtonsOf(TPortKind kind) const;

  protected:
    void RetranslateUi() override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  signals:
    // The user changed a port's settings or removed a port (the edit history).
    void OnEdited() const;

  private:
    friend struct TPortWatch;

    struct TBoxEntry {
        TPortBox* Box;
        std::weak_ptr<TPortWatch> Watch;
    };

    // A kind's settings panel: its frame, its filter, the fields of its rows, and how the
    // selected port's values are shown in it.
    struct TPanel {
        QFrame* Frame = nullptr;
        TFilterControls* Filter = nullptr;
        std::vector<QLineEdit*> Fields;
        std::function<void()> Fill;
        std::vector<QPushButton*> TableButtons = {};  // beside the fields of table rows
    };

    void BuildPanels();
    TPanel BuildComPanel();
    TPanel BuildUdpPanel();
    TPanel BuildRowPanel(const TPortClass& portClass);
    void FillRows(const TPortClass& portClass);
    void EditRowTable(const TPortClass& portClass, size_t row, QLineEdit* field);
    void RowsEditingDone(const TPortClass& portClass);
    // `heading` is a port class's German source text.
    QFrame* NewPanel(const char* heading);
    // The list's line "Keine Schnittstellen verfügbar", when it shows it.
    void ShowNoPortsFound();
    TFilterControls BuildFilter(QFrame* panel);
    void LayoutBoxes();
    void HidePanels();
    // The port of a box is being freed: the box leaves the list.
    void PortFreed(TPortBox* box);

    void ComPortSettingUpdate();
    void UDPSettingUpdate();
    void FillFilter(const TFilterControls& filter);
    void ComboBoxEditingDone();
    // A click on a line of "Verfügbare Schnittstellen": that port for the selected box.
    void TakeListedPort(QListWidgetItem* item);
    void ShowPort(const QString& path);
    void ParamsUDPPortEditingDone();
    void CheckBoxFilterChange(bool on);
    void SetPanelHeights();
    // Range fields: normalise the typed bound, store it, show it with or without "#".
    void StoreBound(QLineEdit* edit, bool withHash);
    bool IsRangeField(QObject* object) const;
    void Edited() const;

    TPortList& ports_;
    std::map<TPortKind, TPanel> panels_;
    std::list<TFilterControls> rowFilters_;  // the filters of the panels drawn from rows
    std::vector<TBoxEntry> boxes_;
    TPortBox* selected_ = nullptr;
    bool testRunning_ = false;
};

}  // namespace melvort
