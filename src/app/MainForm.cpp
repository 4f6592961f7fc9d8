/*
 * Builds the main window and ties its parts together: the title strip, the page band, the sheets,
 * the interface, terminal and console pages, and the helper objects for files, connection,
 * recording and undo. The constructor creates them in an order where each step finds what it
 * needs, then wires them with signals and callbacks. User actions go from the band's buttons to
 * the helpers, and finished edits end in the undo control. The window also carries out the project
 * commands, such as clearing, titling and setting a project aside. Hooks that live outside the
 * window are set here and cleared in the destructor.
 */
#include "MainForm.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

#include "app/AboutBox.h"
#include "app/ChannelTable.h"
#include "app/Connection.h"
#include "app/ConnectionStatus.h"
#include "app/ConsoleSheet.h"
#include "app/InterfaceSheet.h"
#include "app/ManualCommands.h"
#include "app/PageBand.h"
#include "app/PortBox.h"
#include "app/ProjectSections.h"
#include "app/ProjectSnapshot.h"
#include "app/RecentMenu.h"
#include "app/ReplayTransport.h"
#include "app/RunRecording.h"
#include "app/SheetSelect.h"
#include "app/SheetSwitcher.h"
#include "app/TermSheet.h"
#include "app/UndoControl.h"
#include "elements/EditMode.h"
#include "elements/Element.h"
#include "elements/IconButton.h"
#include "elements/PictureFile.h"
#include "elements/RunSheet.h"
#include "elements/Sheet.h"
#include "elements/SheetBckgnd.h"
#include "elements/TabBar.h"
#include "elements/TabLeiste.h"
#include "elements/UiPost.h"
#include "elements/Workspace.h"
#include "instruments/FileRec.h"
#include "instruments/Instruments.h"
#include "instruments/TickPaint.h"
#include "persistence/DesktopSettings.h"
#include "persistence/RecorderPermission.h"
#include "persistence/SecretStore.h"
#include "ports/DevicePort.h"
#include "ports/MqttPort.h"
#include "ports/PortClass.h"
#include "properties/PropertyEditor.h"
#include "properties/QtConvert.h"
#include "properties/Retranslating.h"

// Resources of a static library must be registered by hand, from outside any namespace.
static void InitAppResources() {
    Q_INIT_RESOURCE(app);
}

