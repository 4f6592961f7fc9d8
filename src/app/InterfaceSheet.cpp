/*
 * Shows the ports as a list of boxes and, beside it, the settings panel for the kind of port
 * selected. Selecting a box sets selected_ and fills its panel from the port; when an edit ends,
 * the handlers write the fields back to that port, refresh the box's summary and emit OnEdited.
 * Serial and UDP ports have panels of their own, the other classes get one built from their rows.
 * Boxes follow their ports: a watch object held in each port's OnStatus calls PortFreed when the
 * port goes, so a box does not outlive its port in the list.
 */
#include "InterfaceSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <algorithm>

#include "app/PortBox.h"
#include "app/TableDialog.h"
#include "core/PortList.h"
#include "ports/ComPort.h"
#include "ports/PortClass.h"
#include "ports/PortSettings.h"
#include "ports/UdpPort.h"
#include "properties/QtConvert.h"
#include "properties/Retranslating.h"
#include "wording/PortClassText.h"

namespace melvort {

// Lives in the port's OnStatus and so goes with the port: its destructor tells the page that
// the port is being freed. The page disarms it when it goes first.
struct TPortWatch {
    TInterfaceSheet* Sheet;
    TPortBox* Box;
    // Cleared by the page's destructor; after that the watch goes without calling Sheet.
    bool Armed = true;

    TPortWatch(TInterfaceSheet* sheet, TPortBox* box) : Sheet(sheet), Box(box) {}
    // A copy would report the same port as freed a second time when it is destroyed.
    TPortWatch(const TPortWatch&) = delete;
    TPortWatch& operator=(const TPortWatch&) = delete;
    ~TPortWatch() {
        if (Armed) {
            Sheet->PortFreed(Box);
        }
    }
};

namespace {

constexpr int kLabelLeft = 10;
// Also the mark by which FitLeftColumn knows the fields of the left column: a widget built at
// another x is never moved by it.
constexpr int kFieldLeft = 100;
constexpr int kRightColumn = 260;
constexpr int kFilterTop = 196;
constexpr int kFieldHeight = 24;
constexpr int kTableButtonWidth = 24;

// The page's own texts are translated in its context, those its port classes give in theirs.
constexpr char kContext[] = "melvort::TInterfaceSheet";
constexpr char kClassContext[] = "PortClass";  // as wording/PortClassText
// A list item's German source text, where the item's words are translated.
constexpr int kItemSourceRole = Qt::UserRole + 1;

// `source` is a German source text of `context`; the caption is as wide as its words.
QLabel* Caption(QWidget* parent, const char* source, int x, int y, bool bold = false,
                const char* context = kContext) {
    auto* label = new QLabel(parent);
    SetSourceText(label, context, source);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    label->adjustSize();
    label->move(x, y + (kFieldHeight - label->height()) / 2);
    return label;
}

// A field, list or check box at the left column's field place starts right of the caption
// beside it and keeps its right edge, so a caption wider than the column takes room from its
// field instead of covering it. Headings have no field beside them. Each keeps the place it
// was built at, so it goes back there when the captions are narrow again.
void FitLeftColumn(QWidget* panel) {
    constexpr char kBuilt[] = "builtGeometry";
    constexpr int kCaptionGap = 6;
    std::vector<QLabel*> captions;
    std::vector<QWidget*> fields;
    // Direct children only, so the line edit inside an editable list is not taken for a field of
    // the panel.
    for (QWidget* w : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        auto* label = qobject_cast<QLabel*>(w);
        if (label != nullptr && label->x() == kLabelLeft) {
            captions.push_back(label);
        } else if (label == nullptr) {
            // Stored on the first run, before anything is moved. Later runs start from this place
            // and not from the current one, or a field would no longer be recognised by its x once
            // it had been shifted.
            if (!w->property(kBuilt).isValid()) {
                w->setProperty(kBuilt, w->geometry());
            }
            if (w->property(kBuilt).toRect().x() == kFieldLeft) {
                fields.push_back(w);
            }
        }
    }
    for (QWidget* field : fields) {
        const QRect built = field->property(kBuilt).toRect();
        int left = kFieldLeft;
        for (const QLabel* caption : captions) {
            // True when caption and field overlap in height, that is, stand in the same row. A
            // caption at x 10 that is 110 wide ends at 119, so its field starts at 119 + 1 + 6 =
            // 126; a list built 140 wide from x 100 keeps its right edge at 239 and is then 114
            // wide.
            if (built.y() <= caption->geometry().bottom() && caption->y() <= built.bottom()) {
                left = std::max(left, caption->geometry().right() + 1 + kCaptionGap);
            }
        }
        field->setGeometry(QRect(QPoint(left, built.y()), built.bottomRight()));
    }
}

QComboBox* Combo(QWidget* parent, bool editable, const std::vector<std::string>& items, int y) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(editable);
    if (editable) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);  // what is typed is taken as typed
    }
    for (const std::string& item : items) {
        combo->addItem(Q(item));
    }
    combo->setGeometry(kFieldLeft, y, 140, kFieldHeight);
    return combo;
}

QLineEdit* Field(QWidget* parent, int x, int y, int width) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(x, y, width, kFieldHeight);
    return edit;
}

// A fixed list whose items show their German source text, translated, and keep the value
// they stand for as item data, which is what is read back.
template <typename Value, typename FromItem>
QComboBox* ValueCombo(QWidget* parent, const std::vector<std::string>& items, FromItem fromItem,
                      int y) {
    QComboBox* combo = Combo(parent, false, {}, y);
    // fromItem has to know each of the items, since its result is used without a test. Values are
    // stored as int, the parity's char too, so that SelectValue can find them with an int. The
    // German source is kept beside the value so that RetranslateUi can translate the item again.
    for (const std::string& item : items) {
        const std::optional<Value> value = fromItem(item);
        combo->addItem(QCoreApplication::translate("PortSettings", item.c_str()),
                       QVariant::fromValue(static_cast<int>(*value)));
        combo->setItemData(combo->count() - 1, QByteArray(item.c_str()), kItemSourceRole);
    }
    return combo;
}

