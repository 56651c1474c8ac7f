// Finding the controls of the access-table windows by their names, as a user's tools would.
#pragma once

#include <gtest/gtest.h>
#include <QPushButton>
#include <QTabWidget>

#include "access/ui/GridView.h"

namespace quorvel::test {

// The window's child of type W named `name` (a failed expectation when there is none).
template <typename W>
W* named(const QObject& window, const char* name) {
    W* widget = window.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

inline GridView* grid(const QObject& window, const char* name) { return named<GridView>(window, name); }
inline QPushButton* button(const QObject& window, const char* name) {
    return named<QPushButton>(window, name);
}
inline QTabWidget* tabs(const QObject& window) { return named<QTabWidget>(window, "PC_LoRa"); }

}  // namespace quorvel::test
