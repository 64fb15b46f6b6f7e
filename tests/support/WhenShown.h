#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Runs `user` on the next modal dialog of type D as soon as it is shown. It waits for the
// dialog: the code that opens it may let events run first (a record being stored, say).
template <typename D> void whenShown(std::function<void(D&)> user) {
    constexpr int kTick = 10;
    constexpr int kPatience = 3000; // ticks
    auto* timer = new QTimer;
    timer->setInterval(kTick);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, user] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog && ++*ticks < kPatience)
            return;
        timer->stop();
        timer->deleteLater();
        ASSERT_NE(dialog, nullptr) << "the dialog never showed";
        user(*dialog);
    });
    timer->start();
}
