// The port kinds that are drawn from their classes alone: their add buttons on the
// interface page's ribbon, their boxes and settings panels, and their sections through
// saving, reopening and the edit history.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

#include <map>
#include <string>
#include <vector>

#include "MainFormFixture.h"
#include "app/InterfaceSheet.h"
#include "app/PortBox.h"
#include "app/UndoControl.h"
#include "ports/MqttPort.h"
#include "ports/PortClass.h"

namespace melvort {
namespace {

using namespace testing;

// Every button lies inside its group and clear of the others; the groups after it are moved
// clear of it.
void ExpectButtonsFit(const std::vector<QPushButton*>& buttons) {
    ASSERT_FALSE(buttons.empty());
    const QWidget* group = buttons.front()->parentWidget();
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_TRUE(group->rect().contains(buttons[i]->geometry())) << i;
        EXPECT_GE(buttons[i]->width(),
                  buttons[i]->fontMetrics().horizontalAdvance(buttons[i]->text()));
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            EXPECT_FALSE(buttons[i]->geometry().intersects(buttons[j]->geometry())) << i << j;
        }
    }
    for (const QObject* sibling : group->parentWidget()->children()) {
        const auto* other = qobject_cast<const QWidget*>(sibling);
        if (other != nullptr && other != group && other->x() > group->x()) {
            EXPECT_GE(other->x(), group->geometry().right()) << other->metaObject()->className();
        }
    }
}

class PortKindsTest : public MainFormTest {
  protected:
    TInterfaceSheet& Page() { return *form->Interface; }
    QPushButton* AddButton(TPortKind kind) {
        const auto& all = PortClasses().All();
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i]->Kind == kind) {
                return form->Band->portAddButtons.at(i);
            }
        }
        return nullptr;
    }
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

TEST_F(PortKindsTest, RibbonHasOneAddButtonPerClassInClassOrder) {
    const auto& all = PortClasses().All();
    ASSERT_EQ(form->Band->portAddButtons.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(form->Band->portAddButtons[i]->text(),
                  QString::fromStdString(all[i]->AddCaption));
    }
    EXPECT_EQ(form->Band->addSerial->text(), "Serielle");
    EXPECT_EQ(form->Band->addUdp->text(), "UDP-Verbindung");
    ExpectButtonsFit(form->Band->portAddButtons);
}

// Room for the six kinds planned, long captions included.
TEST_F(PortKindsTest, SixKindsFitTheirGroup) {
    TPageBand band(nullptr);
    band.SetPortCaptions({"Serielle", "UDP-Verbindung", "TCP-Client", "TCP-Server",
                          "MQTT-Verbindung mit langem Namen", "Wiedergabe"});
    ASSERT_EQ(band.portAddButtons.size(), 6u);
    ExpectButtonsFit(band.portAddButtons);
}

struct KindCase {
    TPortKind kind;
    std::string title;
    std::string summary;         // of a new port
    std::vector<QString> typed;  // into the rows, top to bottom
    std::string summaryAfter;    // once they are typed
    std::string sectionLine;     // the first key line of the saved section
};

class PortKindEdits : public PortKindsTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PortKindEdits, BoxPanelFileAndHistory) {
    const KindCase& c = GetParam();
    const TPortClass& portClass = PortClassOf(c.kind);
    SelectMode(TPageBand::kInterface);
    const int before = Page().BoxCount();
    AddButton(c.kind)->click();
    ASSERT_EQ(Page().BoxCount(), before + 1);
    TPortBox* box = Page().Box(before);
    EXPECT_EQ(box->Kind(), c.kind);
    EXPECT_EQ(box->Title->text().toStdString(), c.title);
    EXPECT_EQ(box->Summary->toolTip().toStdString(), c.summary);
    EXPECT_EQ(box->Icon->pixmap().size(), QSize(44, 12));