namespace melvort {
namespace {

constexpr int kDefaultWidth = 954;
constexpr int kDefaultHeight = 509;
constexpr int kIconSize = 29;
constexpr int kModeTabWidth = 100;
// The mode tabs in their order (TPageBand's page numbers), as source texts.
constexpr const char* kModeTabCaptions[] = {
    QT_TRANSLATE_NOOP("melvort::TMainForm", "Ausführen"),
    QT_TRANSLATE_NOOP("melvort::TMainForm", "Bearbeiten"),
    QT_TRANSLATE_NOOP("melvort::TMainForm", "Konsole"),
    QT_TRANSLATE_NOOP("melvort::TMainForm", "Terminal"),
    QT_TRANSLATE_NOOP("melvort::TMainForm", "Schnittstelle"),
};
constexpr TColor kSilver = 0xC0C0C0;
constexpr TColor kBusyColor = Rgb(0xEC, 0xEA, 0xD2);
// Transparent colour of the manual command buttons' pictures.
const QColor kGlyphTransparent(221, 221, 221);

QImage Resource(const char* name) {
    return QImage(QStringLiteral(":/icons/%1.png").arg(name));
}

// Sets the background through the palette. A plain child widget does not paint its window colour
// by itself, hence the automatic fill.
void FillColor(QWidget* w, TColor color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// The picture of a manual command button: scaled smoothly into a square of the button's
// width less 4 on the transparent colour.
QIcon ButtonGlyph(const char* name, int buttonWidth) {
    // A button 30 wide gets a picture of 26 by 26. Only pixels that keep exactly the fill colour
    // become transparent in the mask below; edge pixels blended by the smooth scaling stay
    // visible.
    const int side = buttonWidth - 4;
    QImage square(side, side, QImage::Format_ARGB32);
    square.fill(kGlyphTransparent);
    QImage picture =
        Resource(name).scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&square);
    painter.drawImage(0, 0, picture);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(square);
    pixmap.setMask(pixmap.createMaskFromColor(kGlyphTransparent));
    return QIcon(pixmap);
}

}  // namespace

// The order of the steps matters. The band and the sheet area come before the pages in them, the
// views before the first port, which needs its box and the terminal, and the connection before the
// wiring that uses it. The undo control is reset at the very end, so that what the setup itself
// changed does not remain as an edit.
TMainForm::TMainForm() {
    InitAppResources();
    SetUpMessageBoxes();
    SetUpPasswordQuestion();
    SetUpWindow();
    CreateChannelCore();
    BuildTitleStrip();
    Band = new TPageBand(this);
    BuildSheetArea();
    CreateRunPage();
    CreateModeBar();
    CreatePropertyForm();
    CreateChannelList();
    BuildViews();
    BuildSections();
    AddFirstPort();
    BuildClassSchemas();
    CreateFileHandling();
    CreateConnection();
    CreateRunTools();
    MakeManualGlyphs();
    WireBand();
    WireTerminalAndConsole();
    WireUndo();
    StartInEditMode();
    About = new TAboutBox(this);
    Layout();
    WireDesktopSettings();
    undo_->Reset();
}

void TMainForm::SetUpMessageBoxes() {
    // Kept as replaceable functions, not called directly, so that another way of showing messages
    // can be put in. ShowError goes through ShowMessage as well.
    ShowMessage = [this](const QString& text) {
        QMessageBox::warning(this, QStringLiteral("Melvort"), text);
    };
    ShowMessageAndWait = [this](const QString& text, std::function<void()> closed) {
        // open() returns at once, so `closed` is called from the finished signal, whichever way
        // the box is closed. The box then deletes itself.
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Melvort"), text,
                                    QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        connect(box, &QMessageBox::finished, box, [closed] { closed(); });
        box->open();
    };
    // A receive thread never opens a dialog itself: the box is shown here, in the
    // user-interface thread, while the thread waits for it to be closed.
    SetReadErrorHook([this](const std::string& text, std::function<void()> closed) {
        PostToUserInterface(this, [this, message = QString::fromStdString(text), closed] {
            ShowMessageAndWait(message, closed);
        });
    });
}

void TMainForm::SetUpPasswordQuestion() {
    // An MQTT broker's password is never saved in the project: it comes from the system's
    // secret store, or is asked at "Verbinden" (and then kept there, or for the run).
    secrets_ = std::make_unique<TKeychainStore>();
    // Holds a reference to the secret store, which therefore has to be made first.
    mqttPasswords_ = std::make_unique<TMqttPasswords>(
        *secrets_, [this](const std::string& broker, const std::string& user, bool refused) {
            // `ok` tells a cancelled dialog from an empty password: cancelling gives no value,
            // while OK on an empty field gives an empty string.
            bool ok = false;
            // Both names are passed in one arg() call, so a "%2" inside the user name is not taken
            // for the broker's place. The sentence about the refusal is put in front only when an
            // earlier login was turned down.
            const QString question = (refused ? tr("Anmeldung abgelehnt.") + u' ' : QString()) +
                                     tr("Passwort für %1 bei %2:").arg(Q(user), Q(broker));
            const QString password = QInputDialog::getText(this, tr("MQTT-Anmeldung"), question,
                                                           QLineEdit::Password, QString(), &ok);
            return ok ? std::optional<std::string>(U8(password)) : std::nullopt;
        });
    TMqttPort::SetAskPassword([this](const TMqttPort::TPasswordRequest& r) {
        return mqttPasswords_->Find(r.Broker, r.User, r.Refused);
    });
}

void TMainForm::SetUpWindow() {
    resize(kDefaultWidth, kDefaultHeight);
    FitIntoScreen();
    FillColor(this, kSilver);
    setWindowTitle(QStringLiteral("Melvort"));
    QApplication::setApplicationName(QStringLiteral("Melvort"));
}

// The compile pass is made with a reference to the workspace, and the workspace then gets plain
// pointers back to the pass and the terminal. The workspace owns neither, so both have to live as
// long as it uses them.
void TMainForm::CreateChannelCore() {
    workspace_ = std::make_unique<Workspace>(panel_);
    RegisterElementClasses(workspace_->Classes);
    compilePass_ = std::make_unique<TCompilePass>(terminal_, *workspace_);
    workspace_->Terminal = &terminal_;
    workspace_->CompilePass = compilePass_.get();
    terminal_.SetPortList(&ports_);
}

void TMainForm::CreateRunPage() {
    // The run page form, the first sheet and the sheet tab strip.
    RunSheet = new TRunSheet(SheetArea);
    RunSheet->setGeometry(SheetArea->rect());
    RunSheet->show();
    SetEditMode(false);
    CreateFirstSheet();
    BuildTabStrip();
}

void TMainForm::CreateModeBar() {
    sheetSelect_ = std::make_unique<TSheetSelect>(*this);
    ModeBar = new TTabBar(this);
    for (const char* caption : kModeTabCaptions) {
        ModeBar->AddTab(tr(caption), kModeTabWidth);
    }
    connect(ModeBar, &TTabBar::OnChange, this, [this](int index) {
        sheetSelect_->OnChange(index);
        // The undo control is made only in WireUndo, and a tab change before that finds it null.
        // Later changes are passed on to Absorb after the page has been switched.
        if (undo_) {
            undo_->Absorb();
        }
    });
}

void TMainForm::CreatePropertyForm() {
    // The property form inside the property panel.
    PropertyForm = new QWidget(PanelProperties);
    PropertyForm->setGeometry(0, 0, kPropertyWidth, 240);
    // The panel gets both the outer widget and the form inside it, so the form has to exist before
    // this call. Layout later stretches the form to the panel's full size.
    panel_.EEInit(PanelProperties, PropertyForm);
    panel_.HidePanel();
    TSheetBckgnd::BuildListing(panel_);
}

void TMainForm::CreateChannelList() {
    ChannelList = new TChannelTable(terminal_, *compilePass_, *workspace_, this);
    // The list can be hidden from two sides: by a signal of the workspace and by the page
    // switching through the callback below.
    connect(workspace_.get(), &Workspace::HideChannelList, ChannelList, &TChannelTable::HideList);
    sheetSelect_->HideChannelList = [this] { ChannelList->HideList(); };
}

void TMainForm::AddFirstPort() {
    // One serial port, so that a new program has something to connect.
    Interface->OfferDetectedPort(AddSerialPort());
}

void TMainForm::BuildClassSchemas() {
    workspace_->Classes.BuildListings(panel_);
    workspace_->Classes.BuildFileSets(fileLoad_);
    // The two hooks bracket a load: the property panel is closed before the bounds begin counting
    // it as a load, and EndLoad closes what BeginLoad opened.
    fileLoad_.SetBeforeLoad([this] {
        panel_.HidePanel();
        workspace_->Bounds.BeginLoad();
    });
    fileLoad_.SetAfterLoad([this] { workspace_->Bounds.EndLoad(); });
}

void TMainForm::CreateFileHandling() {
    TProjectHost& host = *this;
    files_ = std::make_unique<TFileHandling>(fileLoad_, host, this);
    // The lambdas look files_ up when they are called, so they follow the project that is open
    // then, not the one open now.
    panel_.SetProjectDirHooks([this] { return files_->Paths().ProjectDir(); },
                              [this](const QString& n) { return files_->ToRelative(n); });
    workspace_->SaveProject = [this] { files_->SaveProject(); };
    workspace_->ShowNotice = [this](const QString& text) { ShowError(text); };
    workspace_->OpenProject = [this] { files_->OpenProject(); };
}

void TMainForm::CreateConnection() {
    connection_ =
        std::make_unique<TConnection>(terminal_, ports_, *compilePass_, *workspace_, *Status);
    // A failed connection leads the user to the interface page, where the port boxes are.
    connect(connection_.get(), &TConnection::OnConnectFailed, this,
            [this] { ModeBar->SelectTab(TPageBand::kInterface); });
    connect(connection_.get(), &TConnection::OnPortNote, Cons, &TCons::AddNote);
    compilePass_->OnBlink = [this](bool on) { Status->Blink(on); };
    // Start and end form a pair around one tick of the compile pass, so whoever changes one hook
    // has to keep the other in step.
    compilePass_->OnTickStart = [] { TTickPaint::Begin(); };
    compilePass_->OnTickEnd = [] { TTickPaint::End(); };
}

void TMainForm::CreateRunTools() {
    manual_ = std::make_unique<TManualCommands>(terminal_, *compilePass_, *Band);
    recording_ = std::make_unique<TRunRecording>(terminal_, ports_, *Status);
    transport_ = std::make_unique<TReplayTransport>(*Band, ports_);
    recording_->ProjectFolder = [this] {
        // A project that was not saved yet has no folder; recordings then go to the current
        // directory of the process.
        const QString dir = files_->Paths().ProjectDir();
        return dir.isEmpty() ? QDir::currentPath() : dir;
    };
    recording_->ProjectName = [this] { return files_->ProjectName(); };
    recording_->AskFileName = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, tr("Mitschnitt"), suggested,
                                            tr("Mitschnitte (*.melvrec)"));
    };
    recording_->ShowMessage = [this](const QString& text) { ShowMessage(text); };
    connect(recording_.get(), &TRunRecording::OnStopped, this, [this] {
        // The recording has ended already. Without the blocker, unchecking the button would fire
        // toggled, and its handler in WireBand would call SetOn(false) once more.
        const QSignalBlocker quiet(Band->recordToggle);
        Band->recordToggle->setChecked(false);
    });
}

