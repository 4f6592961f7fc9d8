// Send indicator: bar placement, colour, its six steps and freeing itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "instruments/Anim.h"

using namespace melvort;

namespace {

// Records where a widget is moved to.
class MoveLog : public QObject {
  public:
    // The x positions in the order of the moves, relative to the parent widget.
    std::vector<int> Lefts;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move) {
            Lefts.push_back(static_cast<QWidget*>(watched)->x());
        }
        // False passes the event on to the widget, so logging does not change its behaviour.
        return false;
    }
};

QList<QWidget*> Bars(const QWidget& target) {
    return target.findChildren<QWidget*>(QStringLiteral("TAnimBar"), Qt::FindDirectChildrenOnly);
}

void FlushDeletes() {
    // Deletions requested with deleteLater wait for an event loop, which a test stepping by hand
    // never enters.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(AnimTest, BarPlacementAndColour) {
    struct Case {
        int width;
        int state;
        int left;
        QColor color;
    };
    // Each expected left edge is the width minus 80: 100 gives 20 and 50 gives -30.
    for (const Case& c :
         {Case{100, 1, 20, QColor(0, 128, 0)}, Case{100, 2, 20, QColor(255, 255, 0)},
          Case{100, 3, 20, QColor(255, 0, 0)},
          // Narrower than 80: starts left of the control.
          Case{50, 1, -30, QColor(0, 128, 0)}}) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " state " << c.state);
        QWidget target;
        target.resize(c.width, 30);
        target.show();
        QPointer<TAnim> anim = TAnim::Start(&target, c.state);
        QWidget* bar = anim->Bar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->parentWidget(), &target);
        EXPECT_EQ(bar->geometry(), QRect(c.left, 0, 40, 6));
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->palette().color(QPalette::Window), c.color);
        // Samples 5 pixels into the visible part. A bar starting at -30 still covers columns 0 to
        // 9.
        EXPECT_EQ(target.grab().toImage().pixelColor(std::max(c.left, 0) + 5, 2), c.color);
    }
}

TEST(AnimTest, SixStepsThenGone) {
    QWidget target;
    target.resize(100, 30);
    // Qt holds back move events for hidden widgets, so the log needs a visible target.
    target.show();
    QPointer<TAnim> anim = new TAnim(&target, 100, 1);
    QPointer<QWidget> bar = anim->Bar();
    MoveLog moves;
    bar->installEventFilter(&moves);

    for (int i = 0; i < 5; ++i) {
        anim->Step();
    }
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->x(), 85);
    anim->Step();
    EXPECT_FALSE(bar);
    // Each step adds 13 to the starting 20. The sixth still moves the bar to 98 before removing
    // it.
    EXPECT_EQ(moves.Lefts, std::vector<int>({33, 46, 59, 72, 85, 98}));
    FlushDeletes();
    EXPECT_FALSE(anim);
    EXPECT_TRUE(Bars(target).isEmpty());
}

TEST(AnimTest, ThreeAtOnceOnTheTimer) {
    QWidget target;
    target.resize(100, 30);
    target.show();
    // A QPointer becomes null when its object is deleted, which is how the lambda below counts the
    // survivors.
    std::vector<QPointer<TAnim>> anims;
    for (int state : {1, 2, 3}) {
        anims.emplace_back(TAnim::Start(&target, state));
    }
    EXPECT_EQ(Bars(target).size(), 3);

    auto running = [&anims] {
        return std::count_if(anims.begin(), anims.end(), [](const auto& a) { return !a.isNull(); });
    };
    QElapsedTimer clock;
    clock.start();
    // The time limit turns an indicator that never ends into a failed check instead of a hang.
    while (running() > 0 && clock.elapsed() < 5000) {
        QTest::qWait(10);
    }
    EXPECT_EQ(running(), 0);
    EXPECT_TRUE(Bars(target).isEmpty());
    // Six ticks of 25 ms.
    EXPECT_GE(clock.elapsed(), 140);
}

TEST(AnimTest, TargetDestroyedWhileRunning) {
    // Both pointers are declared outside the block so that they outlive the target. They are
    // checked without FlushDeletes, so both objects must be gone once the target's destructor has
    // finished.
    QPointer<TAnim> anim;
    QPointer<QWidget> bar;
    {
        QWidget target;
        target.resize(100, 30);
        anim = TAnim::Start(&target, 2);
        bar = anim->Bar();
        anim->Step();
    }
    EXPECT_FALSE(anim);
    EXPECT_FALSE(bar);
}

}  // namespace