// The value of the item chosen in a list made by ValueCombo.
std::optional<int> ChosenValue(const QComboBox* combo) {
    const QVariant data = combo->currentData();
    // An empty list or one without a selection has no data; the caller then leaves the port's
    // value alone.
    if (!data.isValid()) {
        return std::nullopt;
    }
    return data.toInt();
}

// Shows `text` in an editable list: the matching item when there is one.
void ShowInCombo(QComboBox* combo, const QString& text) {
    const QSignalBlocker block(combo);
    // findText gives -1 for a text without an item, which clears the selection. The text is set
    // after the index, because a change of index rewrites the edit field.
    combo->setCurrentIndex(combo->findText(text));
    combo->setEditText(text);
}

// Selects the item of `value` in a list made by ValueCombo; a value without an item leaves
// the list as it is.
void SelectValue(QComboBox* combo, int value) {
    const int index = combo->findData(QVariant::fromValue(value));
    if (index >= 0) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(index);
    }
}

QString Bound(int32_t value, bool withHash) {
    return (withHash ? QStringLiteral("#") : QString()) + QString::number(value);
}

}  // namespace

TInterfaceSheet::TInterfaceSheet(TPortList& ports, QWidget* parent)
    : TRetranslating<QWidget>(parent), ports_(ports) {
    // Kept as a replaceable function; UpdatePorts and OfferDetectedPort ask it for the ports and
    // also cope with an empty one.
    SystemPorts = [] { return DetectSerialPorts(); };
    setFocusPolicy(Qt::ClickFocus);  // a click on the background ends an edit first

    ListArea = new QScrollArea(this);
    ListArea->setFrameShape(QFrame::NoFrame);
    ListArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListArea->setWidgetResizable(false);
    BoxList = new QWidget;
    BoxList->setObjectName(QStringLiteral("boxList"));
    ListArea->setWidget(BoxList);
    // The width of the viewport changes when the vertical scroll bar comes or goes, without a
    // resize of the page. eventFilter then lays the boxes out again.
    ListArea->viewport()->installEventFilter(this);

    BuildPanels();
    HidePanels();
    LayoutBoxes();
}

TInterfaceSheet::~TInterfaceSheet() {
    // The watched widgets are children and are deleted by the base class, after this page's own
    // members are gone. With the filter taken off, their last events no longer come here.
    ListArea->viewport()->removeEventFilter(this);
    for (const auto& [kind, panel] : panels_) {
        panel.Filter->From->removeEventFilter(this);
        panel.Filter->To->removeEventFilter(this);
    }
    // The ports outlive the page here: they must not call back into it.
    for (TBoxEntry& entry : boxes_) {
        // Disarming has to come before OnStatus is cleared. Clearing it destroys the function that
        // holds the watch, and an armed watch would call PortFreed, which erases from boxes_ while
        // this loop walks over it.
        if (auto watch = entry.Watch.lock()) {
            watch->Armed = false;
        }
        if (TDevicePort* port = entry.Box->Port()) {
            port->OnStatus = nullptr;
        }
    }
}

// --- Panels

// Every caption and list item anew in the language installed now; the captions take the
// width of their words.
void TInterfaceSheet::RetranslateUi() {
    // The order matters: new words first, then the captions' widths, then the fields that make
    // room for them.
    RetranslateSourceTexts(this);
    for (const auto& [kind, panel] : panels_) {
        for (QLabel* caption : panel.Frame->findChildren<QLabel*>()) {
            caption->adjustSize();
        }
        FitLeftColumn(panel.Frame);
        for (QComboBox* combo : panel.Frame->findChildren<QComboBox*>()) {
            for (int i = 0; i < combo->count(); ++i) {
                const QVariant source = combo->itemData(i, kItemSourceRole);
                if (source.isValid()) {
                    combo->setItemText(i, QCoreApplication::translate(
                                              "PortSettings", source.toByteArray().constData()));
                }
            }
        }
    }
    ShowNoPortsFound();
    // Rows may show translated words, so they are filled again too. FillRows returns at once for
    // each class but that of the selected port.
    for (const auto& portClass : PortClasses().All()) {
        FillRows(*portClass);
    }
}

void TInterfaceSheet::ShowNoPortsFound() {
    for (int i = 0; i < AvailablePorts->count(); ++i) {
        QListWidgetItem* item = AvailablePorts->item(i);
        // The placeholder line is known by its missing path; detected ports carry theirs in this
        // role.
        if (item->data(Qt::UserRole).toString().isEmpty()) {
            item->setText(QCoreApplication::translate("melvort::TInterfaceSheet",
                                                      "Keine Schnittstellen verfügbar"));
        }
    }
}

QFrame* TInterfaceSheet::NewPanel(const char* heading) {
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    // Clicks on the panel are not clicks on the page's background.
    panel->setAttribute(Qt::WA_NoMousePropagation);
    // Built at the height for a filter that is off; SetPanelHeights changes it with the check box.
    panel->setGeometry(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeightFilterOff);
    Caption(panel, heading, kLabelLeft, 4, true, kClassContext);
    return panel;
}