void TMainForm::MakeManualGlyphs() {
    Band->receiveButton->setIcon(ButtonGlyph("eingang", Band->receiveButton->width()));
    Band->sendButton->setIcon(ButtonGlyph("ausgang4", Band->sendButton->width()));
    // The icon size is the width less 4 in both directions, the same side ButtonGlyph draws, so
    // the picture is shown without being scaled again.
    Band->receiveButton->setIconSize(
        QSize(Band->receiveButton->width() - 4, Band->receiveButton->width() - 4));
    Band->sendButton->setIconSize(Band->receiveButton->iconSize());
}

void TMainForm::StartInEditMode() {
    workspace_->ShowCompileStateOption = true;
    ModeBar->SelectTab(TPageBand::kEdit);
    RefreshAllImages();
}

// The members of this class are destroyed before QWidget deletes the child widgets. RunSheet is
// therefore deleted by hand, while the workspace and the property panel that its elements use
// still exist.
TMainForm::~TMainForm() {
    // Nothing that goes now is an edit, nor anything else the workspace tells the window.
    panel_.blockSignals(true);
    workspace_->blockSignals(true);
    // This hook and the others cleared below are kept outside the window and hold its `this`. Left
    // in place, a later call would reach a window that is gone.
    SetReadErrorHook(nullptr);
    TMqttPort::SetAskPassword(nullptr);
    connection_->Disconnect();
    // The recording was made with a reference to the port list, so it goes while the ports are
    // still there.
    recording_.reset();
    TKXFileRec::MayWriteOutside = nullptr;
    TKXFileRec::ProjectFile = nullptr;
    PictureFileRefused = nullptr;
    ports_.Clear();
    // The sheets and elements go with the window's widgets, before the workspace they use.
    delete RunSheet;
    RunSheet = nullptr;
    panel_.Reset();
}

void TMainForm::BuildTitleStrip() {
    auto iconButton = [this](const char* picture, const char* caption, int x) {
        auto* b = new TIconButton(this);
        b->SetPicture(Resource(picture));
        // The caption serves as text and as tool tip. It is handed over untranslated together with
        // its context, which lets RetranslateUi set both again after a change of language.
        SetSourceText(b, "melvort::TMainForm", caption);
        SetSourceToolTip(b, "melvort::TMainForm", caption);
        b->setGeometry(x, 0, kIconSize, kIconSize);
        return b;
    };
    NewButton = iconButton("neu", QT_TR_NOOP("Neu"), 0);
    OpenButton = iconButton("oeffnen", QT_TR_NOOP("Öffnen"), 30);
    SaveAsButton = iconButton("speichern_unter", QT_TR_NOOP("Speichern unter"), 60);
    SaveButton = iconButton("speichern", QT_TR_NOOP("Speichern"), 90);
    // The buttons are 29 wide and stand 30 apart, which leaves one pixel after each for a line: 0
    // + 29 = 29, 30 + 29 = 59, and so on to 119.
    for (int x : {29, 59, 89, 119}) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setGeometry(x, 3, 1, kTitleHeight - 6);
    }
    // The position 0 is provisional; Layout moves this button to the right edge.
    AboutButton = iconButton("info", QT_TR_NOOP("Über Melvort"), 0);
    Status = new TConnectionStatus(this);
}

