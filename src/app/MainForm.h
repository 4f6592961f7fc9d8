#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/CompilePass.h"
#include "core/EditHistory.h"
#include "core/FileLoad.h"
#include "core/PortList.h"
#include "core/Terminal.h"
#include "persistence/FileHandling.h"
#include "persistence/Settings.h"
#include "properties/PropertyEditor.h"

class QAction;
class QLabel;
class QMenu;

namespace melvort {

class TAboutBox;
class TChannelTable;
class TCons;
class TDevicePort;
class TPortClass;
class TInterfaceSheet;
class TTerm;
class TConnection;
class TRunRecording;
class TReplayTransport;
class TDesktopSettings;
class TRecorderPermission;
class TMqttPasswords;
class TSecretStore;
class TConnectionStatus;
class TIconButton;
class TManualCommands;
class TPageBand;
class TProjectSections;
class TProjectSnapshot;
class TUndoControl;
class TRunSheet;
class TSheetSelect;
class TSheetSwitcher;
class TTabBar;
class TTabLeiste;
class Workspace;

// The main window: project buttons, mode tab bar and connection status in the title strip,
// the page band, the sheet area and the property panel. Its constructor builds the central
// objects in their start-up order; they live as long as the window.
class TMainForm : public QWidget, private TProjectHost {
    Q_OBJECT
  public:
    static constexpr int kTitleHeight = 30;
    static constexpr int kSheetAreaTop = 120;
    static constexpr int kPropertyWidth = 400;

    TMainForm();
    ~TMainForm() override;

    // The client size the window takes on a screen with `available` room: `wanted`, less
    // where it would not fit with the window's frame.
    static QSize FittedSize(const QSize& wanted, const QSize& available);
    static constexpr QSize kFrameAllowance{16, 48};

    TTerminal& Terminal() { return terminal_; }
    // Appends a port to the port list and gives it its box on the interface page.
    TDevicePort* AddPort(std::unique_ptr<TDevicePort> port);
    // A new port of the class, with its box.
    TDevicePort* AddPortOf(const TPortClass& portClass);
    TDevicePort* AddSerialPort();
    TDevicePort* AddUdpPort();
    TPortList& Ports() { return ports_; }
    TFileLoad& FileLoad() { return fileLoad_; }
    TCompilePass& CompilePass() { return *compilePass_; }
    TFileHandling& Files() { return *files_; }
    TSettings& Settings() { return settings_; }
    TConnection& Connection() { return *connection_; }
    TSheetSelect& SheetSelect() { return *sheetSelect_; }
    TManualCommands& Manual() { return *manual_; }
    // The window's place, the dialogs' folder and the recent projects, kept between starts.
    TDesktopSettings& Desktop() { return *desktop_; }
    // Whether file recorders may write outside the project's folder (asked, remembered).
    TRecorderPermission& RecorderPermission() { return *recorderPermission_; }
    TUndoControl& Undo() { return *undo_; }
    // "Mitschnitt" on the run page's band.
    TRunRecording& Recording() { return *recording_; }
    // "Wiedergabe" on the run page's band.
    TReplayTransport& Transport() { return *transport_; }

    // Message boxes go through here; tests replace it.
    std::function<void(const QString&)> ShowMessage;
    // A box that does not block (a port's read error while connected); `closed` runs when the
    // user has closed it.
    std::function<void(const QString&, std::function<void()> closed)> ShowMessageAndWait;