    // Its panel alone shows, drawn from its rows, with the port's values.
    QTest::mouseClick(box, Qt::LeftButton);
    QFrame* panel = Page().PanelOf(c.kind);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(Page().ComPanel->isVisible());
    EXPECT_FALSE(Page().UdpPanel->isVisible());
    const std::vector<QLineEdit*>& fields = Page().RowFieldsOf(c.kind);
    ASSERT_EQ(fields.size(), portClass.Rows.size());
    ASSERT_EQ(c.typed.size(), fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i]->text().toStdString(), portClass.Rows[i].Value.get(*box->Port()));
    }
    EXPECT_EQ(panel->height(), TInterfaceSheet::kPanelHeightFilterOff);

    const size_t steps = form->Undo().History().UndoCount();
    for (size_t i = 0; i < fields.size(); ++i) {
        Type(fields[i], c.typed[i]);
        EXPECT_EQ(fields[i]->text(), c.typed[i]);
        EXPECT_EQ(portClass.Rows[i].Value.get(*box->Port()), c.typed[i].toStdString());
    }
    EXPECT_EQ(box->Summary->toolTip().toStdString(), c.summaryAfter);
    // A value the port refuses is not kept in the field.
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string before = portClass.Rows[i].Value.get(*box->Port());
        if (c.kind == TPortKind::TcpServer && portClass.Rows[i].Caption == "Max. Clients") {
            Type(fields[i], "viele");
            EXPECT_EQ(fields[i]->text().toStdString(), before);
            EXPECT_EQ(portClass.Rows[i].Value.get(*box->Port()), before);
        }
    }
    Page().FilterOf(c.kind)->Active->click();
    EXPECT_EQ(panel->height(), TInterfaceSheet::kPanelHeightFilterOn);
    EXPECT_EQ(box->FilterText->text(), "50 - 999");
    EXPECT_GT(form->Undo().History().UndoCount(), steps);

    // Saved and reopened: the same kind with the same settings.
    SaveAs(Path("kinds.melv"));
    const QByteArray file = ReadAll(Path("kinds.melv"));
    const QByteArray section =
        QByteArray::fromStdString(portClass.SectionName + "\r\n" + c.sectionLine + "\r\n");
    EXPECT_TRUE(file.contains(section)) << file.toStdString();
    Open(Path("kinds.melv"));
    SelectMode(TPageBand::kInterface);
    ASSERT_EQ(Page().BoxCount(), before + 1);
    box = Page().Box(before);
    EXPECT_EQ(box->Kind(), c.kind);
    EXPECT_EQ(box->Summary->toolTip().toStdString(), c.summaryAfter);
    EXPECT_TRUE(box->Port()->FilterActive);
    SaveAs(Path("again.melv"));
    EXPECT_EQ(ReadAll(Path("again.melv")), file);

    // The history goes back over the filter and the typed rows to the new port's defaults,
    // and forward again.
    AddButton(c.kind)->click();
    ASSERT_EQ(Page().BoxCount(), before + 2);
    ASSERT_TRUE(form->Undo().Undo());
    EXPECT_EQ(Page().BoxCount(), before + 1);
    box = Page().Box(before);
    EXPECT_EQ(box->Summary->toolTip().toStdString(), c.summaryAfter);
    ASSERT_TRUE(form->Undo().Redo());
    EXPECT_EQ(Page().BoxCount(), before + 2);
    EXPECT_EQ(Page().Box(before + 1)->Kind(), c.kind);
    EXPECT_EQ(Page().Box(before + 1)->Summary->toolTip().toStdString(), c.summary);
}

