/*
 * Slides a coloured bar along the top edge of a widget on a timer, then removes the bar and
 * itself.
 */
#include "instruments/Anim.h"

#include <QPalette>
#include <QTimer>
#include <QWidget>

namespace melvort {

TAnim::TAnim(QWidget* target, int targetWidth, int state) : QObject(target) {
    // A child of the target, so it dies with it; the bar is clipped by the target.
    auto* bar = new QWidget(target);
    bar->setObjectName(QStringLiteral("TAnimBar"));
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, StateColor(state));
    bar->setPalette(pal);
    // Six steps of 13 pixels (40 / 3) take the left edge from 80 to 2 pixels before the right end.
    bar->setGeometry(targetWidth - 80, 0, BarWidth, BarHeight);
    bar->show();
    bar->raise();
    bar_ = bar;

    timer_ = new QTimer(this);
    timer_->setInterval(Interval);
    connect(timer_, &QTimer::timeout, this, &TAnim::Step);
    timer_->start();
}

TAnim::~TAnim() {
    // The target is the bar's parent, not this object, so the bar needs its own delete.
    delete bar_.data();
}

TAnim* TAnim::Start(QWidget* target, int state) {
    return new TAnim(target, target->width(), state);
}

QColor TAnim::StateColor(int state) {
    switch (state) {
        case 1:
            return QColor(0, 128, 0);
        case 2:
            return QColor(255, 255, 0);
        default:
            return QColor(255, 0, 0);
    }
}

void TAnim::Step() {
    if (step_ >= StepCount) {
        return;
    }
    if (bar_) {
        bar_->move(bar_->x() + stepWidth_, bar_->y());
    }
    ++step_;
    if (step_ < StepCount) {
        return;
    }
    timer_->stop();
    delete bar_.data();
    // Step can run inside a signal of the timer, a child of this object, so deletion waits for the
    // event loop.
    deleteLater();
}

}  // namespace melvort