void TMainForm::BuildSheetArea() {
    SheetArea = new QWidget(this);
    // A child of the window and not of the sheet area, so that it can lie over the sheets' right
    // side. Layout puts it there and raises it.
    PanelProperties = new QWidget(this);
    FillColor(PanelProperties, 0xF0F0F0);
    BusyPanel = new QLabel(QStringLiteral("..."), SheetArea);
    BusyPanel->setAlignment(Qt::AlignCenter);
    FillColor(BusyPanel, kBusyColor);
    BusyPanel->hide();
}

void TMainForm::BuildTabStrip() {
    TabStrip = new TTabLeiste(RunSheet);
    RunSheet->SetTabStrip(TabStrip);
    connect(TabStrip, &TTabLeiste::OnChange, this, [](int index) { SheetChange(index); });
    connect(TabStrip, &TTabLeiste::OnAdd, this, [] { AddSheet(); });
    connect(TabStrip, &TTabLeiste::OnDelete, this, [](int index) { DeleteSheet(index); });
    connect(TabStrip, &TTabLeiste::OnMove, this, [](int a, int b) { MoveSheets(a, b); });
    // A colour changed in the workspace reaches the tab by this signal; ClearProject sets the
    // colour of the remaining tab directly.
    connect(workspace_.get(), &Workspace::TabColorChanged, TabStrip, &TTabLeiste::SetTabColor);
    sheetSwitcher_ = std::make_unique<TSheetSwitcher>(*TabStrip);
}

void TMainForm::BuildViews() {
    Interface = new TInterfaceSheet(ports_, SheetArea);
    Interface->setObjectName(QStringLiteral("interfaceView"));
    Interface->setGeometry(SheetArea->rect());
    Interface->hide();
    // The same widget under a plain QWidget pointer, as for the terminal and the console below.
    // Layout treats the pages alike through these pointers.
    InterfaceView = Interface;
    Term = new TTerm(SheetArea);
    Term->setGeometry(SheetArea->rect());
    Term->hide();
    TerminalView = Term;
    Cons = new TCons(SheetArea);
    Cons->setGeometry(SheetArea->rect());
    Cons->hide();
    ConsoleView = Cons;
    terminal_.SetConsole(Cons);
    Term->Clear();
    Cons->Clear();
}

void TMainForm::BuildSections() {
    // Ports read from a project are made through this callback, so they get a box like others do.
    // They are not offered a detected device and keep the settings of the project.
    sections_ = std::make_unique<TProjectSections>(
        fileLoad_, settings_, ports_, *TabStrip, *workspace_,
        [this](const TPortClass& portClass) { return AddPortOf(portClass); });
    // These functions join the project's general settings to the widgets that hold them. They read
    // Band and connection_ when called, and the connection does not exist yet at this point, so
    // settings may be read or applied only after CreateConnection.
    settings_.GetShowCompileState = [this] { return workspace_->ShowCompileStateOption; };
    settings_.SetShowCompileState = [this](bool on) {
        workspace_->ShowCompileStateOption = on;
        Band->compileState->setChecked(on);
    };
    settings_.GetConsoleActive = [this] { return Band->consoleActive->isChecked(); };
    settings_.SetConsoleActive = [this](bool on) {
        // setChecked fires toggled only when the state really changes. The two calls after it
        // bring the console and the frames into step even if the box already had this value.
        Band->consoleActive->setChecked(on);
        Cons->SetActive(on);
        UpdateStatusFrames();
    };
    // The check box's handler passes it on to the connection.
    settings_.GetAutoReconnect = [this] { return Band->autoReconnect->isChecked(); };
    settings_.SetAutoReconnect = [this](bool on) { Band->autoReconnect->setChecked(on); };
    settings_.GetRefreshInterval = [this] { return connection_->RefreshInterval(); };
    settings_.SetRefreshInterval = [this](int ms) { ShowRefreshInterval(ms); };
}

void TMainForm::ShowRefreshInterval(int ms) {
    connection_->SetRefreshInterval(ms);
    // The value is read back from the connection, so the box shows the interval in effect. If the
    // list has no such entry, findData gives -1 and the box shows no choice.
    const int index = Band->refreshInterval->findData(connection_->RefreshInterval());
    const QSignalBlocker quiet(Band->refreshInterval);
    Band->refreshInterval->setCurrentIndex(index);
}

