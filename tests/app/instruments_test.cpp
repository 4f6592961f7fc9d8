// The gauge and the bar graph in the main window: their add buttons, and a project holding
// them saved and opened again.
#include <QFile>
#include <QPushButton>

#include "MainFormFixture.h"
#include "instruments/AnalogDisp.h"
#include "instruments/BarControl.h"
#include "instruments/Bargraph.h"

namespace melvort::testing {
namespace {

class Instruments : public MainFormTest {
  protected:
    // Presses the first add button with this caption. A caption that no button has is reported as
    // a failure, but the test goes on, so the checks on the elements fail after it as well.
    void ClickAdd(const QString& caption) {
        for (QPushButton* b : form->Band->addButtons) {
            if (b->text() == caption) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << caption.toStdString();
    }
};

TEST_F(Instruments, AddButtonsCreateGaugeAndBarGraph) {
    ASSERT_FALSE(form->Band->addButtons.empty());
    EXPECT_EQ(form->Band->addButtons.front()->text(), "Analoganzeige");
    EXPECT_EQ(form->Band->addButtons.back()->text(), "Balken");
    ClickAdd("Analoganzeige");
    ClickAdd("Balken");
    // The bar graph brings its output part along.
    ASSERT_EQ(Sheet(0).Elements.size(), 3u);
    // Elements stand in the order they were added, with the output part directly behind its bar
    // graph.
    EXPECT_NE(dynamic_cast<TKXAnalogDisp*>(Sheet(0).Elements[0]), nullptr);
    EXPECT_NE(dynamic_cast<TKXBargraph*>(Sheet(0).Elements[1]), nullptr);
    EXPECT_TRUE(Sheet(0).Elements[2]->IsSubElement);
}

TEST_F(Instruments, ProjectKeepsBothWithOneSectionEach) {
    ClickAdd("Analoganzeige");
    ClickAdd("Balken");
    auto* gauge = static_cast<TKXAnalogDisp*>(Sheet(0).Elements[0]);
    auto* bar = static_cast<TKXBargraph*>(Sheet(0).Elements[1]);
    gauge->SetSource("#5");
    // The scale runs backwards, from 100 down to -100, so the test also shows that loading does
    // not put the two ends in rising order.
    gauge->SetMinScale(100);
    gauge->SetMaxScale(-100);
    bar->SetOutSource("#7");
    bar->SetOrientation(0);
    bar->SetLeft(250);

    const QString path = Path("anzeigen.melv");
    form->Files().AskSaveFile = [path] { return path; };
    form->Files().SaveProjectAs();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The line ends on both sides make the search match whole lines only. The output part must not
    // add a second section for its bar graph.
    EXPECT_EQ(text.count("\r\nKXANALOGDISP\r\n"), 1);
    EXPECT_EQ(text.count("\r\nKXBarGraph\r\n"), 1);

    form->Files().AskOpenFile = [path] { return path; };
    form->Files().OpenProject();
    // Three again and not six: the loaded elements take the place of the old ones, and the bar
    // graph makes its output part anew.
    ASSERT_EQ(Sheet(0).Elements.size(), 3u);
    // Fetched again, since the pointers from before the opening belong to the replaced elements.
    gauge = dynamic_cast<TKXAnalogDisp*>(Sheet(0).Elements[0]);
    bar = dynamic_cast<TKXBargraph*>(Sheet(0).Elements[1]);
    ASSERT_NE(gauge, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(gauge->GetMinScale(), 100);
    EXPECT_EQ(gauge->GetMaxScale(), -100);
    EXPECT_EQ(bar->GetOutSource(), "#7");
    EXPECT_EQ(bar->GetOrientation(), 0);
    // Only the left edge was moved; the other three numbers are those the bar graph had from the
    // start.
    EXPECT_EQ(bar->geometry(), QRect(250, 0, 100, 50));
}

}  // namespace
}  // namespace melvort::testing