TInterfaceSheet::TFilterControls TInterfaceSheet::BuildFilter(QFrame* panel) {
    TFilterControls f;
    Caption(panel, QT_TRANSLATE_NOOP("melvort::TInterfaceSheet", "Kanalfilter"), kLabelLeft,
            kFilterTop, true);
    f.Active = new QCheckBox(panel);
    SetSourceText(f.Active, kContext, QT_TRANSLATE_NOOP("melvort::TInterfaceSheet", "aktiv"));
    f.Active->setGeometry(kFieldLeft, kFilterTop, 80, kFieldHeight);

    // Builds one row of "from" and "to" fields and hands the two back through the pointer
    // references.
    auto range = [panel](const char* caption, int y, QLineEdit*& from, QLineEdit*& to) {
        Caption(panel, caption, kLabelLeft, y);
        from = Field(panel, kFieldLeft, y, 60);
        Caption(panel, QT_TRANSLATE_NOOP("melvort::TInterfaceSheet", "bis"), kFieldLeft + 66, y);
        to = Field(panel, kFieldLeft + 96, y, 60);
    };
    range(QT_TRANSLATE_NOOP("melvort::TInterfaceSheet", "Bereich 1"), kFilterTop + 34, f.Fixed1From,
          f.Fixed1To);
    f.Fixed1From->setText(QStringLiteral("#0"));
    f.Fixed1To->setText(QStringLiteral("#49"));
    // The first range is shown for information only: its fields take neither focus nor input.
    for (QLineEdit* fixed : {f.Fixed1From, f.Fixed1To}) {
        fixed->setReadOnly(true);
        fixed->setEnabled(false);
    }
    // Shown only when the panel is tall enough, that is while the filter is on.
    range(QT_TRANSLATE_NOOP("melvort::TInterfaceSheet", "Bereich 2"), kFilterTop + 86, f.From,
          f.To);
    for (QLineEdit* edit : {f.From, f.To}) {
        edit->setContextMenuPolicy(Qt::NoContextMenu);  // no pasting of letters
        edit->setAcceptDrops(false);
        // eventFilter lets only digits through, takes the "#" away while the field is edited and
        // stores the bound when it is left.
        edit->installEventFilter(this);
    }

    connect(f.Active, &QCheckBox::toggled, this, [this](bool on) { CheckBoxFilterChange(on); });
    return f;
}

// Every registered class gets its panel; the serial and the UDP panel are built by hand.
void TInterfaceSheet::BuildPanels() {
    // A class whose kind is not in this map is built from its rows by BuildRowPanel, so a newly
    // registered class needs no code here.
    const std::map<TPortKind, TPanel (TInterfaceSheet::*)()> byHand = {
        {TPortKind::Serial, &TInterfaceSheet::BuildComPanel},
        {TPortKind::Udp, &TInterfaceSheet::BuildUdpPanel}};
    for (const auto& c : PortClasses().All()) {
        auto own = byHand.find(c->Kind);
        panels_[c->Kind] = own != byHand.end() ? (this->*own->second)() : BuildRowPanel(*c);
    }
}

TInterfaceSheet::TPanel TInterfaceSheet::BuildRowPanel(const TPortClass& portClass) {
    TPanel panel;
    panel.Frame = NewPanel(portClass.PanelHeading.c_str());
    // Five rows stand above the channel filter; more go on in the right column, which is
    // free down to the panel's foot.
    constexpr int kLeftRows = 5;
    constexpr int kRightField = kRightColumn + 92;
    for (size_t i = 0; i < portClass.Rows.size(); ++i) {
        const TPortRow& row = portClass.Rows[i];
        const bool left = i < kLeftRows;
        // Rows 0 to 4 stand at y 36 to 156 on the left; row 5 starts again at y 36 on the right.
        const int y = 36 + 30 * static_cast<int>(left ? i : i - kLeftRows);
        Caption(panel.Frame, row.Caption.c_str(), left ? kLabelLeft : kRightColumn, y, false,
                kClassContext);
        const int x = left ? kFieldLeft : kRightField;
        // A right-hand field is cut to what the panel has left, less the same margin as at the
        // left edge.
        int width = left ? row.Width : std::min(row.Width, kPanelWidth - kRightField - kLabelLeft);
        // The button takes its 24 pixels and a gap of 2 from the field, so both together are as
        // wide as the field would be alone.
        if (row.Table) {
            width -= kTableButtonWidth + 2;
        }
        QLineEdit* field = Field(panel.Frame, x, y, width);
        connect(field, &QLineEdit::editingFinished, this,
                [this, &portClass] { RowsEditingDone(portClass); });
        // One field per row and in the order of the rows: FillRows and RowsEditingDone use the
        // row's index for both.
        panel.Fields.push_back(field);
        if (row.Table) {
            auto* button = new QPushButton(QStringLiteral("…"), panel.Frame);
            SetSourceToolTip(
                button, kContext,
                QT_TRANSLATE_NOOP("melvort::TInterfaceSheet", "Als Tabelle bearbeiten"));
            button->setGeometry(x + width + 2, y, kTableButtonWidth, kFieldHeight);
            connect(button, &QPushButton::clicked, this,
                    [this, &portClass, i, field] { EditRowTable(portClass, i, field); });
            // Holds buttons of rows with a table only, so an index here is not the row's index.
            panel.TableButtons.push_back(button);
        }
    }
    // The panel keeps the address of this element, so rowFilters_ must be a container whose
    // elements stay where they are while it grows.
    panel.Filter = &rowFilters_.emplace_back(BuildFilter(panel.Frame));
    panel.Fill = [this, &portClass] { FillRows(portClass); };
    return panel;
}

QFrame* TInterfaceSheet::PanelOf(TPortKind kind) const {
    auto it = panels_.find(kind);
    return it == panels_.end() ? nullptr : it->second.Frame;
}