void TMainForm::WireBand() {
    connect(NewButton, &TIconButton::clicked, this, [this] { files_->NewProject(); });
    connect(OpenButton, &TIconButton::clicked, this, [this] { files_->OpenProject(); });
    connect(SaveAsButton, &TIconButton::clicked, this, [this] { files_->SaveProjectAs(); });
    connect(SaveButton, &TIconButton::clicked, this, [this] { files_->SaveProject(); });
    connect(AboutButton, &TIconButton::clicked, this, [this] {
        About->show();
        About->raise();
    });

    // The three pages have their own pair of buttons, but they all act on the one connection.
    for (const TPageBand::ConnectButtons& b :
         {Band->runConnect, Band->consoleConnect, Band->terminalConnect}) {
        connect(b.connect, &QPushButton::clicked, this, [this] { connection_->Connect(); });
        connect(b.disconnect, &QPushButton::clicked, this, [this] { connection_->Disconnect(); });
    }
    connect(Band->resetValues, &QPushButton::clicked, this, [] { ResetAllValues(); });
    connect(Band->recordToggle, &QPushButton::toggled, this, [this](bool on) {
        // SetOn tells whether a recording runs now. If the user switched on and none was started,
        // `on` is true and `running` false, so the button goes back up; the blocker keeps that
        // from calling this handler again.
        const bool running = recording_->SetOn(on);
        if (running != on) {
            const QSignalBlocker quiet(Band->recordToggle);
            Band->recordToggle->setChecked(running);
        }
    });
    connect(Band->receiveButton, &QPushButton::clicked, this, [this] { manual_->Receive(); });
    connect(Band->receiveField, &QLineEdit::returnPressed, this, [this] { manual_->Receive(); });
    connect(Band->sendButton, &QPushButton::clicked, this, [this] { manual_->Send(); });
    connect(Band->sendField, &QLineEdit::returnPressed, this, [this] { manual_->Send(); });
    // activated fires only for a choice by the user, so showing a loaded project's interval does
    // not count as an edit.
    connect(Band->refreshInterval, &QComboBox::activated, this, [this](int index) {
        connection_->SetRefreshInterval(Band->refreshInterval->itemData(index).toInt());
        workspace_->CommitEdit();  // a general setting of the project
    });
    // Runs also when a project's setting checks the box. It only shows or hides the states; the
    // edit is recorded by the clicked handler in WireUndo.
    connect(Band->compileState, &QCheckBox::toggled, this, [this](bool on) {
        workspace_->ShowCompileStateOption = on;
        if (on) {
            ShowCompileStateAll();
        } else {
            HideCompileStateAll();
        }
    });

    QStringList captions;
    for (const auto& cls : workspace_->Classes.All()) {
        captions << cls->AddCaption;
    }
    Band->SetElementCaptions(captions);
    for (size_t i = 0; i < Band->addButtons.size(); ++i) {
        // Button i belongs to class i, because the captions were handed over in this same order.
        // The handler keeps a plain pointer, so the class has to stay registered as long as the
        // button can be clicked.
        TElementClass* cls = workspace_->Classes.All()[i].get();
        connect(Band->addButtons[i], &QPushButton::clicked, this, [this, cls] {
            QString refusal;
            // Asked before anything is created: a refusal only shows its reason and leaves without
            // committing an edit.
            if (!workspace_->Bounds.MayAddElement(*workspace_->CurrentSheet, &refusal)) {
                ShowError(refusal);
                return;
            }
            if (TKXElement* added = cls->ElemCreate()) {
                PlaceNewElement(*added);
            }
            workspace_->CommitEdit();
        });
    }
    connect(Band->editRemove, &QPushButton::clicked, this, [] { DeleteMarkedElements(); });
    connect(Band->background, &QPushButton::clicked, this, [] { ShowBackgroundListing(); });
    connect(Band->channelList, &QPushButton::clicked, this, [this] { ChannelList->ShowList(); });
}

TDevicePort* TMainForm::AddPort(std::unique_ptr<TDevicePort> port) {
    // Ownership goes to the port list; the pointer returned here is only for use. The cast holds
    // because the object just handed in is a TDevicePort.
    auto* added = static_cast<TDevicePort*>(ports_.Add(std::move(port)));
    Interface->AddBoxFor(added);
    return added;
}

// The class's factory gets the terminal page, so BuildViews has to come before the first port.
TDevicePort* TMainForm::AddPortOf(const TPortClass& portClass) {
    return AddPort(portClass.Create(terminal_, Term));
}

TDevicePort* TMainForm::AddSerialPort() {
    return AddPortOf(PortClassOf(TPortKind::Serial));
}

TDevicePort* TMainForm::AddUdpPort() {
    return AddPortOf(PortClassOf(TPortKind::Udp));
}