// The broker's password lives only in memory: neither the file nor the edit history keeps it,
// and a reopened project has none.
TEST_F(PortKindsTest, MqttPasswordIsNeverSaved) {
    SelectMode(TPageBand::kInterface);
    const int before = Page().BoxCount();
    AddButton(TPortKind::Mqtt)->click();
    auto* port = static_cast<TMqttPort*>(Page().Box(before)->Port());
    port->SetUser("labor");
    port->SetPassword("Sehr-Geheim-17");
    Type(Page().RowFieldsOf(TPortKind::Mqtt)[0], "broker.local");  // an edit: a history step
    SaveAs(Path("mqtt.melv"));
    const QByteArray file = ReadAll(Path("mqtt.melv"));
    EXPECT_TRUE(file.contains("user \"labor\"")) << file.toStdString();
    EXPECT_FALSE(file.contains("Sehr-Geheim-17"));
    EXPECT_EQ(form->Undo().History().Current().FileText().find("Sehr-Geheim-17"),
              std::string::npos);
    Open(Path("mqtt.melv"));
    SelectMode(TPageBand::kInterface);
    port = static_cast<TMqttPort*>(Page().Box(before)->Port());
    EXPECT_EQ(port->GetUser(), "labor");
    EXPECT_EQ(port->GetPassword(), "");
}

// The value topics are edited as a table: the button hands the rows over as cells and takes
// the edited cells back as one edit.
TEST_F(PortKindsTest, MqttValueTopicsEditAsATable) {
    SelectMode(TPageBand::kInterface);
    const int before = Page().BoxCount();
    AddButton(TPortKind::Mqtt)->click();
    TPortBox* box = Page().Box(before);
    auto* port = static_cast<TMqttPort*>(box->Port());
    port->SetValueTopicsText("lab/temp 5");
    QTest::mouseClick(box, Qt::LeftButton);
    const std::vector<QPushButton*>& buttons = Page().RowTableButtonsOf(TPortKind::Mqtt);
    ASSERT_EQ(buttons.size(), 1u);
    std::vector<std::vector<std::string>> shown;
    std::vector<std::string> columns;
    Page().EditTable = [&](const std::string& caption, const std::vector<std::string>& cols,
                           const std::vector<std::vector<std::string>>& cells) {
        EXPECT_EQ(caption, "Werte-Themen");
        columns = cols;
        shown = cells;
        return std::optional<std::vector<std::vector<std::string>>>(
            {{"lab/temp", "5", "", ""}, {"lab/lamp", "10", "", "ja"}});
    };
    const size_t steps = form->Undo().History().UndoCount();
    buttons[0]->click();
    EXPECT_EQ(columns, (std::vector<std::string>{"Thema", "Kanal", "JSON-Feld", "retain"}));
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"lab/temp", "5", "", ""}}));
    EXPECT_EQ(port->GetValueTopicsText(), "lab/temp 5; lab/lamp 10 retain");
    EXPECT_EQ(Page().RowFieldsOf(TPortKind::Mqtt)[5]->text(), "lab/temp 5; lab/lamp 10 retain");
    EXPECT_EQ(form->Undo().History().UndoCount(), steps + 1);

    // Cancelled: nothing changes.
    Page().EditTable = [](const std::string&, const std::vector<std::string>&,
                          const std::vector<std::vector<std::string>>&) {
        return std::optional<std::vector<std::vector<std::string>>>();
    };
    buttons[0]->click();
    EXPECT_EQ(port->GetValueTopicsText(), "lab/temp 5; lab/lamp 10 retain");
    EXPECT_EQ(form->Undo().History().UndoCount(), steps + 1);
    Page().EditTable = nullptr;
}