const std::vector<QLineEdit*>& TInterfaceSheet::RowFieldsOf(TPortKind kind) const {
    // The result is a reference, so an unknown kind gets a list that lasts. The serial and the UDP
    // panel also give an empty list, as their fields are not kept by row.
    static const std::vector<QLineEdit*> none;
    auto it = panels_.find(kind);
    return it == panels_.end() ? none : it->second.Fields;
}

const std::vector<QPushButton*>& TInterfaceSheet::RowTableButtonsOf(TPortKind kind) const {
    static const std::vector<QPushButton*> none;
    auto it = panels_.find(kind);
    return it == panels_.end() ? none : it->second.TableButtons;
}

// Splits the field's text into cells, has them edited and joins them again. EditTable, when set,
// takes the place of the dialog. The row must have a table; the buttons that lead here are made
// only for such rows.
void TInterfaceSheet::EditRowTable(const TPortClass& portClass, size_t row, QLineEdit* field) {
    const TPortRow::TTable& table = *portClass.Rows[row].Table;
    const std::string caption = PortClassText(portClass.Rows[row].Caption).toStdString();
    const std::vector<std::string> columns = PortClassTexts(table.Columns);
    const TTableCells cells = table.Split(U8(field->text()));
    const std::optional<TTableCells> edited =
        EditTable ? EditTable(caption, columns, cells)
                  : EditTableInDialog(this, caption, columns, cells);
    // No result leaves field and port as they were. Setting the text in code does not emit
    // editingFinished, so the storing is called here.
    if (edited) {
        field->setText(Q(table.Join(*edited)));
        RowsEditingDone(portClass);
    }
}

const TInterfaceSheet::TFilterControls* TInterfaceSheet::FilterOf(TPortKind kind) const {
    auto it = panels_.find(kind);
    return it == panels_.end() ? nullptr : it->second.Filter;
}

TInterfaceSheet::TPanel TInterfaceSheet::BuildComPanel() {
    ComPanel = NewPanel(PortClassOf(TPortKind::Serial).PanelHeading.c_str());
    Caption(ComPanel, QT_TRANSLATE_NOOP("melvort::TInterfaceSheet", "Port"), kLabelLeft, 36);
    PortCombo = Combo(ComPanel, true, ComPortItems(), 36);
    for (int i = 0; i < PortCombo->count(); ++i) {
        PortCombo->setItemData(i, PortCombo->itemText(i));  // the name to store, as UpdatePorts
    }
    Caption(ComPanel, QT_TRANSLATE_NOOP("melvort::TInterfaceSheet", "Baudrate"), kLabelLeft, 66);
    BaudCombo = Combo(ComPanel, true, BaudrateItems(), 66);
    Caption(ComPanel, QT_TRANSLATE_NOOP("melvort::TInterfaceSheet", "Datenbit"), kLabelLeft, 96);
    DatabitCombo = ValueCombo<int32_t>(ComPanel, DatabitItems(), DatabitFromItem, 96);
    Caption(ComPanel, QT_TRANSLATE_NOOP("melvort::TInterfaceSheet", "Parität"), kLabelLeft, 126);
    ParityCombo = ValueCombo<char>(ComPanel, ParityItems(), ParityFromItem, 126);
    Caption(ComPanel, QT_TRANSLATE_NOOP("melvort::TInterfaceSheet", "Stoppbit"), kLabelLeft, 156);
    StopbitCombo = ValueCombo<int32_t>(ComPanel, StopbitItems(), StopbitFromItem, 156);

    Caption(ComPanel, QT_TRANSLATE_NOOP("melvort::TInterfaceSheet", "Verfügbare Schnittstellen"),
            kRightColumn, 4);
    AvailablePorts = new QListWidget(ComPanel);
    AvailablePorts->setGeometry(kRightColumn, 30, 200, 150);
    AvailablePorts->setSelectionMode(QAbstractItemView::NoSelection);
    AvailablePorts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(AvailablePorts, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { TakeListedPort(item); });
    RefreshButton = new QPushButton(ComPanel);
    SetSourceText(RefreshButton, kContext,
                  QT_TRANSLATE_NOOP("melvort::TInterfaceSheet", "Aktualisieren"));
    RefreshButton->setGeometry(kRightColumn, 186, 110, 26);
    connect(RefreshButton, &QPushButton::clicked, this, [this] { UpdatePorts(); });

    // A detected port is shown with its description; only its path goes into the field.
    // Connected before the handlers below, so they read the path.
    connect(PortCombo, &QComboBox::activated, this, [this](int index) {
        const QString path = PortCombo->itemData(index).toString();
        if (!path.isEmpty()) {
            PortCombo->setEditText(path);
        }
    });

    // An item picked from a list arrives by activated, typed text by the line edit's
    // editingFinished. The fixed lists have no line edit. Each of these signals leads to the same
    // handler, which stores all five values.
    for (QComboBox* combo : {PortCombo, BaudCombo, DatabitCombo, ParityCombo, StopbitCombo}) {
        connect(combo, &QComboBox::activated, this, [this] { ComboBoxEditingDone(); });
        if (combo->lineEdit() != nullptr) {
            connect(combo->lineEdit(), &QLineEdit::editingFinished, this,
                    [this] { ComboBoxEditingDone(); });
        }
    }
    ComFilter = BuildFilter(ComPanel);
    return {ComPanel, &ComFilter, {}, [this] { ComPortSettingUpdate(); }};
}