void TMainForm::WireTerminalAndConsole() {
    // Everything that depends on the terminal being active hangs on this one handler: the page
    // itself, the port list, the connection's watch and the coloured frames.
    connect(Band->terminalActive, &QCheckBox::toggled, this, [this](bool on) {
        Term->SetActive(on);
        ports_.SetTerminalPort(on ? 1 : 0);
        connection_->SetTerminalWatch(on);
        UpdateStatusFrames();
    });
    connect(Band->consoleActive, &QCheckBox::toggled, this, [this](bool on) {
        Cons->SetActive(on);
        UpdateStatusFrames();
    });
    connect(Band->terminalClear, &QPushButton::clicked, this, [this] { Term->Clear(); });
    connect(Band->consoleClear, &QPushButton::clicked, this, [this] { Cons->Clear(); });
    connect(connection_.get(), &TConnection::OnStateChanged, this, [this] {
        // The status in the port boxes is cleared on connecting only. After a disconnect it is
        // left alone, while the frames are updated in both cases.
        if (connection_->Connected()) {
            Interface->HideStatusAll();
        }
        UpdateStatusFrames();
    });
    connect(connection_.get(), &TConnection::OnStateChanged, transport_.get(),
            &TReplayTransport::Update);
    connect(connection_.get(), &TConnection::OnWatch, Term, &TTerm::Refresh);
    // The handler above runs only on a change, so the connection is told the starting state here.
    // The same is done for the automatic reconnection below.
    connection_->SetTerminalWatch(Term->Active());
    sheetSelect_->ScrollConsoleToEnd = [this] { Cons->ScrollToEnd(); };
    // The present state is passed along because the test does nothing while the panel is
    // connected.
    connect(Band->testConnections, &QPushButton::clicked, this,
            [this] { Interface->TestConnections(connection_->Connected()); });
    connect(Band->autoReconnect, &QCheckBox::toggled, this,
            [this](bool on) { connection_->SetAutoReconnect(on); });
    // A general setting of the project: the user's click is an edit.
    connect(Band->autoReconnect, &QCheckBox::clicked, this, [this] { workspace_->CommitEdit(); });
    connection_->SetAutoReconnect(Band->autoReconnect->isChecked());
    WirePortButtons();
    connect(Band->portRemove, &QPushButton::clicked, this, [this] { Interface->DeleteMarked(); });
    sheetSelect_->PrepareInterfacePage = [this] { Interface->ShowPage(); };
    sheetSelect_->RefreshPortBoxes = [this] { Interface->RefreshBoxes(); };
}

void TMainForm::WirePortButtons() {
    // The registry's order decides the order of the buttons, and the loop below relies on it:
    // caption i, button i and class i belong together.
    const auto& classes = PortClasses().All();
    QStringList captions;
    for (const auto& portClass : classes) {
        captions << Q(portClass->AddCaption);
    }
    Band->SetPortCaptions(captions);
    for (size_t i = 0; i < classes.size(); ++i) {
        const TPortClass* portClass = classes[i].get();
        QPushButton* button = Band->portAddButtons[i];
        if (portClass->Kind == TPortKind::Serial) {
            // These two buttons are also kept under names of their own, so they can be reached
            // without knowing their place in the row.
            Band->addSerial = button;
        } else if (portClass->Kind == TPortKind::Udp) {
            Band->addUdp = button;
        }
        // A serial port takes a detected device nobody uses; other kinds keep their defaults.
        connect(button, &QPushButton::clicked, this, [this, portClass] {
            Interface->OfferDetectedPort(AddPortOf(*portClass));
            workspace_->CommitEdit();
        });
    }
}

// An edit is noted before it starts with NoteBefore and recorded after it with Commit; a change of
// the undo state then refreshes the buttons and the window title. The snapshot object does the
// reading and restoring of the project.
void TMainForm::WireUndo() {
    snapshot_ =
        std::make_unique<TProjectSnapshot>(fileLoad_, settings_, ports_, *TabStrip, *workspace_);
    connect(snapshot_.get(), &TProjectSnapshot::PortsRestored, Interface, [this] {
        // The boxes are brought in line with the restored ports first. Only then is the selected
        // box asked for, since its port may no longer exist; in that case nothing is selected
        // again.
        Interface->RefreshBoxes();
        if (TPortBox* box = Interface->SelectedBox()) {
            Interface->SelectBox(box);  // its settings show the restored values
        }
    });
    undo_ = std::make_unique<TUndoControl>(*snapshot_);
    undo_->OnEditPage = [this] { return ModeBar->ActiveIndex() == TPageBand::kEdit; };
    // Nothing is restored while the ports are connected.
    undo_->MayRestore = [this] { return !connection_->Connected(); };
    connect(undo_.get(), &TUndoControl::Changed, this, &TMainForm::UpdateUndoButtons);
    connect(undo_.get(), &TUndoControl::Changed, files_.get(), &TFileHandling::RefreshTitle);

    // Where edits are completed.
    connect(workspace_.get(), &Workspace::EditStarting, this, [this] { undo_->NoteBefore(); });
    connect(workspace_.get(), &Workspace::EditCommitted, this, [this] {
        undo_->Commit();
        // Whatever the edit changed of the element in the panel, the panel shows it now.
        panel_.ReloadValues();
    });
    connect(&panel_, &TPropertyPanel::ValueApplied, undo_.get(), &TUndoControl::Commit);
    connect(Interface, &TInterfaceSheet::OnEdited, undo_.get(), &TUndoControl::Commit);
    connect(TabStrip, &TTabLeiste::OnEditing, this, [this] { undo_->NoteBefore(); });
    connect(TabStrip, &TTabLeiste::OnEdited, this, [this] { undo_->Commit(); });
    // clicked and not toggled: applying a project's settings also sets these boxes, which fires
    // toggled, but only a click by the user is to become a step of the history.
    for (QCheckBox* option : {Band->compileState, Band->consoleActive}) {
        connect(option, &QCheckBox::clicked, this, [this] { undo_->Commit(); });
    }

    // The file handling exists longer than the undo control and so gets its question about unsaved
    // changes only here. Reset and Saved below tell the undo control in return when the project is
    // new or stored.
    files_->IsModified = [this] { return undo_->IsModified(); };
    connect(files_.get(), &TFileHandling::ProjectReset, undo_.get(), &TUndoControl::Reset);
    connect(files_.get(), &TFileHandling::ProjectSaved, undo_.get(), &TUndoControl::Saved);

    // Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z on the pages that edit the project. A text field with
    // the focus keeps them for its own text.
    auto onEditingPage = [this] {
        const int page = ModeBar->ActiveIndex();
        return page == TPageBand::kEdit || page == TPageBand::kInterface;
    };
    auto* undoAction = new QAction(tr("Rückgängig"), this);
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    auto* redoAction = new QAction(tr("Wiederholen"), this);
    redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // A shortcut works only once its action belongs to a widget, even though no menu shows it.
    addAction(undoAction);
    addAction(redoAction);
    // The page check is captured by value, since the local lambda is gone when the shortcut is
    // pressed. On the run, console and terminal pages the shortcut does nothing.
    connect(undoAction, &QAction::triggered, this, [this, onEditingPage] {
        if (onEditingPage()) {
            undo_->Undo();
        }
    });
    connect(redoAction, &QAction::triggered, this, [this, onEditingPage] {
        if (onEditingPage()) {
            undo_->Redo();
        }
    });
    connect(Band->undoButton, &QPushButton::clicked, this, [this] { undo_->Undo(); });
    connect(Band->redoButton, &QPushButton::clicked, this, [this] { undo_->Redo(); });
}

