// The time window of the charts: the scale setter rules and paging by whole windows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/TimePaging.h"

namespace melvort {
namespace {

struct ScaleCase {
    const char* what;
    void (TTimePaging::*set)(double);
    double value;
    double min, max;  // of the scale set, after the call
};

TEST(TimePaging, ScaleSettersKeepTheSpanWhenAnEndWouldCrossTheOther) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ScaleCase timeCases[] = {
        {"TMin below TMax", &TTimePaging::SetTMin, 10, 10, 20},
        {"TMin onto TMax", &TTimePaging::SetTMin, 20, 20, 40},
        {"TMin beyond TMax", &TTimePaging::SetTMin, 100, 100, 120},
        {"TMax above TMin", &TTimePaging::SetTMax, 30, 0, 30},
        {"TMax onto TMin", &TTimePaging::SetTMax, 0, -20, 0},
        {"NaN refused", &TTimePaging::SetTMin, nan, 0, 20},
        {"infinity refused", &TTimePaging::SetTMax, inf, 0, 20},
        {"span lost in precision refused", &TTimePaging::SetTMin, 1e300, 0, 20},
    };
    for (const ScaleCase& c : timeCases) {
        SCOPED_TRACE(c.what);
        TTimePaging p;
        (p.*c.set)(c.value);
        EXPECT_EQ(p.TMin(), c.min);
        EXPECT_EQ(p.TMax(), c.max);
        EXPECT_EQ(p.XMin(), c.min);
        EXPECT_EQ(p.XMax(), c.max);
        EXPECT_GT(p.TimeRange(), 0);
    }
    const ScaleCase valueCases[] = {
        {"YMax onto YMin", &TTimePaging::SetYMax, 0, -10, 0},
        {"YMin beyond YMax", &TTimePaging::SetYMin, 15, 15, 25},
        {"YMax above YMin", &TTimePaging::SetYMax, 5, 0, 5},
    };
    for (const ScaleCase& c : valueCases) {
        SCOPED_TRACE(c.what);
        TTimePaging p;
        (p.*c.set)(c.value);
        EXPECT_EQ(p.YMin(), c.min);
        EXPECT_EQ(p.YMax(), c.max);
    }
}

TEST(TimePaging, SetterOrderDecidesTheResult) {
    TTimePaging p;
    p.SetTMin(10);
    p.SetTMax(5);  // TMin 10, span 10: TMin becomes 5 - 10
    EXPECT_EQ(p.TMin(), -5);

    TTimePaging q;  // as loaded from a file: the range 20 is kept while TMin moves first
    q.SetTMin(10);
    q.SetTMax(30);
    q.SetTMax(5);  // span 20
    EXPECT_EQ(q.TMin(), -15);

    TTimePaging r;
    r.SetTMin(100);
    r.SetTMax(200);
    EXPECT_EQ(r.TMin(), 100);
    EXPECT_EQ(r.TMax(), 200);
}

struct PageCase {
    double recorded;
    double xMin, xMax;
};

TEST(TimePaging, PagesByWholeWindowsAtTheEdge) {
    const PageCase cases[] = {
        {0.4, 0, 20},
        {20, 0, 20},
        {20.2, 20, 40},
        {40, 20, 40},
        {41, 40, 60},
        // Far past the edge at once (a short window): as many windows as it takes.
        {101, 100, 120},
    };
    TTimePaging p;
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.recorded);
        p.Page(c.recorded, false);
        EXPECT_EQ(p.XMin(), c.xMin);
        EXPECT_EQ(p.XMax(), c.xMax);
    }
}

TEST(TimePaging, WhileZoomedPagesAreCollectedAndAppliedAtUnzoom) {
    TTimePaging p;
    for (int i = 1; i <= 151; ++i) {  // 0.4 s per flush up to 60.4 s
        p.Page(i * 0.4, true);
    }
    EXPECT_EQ(p.XMin(), 0);
    EXPECT_EQ(p.XMax(), 20);
    EXPECT_DOUBLE_EQ(p.PendingShift(), 60);  // three window lengths
    p.ApplyPending();
    EXPECT_DOUBLE_EQ(p.XMin(), 60);
    EXPECT_DOUBLE_EQ(p.XMax(), 80);
    EXPECT_EQ(p.PendingShift(), 0);

    // Or at the first flush after the zoom is undone.
    TTimePaging q;
    q.Page(45, true);
    q.Page(45.4, false);
    EXPECT_DOUBLE_EQ(q.XMin(), 40);
    EXPECT_DOUBLE_EQ(q.XMax(), 60);
}

TEST(TimePaging, ResetGoesBackToTheConfiguredWindow) {
    TTimePaging p;
    p.SetTMin(5);
    p.Page(100, false);
    p.Page(200, true);
    p.Reset();
    EXPECT_EQ(p.XMin(), 5);
    EXPECT_EQ(p.XMax(), 20);
    EXPECT_EQ(p.PendingShift(), 0);
}

}  // namespace
}  // namespace melvort