TInterfaceSheet::TPanel TInterfaceSheet::BuildUdpPanel() {
    UdpPanel = NewPanel(PortClassOf(TPortKind::Udp).PanelHeading.c_str());
    Caption(UdpPanel, QT_TRANSLATE_NOOP("melvort::TInterfaceSheet", "Eigene Adresse"), kLabelLeft,
            36, true);
    Caption(UdpPanel, QT_TRANSLATE_NOOP("melvort::TInterfaceSheet", "IP-Adresse"), kLabelLeft, 66);
    LocalIp = Field(UdpPanel, kFieldLeft, 66, 140);
    Caption(UdpPanel, QT_TRANSLATE_NOOP("melvort::TInterfaceSheet", "Port"), kLabelLeft, 96);
    LocalPort = Field(UdpPanel, kFieldLeft, 96, 80);

    constexpr int kRemoteField = kRightColumn + 80;
    Caption(UdpPanel, QT_TRANSLATE_NOOP("melvort::TInterfaceSheet", "Gegenstelle"), kRightColumn,
            36, true);
    Caption(UdpPanel, QT_TRANSLATE_NOOP("melvort::TInterfaceSheet", "IP-Adresse"), kRightColumn,
            66);
    RemoteIp = Field(UdpPanel, kRemoteField, 66, 130);
    Caption(UdpPanel, QT_TRANSLATE_NOOP("melvort::TInterfaceSheet", "Port"), kRightColumn, 96);
    RemotePort = Field(UdpPanel, kRemoteField, 96, 80);

    // Whichever field is left, the handler stores all four.
    for (QLineEdit* edit : {LocalIp, LocalPort, RemoteIp, RemotePort}) {
        connect(edit, &QLineEdit::editingFinished, this, [this] { ParamsUDPPortEditingDone(); });
    }
    UdpFilter = BuildFilter(UdpPanel);
    return {UdpPanel, &UdpFilter, {}, [this] { UDPSettingUpdate(); }};
}

void TInterfaceSheet::HidePanels() {
    for (const auto& [kind, panel] : panels_) {
        panel.Frame->hide();
    }
}

void TInterfaceSheet::SetPanelHeights() {
    for (const auto& [kind, panel] : panels_) {
        // Each panel follows its own check box, hidden panels included, so a panel already has its
        // height when it is shown.
        panel.Frame->resize(kPanelWidth, panel.Filter->Active->isChecked() ? kPanelHeightFilterOn
                                                                           : kPanelHeightFilterOff);
    }
}

// --- Boxes

TPortBox* TInterfaceSheet::Box(int index) const {
    if (index < 0 || index >= BoxCount()) {
        return nullptr;
    }
    return boxes_[static_cast<size_t>(index)].Box;
}

TPortBox* TInterfaceSheet::BoxOf(const TKXPort* port) const {
    for (const TBoxEntry& entry : boxes_) {
        // A null port matches no box, not even one whose own port is null.
        if (port != nullptr && entry.Box->Port() == port) {
            return entry.Box;
        }
    }
    return nullptr;
}

// Can be called again for the same port: the box it already has is returned, and neither a second
// box nor a second watch is made. A null port gives null, which lets SyncBoxes pass the result of
// its cast straight on.
TPortBox* TInterfaceSheet::AddBoxFor(TDevicePort* port) {
    if (port == nullptr) {
        return nullptr;
    }
    if (TPortBox* existing = BoxOf(port)) {
        return existing;
    }
    auto* box = new TPortBox(*port, BoxList);
    box->OnClick = [this](TPortBox* b) { SelectBox(b); };
    box->OnDeleteKey = [this](TPortBox*) { DeleteMarked(); };

    auto watch = std::make_shared<TPortWatch>(this, box);
    // This function holds the only lasting reference to the watch; boxes_ keeps a weak one. When
    // the port is destroyed, or OnStatus is replaced, the watch goes and reports it. The box is
    // held by a QPointer, so a status that comes after the box was deleted is ignored.
    port->OnStatus = [this, watch, target = QPointer<TPortBox>(box)](bool connected) {
        if (target.isNull()) {
            return;
        }
        target->ShowStatus(connected);
        if (testRunning_) {
            // Painted at once, since TestConnections stays inside ConnectAll and DisconnectAll and
            // an ordinary update would wait for the event loop.
            target->repaint();  // the user watches the ports answer one by one
        }
    };
    boxes_.push_back({box, watch});
    LayoutBoxes();
    // A child added to a parent that is already visible stays hidden until it is shown.
    box->show();
    return box;
}

void TInterfaceSheet::SyncBoxes() {
    for (int i = 0; i < ports_.Count(); ++i) {
        AddBoxFor(dynamic_cast<TDevicePort*>(ports_.At(i)));
    }
    // The place of the box's port in the port list. A port that is not listed ranks behind the
    // rest: with three ports listed it gets 3, after 0, 1 and 2. The stable sort keeps such boxes
    // in the order they had.
    auto rank = [this](const TBoxEntry& e) {
        const int index = ports_.IndexOf(e.Box->Port());
        return index < 0 ? ports_.Count() : index;
    };
    std::stable_sort(boxes_.begin(), boxes_.end(),
                     [&rank](const TBoxEntry& a, const TBoxEntry& b) { return rank(a) < rank(b); });
    LayoutBoxes();
}

// Called from the watch's destructor while the port is being destroyed, so nothing here may use
// the port. The box is only compared until it is found in boxes_; a second call for the same box
// finds nothing and returns.
void TInterfaceSheet::PortFreed(TPortBox* box) {
    auto it = std::find_if(boxes_.begin(), boxes_.end(),
                           [box](const TBoxEntry& e) { return e.Box == box; });
    if (it == boxes_.end()) {
        return;
    }
    boxes_.erase(it);
    // The box lives on until the event loop deletes it, so it is first cut off from the port and
    // from this page.
    box->DetachPort();
    box->OnClick = nullptr;
    box->OnDeleteKey = nullptr;
    if (selected_ == box) {
        selected_ = nullptr;
        // The panels' handlers work through selected_; with the selection gone there is no port
        // left for them to show.
        HidePanels();
    }
    box->hide();
    box->deleteLater();  // we may be inside one of its own event handlers
    LayoutBoxes();
}