void TMainForm::UpdateUndoButtons() {
    Band->undoButton->setEnabled(undo_->CanUndo());
    Band->redoButton->setEnabled(undo_->CanRedo());
}

void TMainForm::UpdateStatusFrames() {
    // Also usable before the connection is made; the frames then show the disconnected state. The
    // terminal and the console page must exist.
    const bool connected = connection_ != nullptr && connection_->Connected();
    TPageBand::SetStatusFrameColor(Band->terminalStatus, Term->Active(), connected);
    TPageBand::SetStatusFrameColor(Band->consoleStatus, Cons->IsActive(), connected);
}

QSize TMainForm::FittedSize(const QSize& wanted, const QSize& available) {
    // Room for the title bar and the borders the window manager adds around the client.
    const QSize room = (available - kFrameAllowance).expandedTo(QSize(1, 1));
    return wanted.boundedTo(room);
}

// Called twice while the window is built, for the default size and again after the saved geometry
// was restored. Without a screen the size stays as it is.
void TMainForm::FitIntoScreen() {
    const QScreen* s = screen();
    if (s == nullptr) {
        return;
    }
    const QRect available = s->availableGeometry();
    const QSize fitted = FittedSize(size(), available.size());
    if (fitted != size()) {
        resize(fitted);
    }
    // A window that would reach beyond the screen comes back into it.
    const QRect frame = frameGeometry();
    if (isWindow() && !available.contains(frame)) {
        // The inner max keeps the upper limit from falling below the lower one, which std::clamp
        // does not allow. On a screen from 0 to 799 a frame 850 wide would give 799 - 850 = -51;
        // the limit becomes 0 and the window starts at the left edge.
        move(std::clamp(frame.x(), available.left(),
                        std::max(available.left(), available.right() - frame.width())),
             std::clamp(frame.y(), available.top(),
                        std::max(available.top(), available.bottom() - frame.height())));
    }
}

void TMainForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends this event when a translator is installed or removed, so ApplyLanguage needs no
    // call into the window.
    if (event->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
}

void TMainForm::RetranslateUi() {
    for (int i = 0; i < ModeBar->TabCount(); ++i) {
        // The tab's number picks its source text, so the bar may not have more tabs than
        // kModeTabCaptions has entries.
        ModeBar->Tab(i)->SetCaption(tr(kModeTabCaptions[i]));
    }
    for (TIconButton* b : {NewButton, OpenButton, SaveAsButton, SaveButton, AboutButton}) {
        RetranslateSourceTexts(b);
    }
}

void TMainForm::resizeEvent(QResizeEvent*) {
    Layout();
}

// Places everything by the window's present size. The widgets tested for null may still be
// missing; Status, AboutButton, Band, SheetArea and PanelProperties must exist. Widths and heights
// that could fall below zero in a tiny window are held at 0.
void TMainForm::Layout() {
    const int w = width();
    const int h = height();
    if (ModeBar != nullptr) {
        ModeBar->setGeometry(120, 0, std::max(0, w - 255), kTitleHeight);
    }
    // The status text of a failed port may use the free end of the mode tab bar.
    Status->PlaceAt(w - 32, 4, w - 132 - (120 + 5 * kModeTabWidth) - 8);
    AboutButton->move(w - kIconSize, 0);
    Band->setGeometry(0, kTitleHeight, w, TPageBand::kHeight);
    SheetArea->setGeometry(0, kSheetAreaTop, w, std::max(0, h - kSheetAreaTop));
    PanelProperties->setGeometry(w - kPropertyWidth, kSheetAreaTop, kPropertyWidth,
                                 std::max(0, h - kSheetAreaTop));
    PanelProperties->raise();
    if (ChannelList != nullptr) {
        // The list takes the same place as the property panel and is raised after it, so it covers
        // the panel whenever it is shown.
        ChannelList->setGeometry(PanelProperties->geometry());
        ChannelList->raise();
    }
    if (PropertyForm != nullptr) {
        PropertyForm->setGeometry(PanelProperties->rect());
    }
    const QRect area = SheetArea->rect();
    // The casts give the entries one common type, which the braced list needs. A hidden page is
    // resized too and therefore has the right size when it is shown.
    for (QWidget* view : {static_cast<QWidget*>(RunSheet), InterfaceView, TerminalView, ConsoleView,
                          static_cast<QWidget*>(BusyPanel)}) {
        if (view != nullptr) {
            view->setGeometry(area);
        }
    }
}