    // Parts of the window, public for wiring and tests.
    TIconButton* NewButton = nullptr;
    TIconButton* OpenButton = nullptr;
    TIconButton* SaveAsButton = nullptr;
    TIconButton* SaveButton = nullptr;
    TIconButton* AboutButton = nullptr;
    TTabBar* ModeBar = nullptr;
    TConnectionStatus* Status = nullptr;
    TPageBand* Band = nullptr;
    QWidget* SheetArea = nullptr;        // the area below the page band
    QWidget* PanelProperties = nullptr;  // the property panel at the right
    QWidget* PropertyForm = nullptr;
    TRunSheet* RunSheet = nullptr;
    TTabLeiste* TabStrip = nullptr;
    QWidget* InterfaceView = nullptr;
    QWidget* TerminalView = nullptr;
    QWidget* ConsoleView = nullptr;
    TInterfaceSheet* Interface = nullptr;
    TTerm* Term = nullptr;
    TCons* Cons = nullptr;
    QLabel* BusyPanel = nullptr;
    TAboutBox* About = nullptr;
    TChannelTable* ChannelList = nullptr;  // "Kanalliste", over the property panel
    QMenu* RecentMenu = nullptr;           // the open button's context menu

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A change of language sets the texts the window itself gives anew (the mode tabs, the
    // project buttons' tooltips); the pages and boxes retranslate themselves.
    void changeEvent(QEvent* event) override;

  private:
    // The start-up steps, in the order the constructor takes them: each relies on the
    // objects the steps before it made.
    void SetUpMessageBoxes();
    void SetUpPasswordQuestion();
    void SetUpWindow();
    void CreateChannelCore();
    void BuildTitleStrip();
    void BuildSheetArea();
    void CreateRunPage();
    void BuildTabStrip();
    void CreateModeBar();
    void CreatePropertyForm();
    void CreateChannelList();
    void BuildViews();
    void BuildSections();
    void AddFirstPort();
    void BuildClassSchemas();
    void CreateFileHandling();
    void CreateConnection();
    void CreateRunTools();
    void MakeManualGlyphs();
    void StartInEditMode();

    void WireBand();
    void WireTerminalAndConsole();
    void WirePortButtons();
    void WireUndo();
    void UpdateUndoButtons();
    void UpdateStatusFrames();
    void ShowRefreshInterval(int ms);
    void WireDesktopSettings();
    // The recorder's question for files outside the project, the refused picture files.
    void WireFileSafety();
    void ShowRecentMenu(const QPoint& at);
    void Layout();
    void FitIntoScreen();
    void RetranslateUi();

    // TProjectHost
    void DisconnectPorts() override;
    void ClearProject() override;
    void SelectEditPage() override;
    void SelectFirstSheet() override;
    void HidePanel() override;
    void SetTitle(const QString& title) override;
    void ShowBusy(bool busy) override;
    void WriteProject(TFileLoad& fileLoad) override;
    void ShowError(const QString& message) override;
    QString SheetCaption(size_t index) const override;
    void SetProjectAside() override;
    void PutProjectBack() override;
    void DropProjectAside() override { aside_.reset(); }

  public:
    // The property panel beside the sheet in edit mode.
    TPropertyPanel& PropertyPanel() { return panel_; }

  private:
    TTerminal terminal_;
    TPortList ports_;
    TFileLoad fileLoad_;
    TSettings settings_;
    // Declared before the workspace, which keeps a reference to it.
    TPropertyPanel panel_;
    std::unique_ptr<Workspace> workspace_;
    std::unique_ptr<TCompilePass> compilePass_;
    std::unique_ptr<TFileHandling> files_;
    std::unique_ptr<TConnection> connection_;
    std::unique_ptr<TRunRecording> recording_;
    std::unique_ptr<TReplayTransport> transport_;
    std::unique_ptr<TSheetSelect> sheetSelect_;
    std::unique_ptr<TManualCommands> manual_;
    std::unique_ptr<TProjectSections> sections_;
    std::unique_ptr<TSheetSwitcher> sheetSwitcher_;
    std::unique_ptr<TDesktopSettings> desktop_;
    std::unique_ptr<TRecorderPermission> recorderPermission_;
    // MQTT passwords: the system's secret store, else asked at "Verbinden".
    std::unique_ptr<TSecretStore> secrets_;
    std::unique_ptr<TMqttPasswords> mqttPasswords_;
    QStringList pendingFileRefusals_;  // shown together once the current work is done
    std::unique_ptr<TProjectSnapshot> snapshot_;
    std::unique_ptr<TUndoControl> undo_;
    // The project an open cleared, until the new one is read whole.
    struct TAside {
        TProjectState State;
        TEditContext Context;
        int Mode = 0;
    };
    std::optional<TAside> aside_;
};

}  // namespace melvort