void TInterfaceSheet::LayoutBoxes() {
    const int width = ListArea->viewport()->width();
    // Starts with a gap and adds one after each box, so two boxes make a list of 2 * kHeight + 3 *
    // kBoxGap.
    int y = kBoxGap;
    for (const TBoxEntry& entry : boxes_) {
        entry.Box->setGeometry(0, y, width, TPortBox::kHeight);
        y += TPortBox::kHeight + kBoxGap;
    }
    // The list ends one pixel below the last box.
    BoxList->resize(width, y);
}

void TInterfaceSheet::HideStatusAll() {
    for (const TBoxEntry& entry : boxes_) {
        entry.Box->HideStatus();
    }
}

// --- Selection and commands

void TInterfaceSheet::SelectBox(TPortBox* box) {
    if (box == nullptr || box->Port() == nullptr) {
        return;
    }
    if (selected_ != nullptr && selected_ != box) {
        selected_->SetSelected(false);
    }
    // Has to be set before Fill runs below, which reads the port from selected_. Clicking the
    // selected box again fills its panel anew from the port.
    selected_ = box;
    box->SetSelected(true);
    auto shown = panels_.find(box->Kind());
    for (const auto& [kind, panel] : panels_) {
        if (kind != box->Kind()) {
            panel.Frame->hide();
        }
    }
    if (shown != panels_.end()) {
        shown->second.Fill();
        shown->second.Frame->show();
    }
}

void TInterfaceSheet::BackgroundClick() {
    if (selected_ != nullptr) {
        selected_->SetSelected(false);
    }
    selected_ = nullptr;
    HidePanels();
}

void TInterfaceSheet::DeleteMarked() {
    // Kept in a local, because the selection is cleared before the port is removed. PortFreed,
    // which runs inside Remove, then finds nothing selected. After the removal the box is only
    // waiting to be deleted and is not used again.
    TPortBox* box = selected_;
    if (box == nullptr) {
        return;
    }
    HidePanels();
    selected_ = nullptr;
    TDevicePort* port = box->Port();
    if (port != nullptr && ports_.IndexOf(port) >= 0) {
        ports_.Remove(port);  // disconnects, frees the port, and with it the box
    } else {
        // A box whose port is gone or not in the list is taken away directly, since no removal
        // will do it.
        PortFreed(box);
    }
    Edited();
}

// The page opens with nothing selected, the boxes brought into line with the port list and the
// system's ports detected anew.
void TInterfaceSheet::ShowPage() {
    BackgroundClick();
    RefreshBoxes();
    UpdatePorts();
}

void TInterfaceSheet::RefreshBoxes() {
    SyncBoxes();
    for (const TBoxEntry& entry : boxes_) {
        entry.Box->UpdateSummary();
    }
}

bool TInterfaceSheet::TestConnections(bool panelConnected) {
    // Refuses while the panel is connected, as the test ends by disconnecting all ports, and while
    // a test is already running. False means that nothing was done.
    if (panelConnected || testRunning_) {
        return false;
    }
    testRunning_ = true;
    HideStatusAll();
    // Clears the old results from the screen before the first port is tried.
    repaint();
    ports_.ConnectAll();
    ports_.DisconnectAll();
    testRunning_ = false;
    return true;
}

void TInterfaceSheet::UpdatePorts() {
    std::vector<TSerialPortInfo> found;
    if (SystemPorts) {
        found = SystemPorts();
    }
    constexpr size_t kMaxNames = 100;
    if (found.size() > kMaxNames) {
        found.erase(found.begin() + kMaxNames, found.end());
    }

    AvailablePorts->clear();
    if (found.empty()) {
        // An item without a path; ShowNoPortsFound finds it by that and gives it its words, here
        // and after a change of language.
        AvailablePorts->addItem(QString());
        ShowNoPortsFound();
    }
    for (const TSerialPortInfo& info : found) {
        auto* item = new QListWidgetItem(Q(info.Display()), AvailablePorts);
        item->setData(Qt::UserRole, Q(info.Path));
    }

    // The port list offers the system's ports first, then COM1 to COM20. Every item carries
    // the name that is stored when it is chosen.
    const QSignalBlocker block(PortCombo);
    // Clearing the list also empties its edit field, so the text is saved here and put back at the
    // end by ShowPort.
    const QString typed = PortCombo->currentText();
    PortCombo->clear();
    for (const TSerialPortInfo& info : found) {
        // Items are compared by the name they store, not by what they show. If the system reports
        // COM3, its item with the description comes first and the plain COM3 of the fixed list is
        // left out.
        if (PortCombo->findData(Q(info.Path)) < 0) {
            PortCombo->addItem(Q(info.Display()), Q(info.Path));
        }
    }
    for (const std::string& item : ComPortItems()) {
        if (PortCombo->findData(Q(item)) < 0) {
            PortCombo->addItem(Q(item), Q(item));
        }
    }
    ShowPort(typed);
}

// Gives a serial port the first detected port that no other serial port in the list uses. The port
// itself is not counted among the users. With other kinds of port, or when none is free, nothing
// changes.
void TInterfaceSheet::OfferDetectedPort(TDevicePort* port) {
    auto* com = dynamic_cast<TComPort*>(port);
    if (com == nullptr || !SystemPorts) {
        return;
    }
    std::vector<std::string> used;
    for (int i = 0; i < ports_.Count(); ++i) {
        const auto* other = dynamic_cast<const TComPort*>(ports_.At(i));
        if (other != nullptr && other != com) {
            used.push_back(other->GetPort());
        }
    }
    const std::string path = FirstFreeSerialPort(SystemPorts(), used);
    if (path.empty()) {
        return;
    }
    com->SetPort(path);
    if (TPortBox* box = BoxOf(com)) {
        box->UpdateSummary();
    }
}