void TMainForm::WireDesktopSettings() {
    desktop_ = std::make_unique<TDesktopSettings>();
    const QString folder = desktop_->LastFolder();
    // A remembered folder that was deleted or lies on a missing drive is ignored, and the file
    // dialogs keep their own start.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        files_->SetDialogFolder(folder);
    }
    connect(files_.get(), &TFileHandling::DialogFolderChosen, this,
            [this](const QString& chosen) { desktop_->SetLastFolder(chosen); });
    connect(files_.get(), &TFileHandling::FileUsed, this,
            [this](const QString& file) { desktop_->AddRecentProject(file); });
    WireFileSafety();
    RecentMenu = new QMenu(this);
    OpenButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(OpenButton, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowRecentMenu(OpenButton->mapToGlobal(at)); });
    restoreGeometry(desktop_->WindowGeometry());
    FitIntoScreen();  // the screen may have become smaller, or its scale larger
}

void TMainForm::WireFileSafety() {
    recorderPermission_ = std::make_unique<TRecorderPermission>(*desktop_, this);
    // The file name is asked for at each call, so the answer follows the project that is open at
    // that moment.
    TKXFileRec::ProjectFile = [this] { return files_->Paths().FileName(); };
    TKXFileRec::MayWriteOutside = [this](const TKXFileRec& recorder, const QString& path,
                                         bool picked) {
        return recorderPermission_->MayWrite(files_->Paths().FileName(), Q(recorder.GetDenom()),
                                             path, picked);
    };
    // A project may name several such files; they are said in one box once it is read.
    PictureFileRefused = [this](const QString& text) {
        // The first refusal starts a timer that fires when control is back in the event loop, and
        // later ones only join the list. Refusals A, A and B thus give one box with two lines, A
        // and B.
        if (pendingFileRefusals_.isEmpty()) {
            QTimer::singleShot(0, this, [this] {
                const QString all = pendingFileRefusals_.join(u'\n');
                // Cleared before the box opens: the message box runs an event loop of its own, and
                // a refusal arriving meanwhile has to find an empty list to start a new timer.
                pendingFileRefusals_.clear();
                ShowError(all);
            });
        }
        if (!pendingFileRefusals_.contains(text)) {
            pendingFileRefusals_ << text;
        }
    };
}

void TMainForm::ShowRecentMenu(const QPoint& at) {
    // Filled anew at each opening, so that projects used since then appear.
    TRecentMenu::Fill(*RecentMenu, desktop_->RecentProjects(),
                      [this](const QString& file) { files_->OpenRecent(file); });
    RecentMenu->popup(at);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Unsaved changes are saved or discarded as the user says; "Abbrechen" keeps the window.
    if (!files_->MayDiscardChanges()) {
        event->ignore();
        return;
    }
    desktop_->SetWindowGeometry(saveGeometry());
    connection_->Disconnect();
    About->close();
    event->accept();
}

// --- Project commands

void TMainForm::DisconnectPorts() {
    connection_->Disconnect();
}

void TMainForm::ClearProject() {
    // The permission object is made late in the constructor and may still be missing here.
    if (recorderPermission_) {
        recorderPermission_->ForgetUnnamed();
    }
    // The marking and the property panel are let go first, before the ports and sheets they may
    // refer to are removed.
    UnmarkAll();
    panel_.HidePanel();
    ports_.Clear();
    Status->ShowFailure({});  // it spoke of ports that are gone now
    ResetToFirstSheet();
    TabStrip->ResetTabs();
    // Comes after the sheets and tabs were reset, so the colour is that of the sheet that is left.
    TabStrip->SetTabColor(CurrentTabColor());
    sheetSwitcher_->Publish();
}

void TMainForm::SelectEditPage() {
    ModeBar->SelectTab(TPageBand::kEdit);
}

void TMainForm::SelectFirstSheet() {
    TabStrip->SelectTab(0);
}

void TMainForm::HidePanel() {
    panel_.HidePanel();
}

void TMainForm::SetTitle(const QString& title) {
    QApplication::setApplicationName(title);
    setWindowTitle(title);
}

void TMainForm::ShowBusy(bool busy) {
    BusyPanel->setVisible(busy);
    if (busy) {
        BusyPanel->raise();
        // Painted at once and not at the next turn of the event loop, so the panel is visible even
        // if the caller goes straight on with long work.
        BusyPanel->repaint();
    }
}

void TMainForm::WriteProject(TFileLoad& fileLoad) {
    sections_->WriteProject(fileLoad);
}

void TMainForm::SetProjectAside() {
    // Keeps the project's state, its context and the active page together, for PutProjectBack. A
    // second call replaces what was kept before.
    aside_ = TAside{snapshot_->Capture(), snapshot_->Context(), ModeBar->ActiveIndex()};
}

void TMainForm::PutProjectBack() {
    if (!aside_) {
        return;
    }
    // Taken out and cleared before restoring, so a handler that runs during it finds nothing set
    // aside, and a second call does nothing. The page is selected last, when the project is back.
    const TAside aside = std::move(*aside_);
    aside_.reset();
    undo_->PutBack(aside.State, aside.Context);
    ModeBar->SelectTab(aside.Mode);
}

QString TMainForm::SheetCaption(size_t index) const {
    return TabStrip->GetCaption(static_cast<int>(index));
}

void TMainForm::ShowError(const QString& message) {
    // An empty std::function throws when called, so without a message function the text is
    // dropped.
    if (ShowMessage) {
        ShowMessage(message);
    }
}

}  // namespace melvort
