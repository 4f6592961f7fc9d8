// New elements from the add buttons in the main window: where they land beside the property
// panel, and the panel that follows the marked element through keys and undo.
#include <QPushButton>

#include "MainFormFixture.h"
#include "app/UndoControl.h"
#include "properties/EntryControls.h"
#include "properties/EntryKinds.h"

namespace melvort::testing {
namespace {

class PlacementTest : public MainFormTest {
  protected:
    // The main element the add button created (some bring sub-elements along).
    TKXElement* Add(int buttonIndex = 1) {
        const std::vector<TKXElement*> before = Sheet(0).Elements;
        QTest::mouseClick(form->Band->addButtons.at(static_cast<size_t>(buttonIndex)),
                          Qt::LeftButton);
        for (TKXElement* e : Sheet(0).Elements) {
            if (!e->IsSubElement && std::find(before.begin(), before.end(), e) == before.end()) {
                return e;
            }
        }
        return nullptr;
    }
    static TEEEIntPaar* PositionRow() {
        for (TEEEintrag* row : WS().Panel.ShownListing()->Entries) {
            if (auto* pair = dynamic_cast<TEEEIntPaar*>(row); pair && pair->Title == "Position") {
                return pair;
            }
        }
        return nullptr;
    }
    static QPoint PanelPosition() {
        TEEEIntPaar* row = PositionRow();
        return row ? QPoint(row->FirstEdit->text().toInt(), row->SecondEdit->text().toInt())
                   : QPoint(-1, -1);
    }
    // The part of the sheet that neither the scroll bars nor the property panel cover.
    QRect Seen() const {
        QRect area(QPoint(0, 0), WS().CurrentSheet->viewport()->size());
        area.setRight(std::min(area.right(), form->PanelProperties->x() - 1));
        return area;
    }
};

TEST_F(PlacementTest, AddedElementsLandApartInTheSeenPartAndAreMarked) {
    std::vector<TKXElement*> added;
    // Gauge, display, time chart, multi chart: of different sizes.
    for (int button : {0, 1, 2, 3, 1, 1}) {
        TKXElement* e = Add(button);
        SCOPED_TRACE(e->GetDenom());
        EXPECT_TRUE(Seen().contains(e->geometry()) || e->pos() == Seen().topLeft() ||
                    e->width() > Seen().width() || e->height() > Seen().height())
            << e->x() << "," << e->y() << " " << e->width() << "x" << e->height();
        ASSERT_EQ(WS().Edit.MarkCount(), 1);
        EXPECT_EQ(&WS().Edit.Marked.front()->Element, e);
        EXPECT_EQ(form->PropertyPanel().PanelObject(), e);
        EXPECT_EQ(PanelPosition(), e->pos());
        for (TKXElement* other : added) {
            EXPECT_NE(other->pos(), e->pos());
        }
        added.push_back(e);
    }
    // The first ones fit beside each other.
    EXPECT_FALSE(added[0]->geometry().intersects(added[1]->geometry()));
}

TEST_F(PlacementTest, ThePanelFollowsKeysAndUndo) {
    TKXElement* e = Add();
    const QPoint placed = e->pos();
    ASSERT_EQ(PanelPosition(), placed);
    QTest::keyClick(WS().CurrentSheet, Qt::Key_Right);
    QTest::keyClick(WS().CurrentSheet, Qt::Key_Down);
    const QPoint moved(GridStepUp(placed.x()), GridStepUp(placed.y()));
    ASSERT_EQ(e->pos(), moved);
    EXPECT_EQ(PanelPosition(), moved);

    form->Undo().Undo();
    EXPECT_EQ(Sheet(0).Elements.front()->pos(), QPoint(moved.x(), placed.y()));
    EXPECT_EQ(PanelPosition(), QPoint(moved.x(), placed.y()));
    form->Undo().Redo();
    EXPECT_EQ(PanelPosition(), moved);

    // Tab out of X writes back the place it has, so nothing moves.
    TEEEIntPaar* row = PositionRow();
    ASSERT_NE(row, nullptr);
    row->FirstEdit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(row->FirstEdit, Qt::Key_Tab);
    EXPECT_EQ(Sheet(0).Elements.front()->pos(), moved);
}

}  // namespace
}  // namespace melvort::testing