void TInterfaceSheet::TakeListedPort(QListWidgetItem* item) {
    TPortBox* box = selected_;
    auto* port = box != nullptr ? dynamic_cast<TComPort*>(box->Port()) : nullptr;
    const QString path = item != nullptr ? item->data(Qt::UserRole).toString() : QString();
    if (port == nullptr || path.isEmpty()) {
        return;  // no serial box selected, or the line "Keine Schnittstellen verfügbar"
    }
    // Filling the field in code runs none of the editing handlers, so the port is given the name
    // here as well.
    ShowPort(path);
    port->SetPort(U8(path));
    box->UpdateSummary();
}

// Shows a port name in the port field: the detected port's item when it is one, and the
// name itself in the field.
void TInterfaceSheet::ShowPort(const QString& path) {
    const QSignalBlocker block(PortCombo);
    // Searched by the stored name, because a detected port's item shows its description. An
    // unknown name gives -1 and stands in the field without an item; the text comes after the
    // index, which would overwrite it.
    PortCombo->setCurrentIndex(PortCombo->findData(path));
    PortCombo->setEditText(path);
}

// --- Settings panels

void TInterfaceSheet::ComPortSettingUpdate() {
    // The cast also fails for a selected port of another kind, and the panel then keeps what it
    // shows.
    const auto* port = selected_ != nullptr ? dynamic_cast<TComPort*>(selected_->Port()) : nullptr;
    if (port == nullptr) {
        return;
    }
    ShowPort(Q(port->GetPort()));
    ShowInCombo(BaudCombo, QString::number(port->GetBaudrate()));
    SelectValue(DatabitCombo, port->GetDatabit());
    SelectValue(ParityCombo, port->GetParity());
    SelectValue(StopbitCombo, port->GetStopbit());
    FillFilter(ComFilter);
}

void TInterfaceSheet::UDPSettingUpdate() {
    const auto* port = selected_ != nullptr ? dynamic_cast<TUDPPort*>(selected_->Port()) : nullptr;
    if (port == nullptr) {
        return;
    }
    LocalIp->setText(Q(port->GetLocalIP()));
    LocalPort->setText(Q(port->GetLocalPort()));
    RemoteIp->setText(Q(port->GetRemoteIP()));
    RemotePort->setText(Q(port->GetRemotePort()));
    FillFilter(UdpFilter);
}

namespace {

// A row's value as shown: a word of the row in the language shown, anything else as it is.
QString ShownValue(const TPortRow& row, const std::string& value) {
    for (const std::string& word : row.Words) {
        if (word == value) {
            return QCoreApplication::translate("PortClass", word.c_str());
        }
    }
    return Q(value);
}

// What a typed value stands for: a row's word typed in the language shown is its source.
std::string TypedValue(const TPortRow& row, const QString& text) {
    for (const std::string& word : row.Words) {
        // Case and outer blanks do not count when a word is compared. A text that matches no word
        // is handed on exactly as typed, blanks included.
        if (text.trimmed().compare(QCoreApplication::translate("PortClass", word.c_str()),
                                   Qt::CaseInsensitive) == 0) {
            return word;
        }
    }
    return U8(text);
}

}  // namespace

void TInterfaceSheet::FillRows(const TPortClass& portClass) {
    TDevicePort* port = selected_ != nullptr ? selected_->Port() : nullptr;
    auto panel = panels_.find(portClass.Kind);
    // Lets RetranslateUi call this for each class in turn: only the class of the selected port
    // passes. A port of another kind must not reach the getters below.
    if (port == nullptr || port->Kind() != portClass.Kind || panel == panels_.end()) {
        return;
    }
    for (size_t i = 0; i < portClass.Rows.size(); ++i) {
        panel->second.Fields[i]->setText(
            ShownValue(portClass.Rows[i], portClass.Rows[i].Value.get(*port)));
    }
    FillFilter(*panel->second.Filter);
}

// Every row is taken as typed, as the UDP panel does; the port checks them when it connects.
void TInterfaceSheet::RowsEditingDone(const TPortClass& portClass) {
    TDevicePort* port = selected_ != nullptr ? selected_->Port() : nullptr;
    auto panel = panels_.find(portClass.Kind);
    if (port == nullptr || port->Kind() != portClass.Kind || panel == panels_.end()) {
        return;
    }
    // All rows are stored before any is read back, so the fields show what the port holds after
    // the last setter has run.
    for (size_t i = 0; i < portClass.Rows.size(); ++i) {
        portClass.Rows[i].Value.set(*port,
                                    TypedValue(portClass.Rows[i], panel->second.Fields[i]->text()));
    }
    // What the port took: a value it refused ("Max. Clients" of "abc") shows as before.
    for (size_t i = 0; i < portClass.Rows.size(); ++i) {
        panel->second.Fields[i]->setText(
            ShownValue(portClass.Rows[i], portClass.Rows[i].Value.get(*port)));
    }
    selected_->UpdateSummary();
    Edited();
}

