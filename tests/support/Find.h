// Finding a window's controls the way a user sees them: by their names.
#pragma once

#include <gtest/gtest.h>
#include <QObject>
#include <QString>

namespace quorvel::test {

// The child of `parent` named `name`; a missing control fails the test (and gives nullptr).
template <typename W>
W* child(const QObject* parent, const char* name) {
    W* w = parent->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << "no control " << name;
    return w;
}

}  // namespace quorvel::test