// Shows the box's tooltip at the middle of `line`, as a resting mouse would.
QString ToolTipOver(TPortBox* box, const QLabel* line) {
    const QPoint at = line->geometry().center();
    QHelpEvent help(QEvent::ToolTip, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The summary line is cut at the box's edge with a mark, and its tooltip shows it whole,
// for every kind: a box made narrow cuts any summary.
TEST_F(PortKindsTest, ACutSummaryEndsInAMarkAndItsTooltipShowsItWhole) {
    SelectMode(TPageBand::kInterface);
    for (const auto& portClass : PortClasses().All()) {
        SCOPED_TRACE(portClass->SectionName);
        const int before = Page().BoxCount();
        AddButton(portClass->Kind)->click();
        ASSERT_EQ(Page().BoxCount(), before + 1);
        TPortBox* box = Page().Box(before);
        // A kind whose new port says little ("Wiedergabe" without a file) gets a long first
        // setting, which its summary names.
        if (!portClass->Rows.empty() &&
            portClass->SourceSummary(*box->Port()).size() < std::string("a.b.c.d /1234 |").size()) {
            portClass->Rows.front().Value.set(*box->Port(), "/daten/mitschnitt-vom-abend.txt");
            box->UpdateSummary();
        }
        const QString whole = QString::fromStdString(portClass->SourceSummary(*box->Port()));
        ASSERT_GT(whole.size(), 10);
        box->resize(110, box->height());
        const QString shown = box->Summary->text();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_LE(box->Summary->fontMetrics().horizontalAdvance(shown), box->Summary->width());
        EXPECT_EQ(ToolTipOver(box, box->Summary), whole);
        // Wide again, the whole text shows.
        box->resize(600, box->height());
        EXPECT_EQ(box->Summary->text(), whole);
    }
}

// A TCP server listening on a network card for a network, at the default window size: the
// box was cut at "nur von 127.0" with no way to read the rest.
TEST_F(PortKindsTest, ALongServerSummaryIsCutWithAMarkAtTheDefaultSize) {
    SelectMode(TPageBand::kInterface);
    const int before = Page().BoxCount();
    AddButton(TPortKind::TcpServer)->click();
    TPortBox* box = Page().Box(before);
    QTest::mouseClick(box, Qt::LeftButton);
    const std::vector<QLineEdit*>& fields = Page().RowFieldsOf(TPortKind::TcpServer);
    ASSERT_EQ(fields.size(), 4u);
    Type(fields[0], "192.168.178.254");
    Type(fields[3], "192.168.178.0/24");
    const QString whole = "192.168.178.254 /15010 | max. 4 | nur von 192.168.178.0/24 |";
    ASSERT_EQ(box->Summary->toolTip(), whole);
    ASSERT_LT(box->Summary->width(), box->Summary->fontMetrics().horizontalAdvance(whole));
    const QString shown = box->Summary->text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(box->Summary->fontMetrics().horizontalAdvance(shown), box->Summary->width());
    EXPECT_EQ(ToolTipOver(box, box->Summary), whole);
}

INSTANTIATE_TEST_SUITE_P(
    TcpKinds, PortKindEdits,
    ::testing::Values(KindCase{TPortKind::TcpClient,
                               "TCP-Client",
                               "192.168.1.50 /23 |",
                               {"geraet.local", "2323"},
                               "geraet.local /2323 |",
                               "ip \"geraet.local\""},
                      KindCase{TPortKind::TcpServer,
                               "TCP-Server",
                               "127.0.0.1 /15010 | max. 4 |",
                               {"0.0.0.0", "15020", "8", "192.168.1.0/24"},
                               "0.0.0.0 /15020 | max. 8 | nur von 192.168.1.0/24 |",
                               "ip \"0.0.0.0\""},
                      KindCase{
                          TPortKind::Mqtt,
                          "MQTT",
                          "localhost /1883 |",
                          {"broker.local", "8883", "labor", "melvort/+/out", "melvort/panel/in",
                           "tele/plug/SENSOR 12 ENERGY.Power; lab/lamp 10 retain", "melvort-test",
                           "ein", "/etc/ca.crt", "/etc/panel.crt", "/etc/panel.key", "45", "1"},
                          "broker.local /8883 TLS |",
                          "broker \"broker.local\""}),
    [](const auto& info) { return std::to_string(static_cast<int>(info.param.kind)); });

}  // namespace
}  // namespace melvort