// Needs a selected box with a port, which the callers have checked.
void TInterfaceSheet::FillFilter(const TFilterControls& filter) {
    const TDevicePort& port = *selected_->Port();
    {
        // toggled is also emitted when the box is set in code. Unblocked, merely showing a port
        // would run CheckBoxFilterChange and report an edit.
        const QSignalBlocker block(filter.Active);
        filter.Active->setChecked(port.FilterActive.load());
    }
    filter.From->setText(Bound(port.FilterFrom.load(), true));
    filter.To->setText(Bound(port.FilterTo.load(), true));
    // Called here because the blocked signal would otherwise have set the heights.
    SetPanelHeights();
}

void TInterfaceSheet::ComboBoxEditingDone() {
    TPortBox* box = selected_;
    auto* port = box != nullptr ? dynamic_cast<TComPort*>(box->Port()) : nullptr;
    if (port == nullptr) {
        return;
    }
    port->SetPort(U8(PortCombo->currentText()));
    // A text that gives no baud rate leaves the port's rate as it was; the same goes for the fixed
    // lists when nothing is chosen. The port's name is taken as typed.
    if (auto baudrate = BaudrateFromText(U8(BaudCombo->currentText()))) {
        port->SetBaudrate(*baudrate);
    }
    if (auto databit = ChosenValue(DatabitCombo)) {
        port->SetDatabit(*databit);
    }
    if (auto parity = ChosenValue(ParityCombo)) {
        port->SetParity(static_cast<char>(*parity));
    }
    if (auto stopbit = ChosenValue(StopbitCombo)) {
        port->SetStopbit(*stopbit);
    }
    box->UpdateSummary();
    Edited();
}

void TInterfaceSheet::ParamsUDPPortEditingDone() {
    TPortBox* box = selected_;
    auto* port = box != nullptr ? dynamic_cast<TUDPPort*>(box->Port()) : nullptr;
    if (port == nullptr) {
        return;
    }
    // The four texts go to the port as typed, the port numbers too; nothing is converted here.
    port->SetLocalIP(U8(LocalIp->text()));
    port->SetLocalPort(U8(LocalPort->text()));
    port->SetRemoteIP(U8(RemoteIp->text()));
    port->SetRemotePort(U8(RemotePort->text()));
    box->UpdateSummary();
    Edited();
}

void TInterfaceSheet::CheckBoxFilterChange(bool on) {
    if (selected_ != nullptr && selected_->Port() != nullptr) {
        selected_->Port()->FilterActive = on;
        selected_->UpdateSummary();
        Edited();
    }
    // Done without a selected port as well, so that the panel's height matches its check box in
    // any case.
    SetPanelHeights();
}

bool TInterfaceSheet::IsRangeField(QObject* object) const {
    for (const auto& [kind, panel] : panels_) {
        if (object == panel.Filter->From || object == panel.Filter->To) {
            return true;
        }
    }
    return false;
}

// Puts the normalised number back into the field, so the user sees what was stored. A bound of 120
// shows as "#120" when the field is left and as "120" after Enter, when the field still has the
// focus. Without a selected port only the text changes.
void TInterfaceSheet::StoreBound(QLineEdit* edit, bool withHash) {
    const int32_t value = NormalisedFilterBound(U8(edit->text()));
    edit->setText(Bound(value, withHash));
    TDevicePort* port = selected_ != nullptr ? selected_->Port() : nullptr;
    if (port == nullptr) {
        return;
    }
    // The field is either the "from" of some panel or, as the caller has made sure that it is a
    // range field, a "to". The bound goes to the selected port.
    const bool from = std::any_of(panels_.begin(), panels_.end(),
                                  [edit](const auto& p) { return p.second.Filter->From == edit; });
    if (from) {
        port->FilterFrom = value;
    } else {
        port->FilterTo = value;
    }
    selected_->UpdateSummary();
    Edited();
}

void TInterfaceSheet::Edited() const {
    emit OnEdited();
}

// Serves two kinds of object: the list's viewport, for its resizes, and the range fields, for
// focus and keys. Returning false lets the event go on to its widget, true swallows it.
bool TInterfaceSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListArea->viewport()) {
        if (event->type() == QEvent::Resize) {
            LayoutBoxes();
        }
        return false;
    }
    if (!IsRangeField(watched)) {
        return QWidget::eventFilter(watched, event);
    }
    auto* edit = static_cast<QLineEdit*>(watched);
    switch (event->type()) {
        case QEvent::FocusIn:
            // Only the number is edited.
            if (edit->text().startsWith(QLatin1Char('#'))) {
                edit->setText(edit->text().mid(1));
            }
            break;
        case QEvent::FocusOut:
            StoreBound(edit, true);
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    StoreBound(edit, false);
                    return false;
                // These keys can carry a control character as their text, which the digit test
                // below would swallow, so they are let through by name.
                case Qt::Key_Backspace:
                case Qt::Key_Delete:
                case Qt::Key_Tab:
                case Qt::Key_Backtab:
                case Qt::Key_Escape:
                    return false;
                default:
                    break;
            }
            // Keys without a character (arrows, Home, End) move as usual; of the characters
            // only digits get through.
            const QString text = key->text();
            // "5" goes on to the field and "a" is swallowed, as is a key that yields more than one
            // character. An arrow key has an empty text and passes.
            return !text.isEmpty() && !(text.size() == 1 && text[0] >= QLatin1Char('0') &&
                                        text[0] <= QLatin1Char('9'));
        }
        default:
            break;
    }
    return false;
}

void TInterfaceSheet::mousePressEvent(QMouseEvent* event) {
    // Accepted, so the click does not go on to the page's parent.
    event->accept();
    BackgroundClick();
}

void TInterfaceSheet::resizeEvent(QResizeEvent*) {
    // The list keeps its fixed width and takes the full height of the page; the panels stay where
    // they were built.
    ListArea->setGeometry(0, 0, kListWidth, height());
    LayoutBoxes();
}

}  // namespace melvort
