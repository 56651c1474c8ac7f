// Real message boxes and browser for the windows.
#pragma once

#include "base/Platform.h"

namespace quorvel {

class QtMessages final : public Messages {
public:
    void error(const QString& text) override;
    void warning(const QString& text) override;
    void information(const QString& text) override;
    bool question(const QString& text) override;
};

class QtBrowser final : public Browser {
public:
    void open(const QUrl& url) override;
};

}  // namespace quorvel
